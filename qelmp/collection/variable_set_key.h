#pragma once
// The key to writing a collection's variable set (RCollection::variablesToWrite):
// only the writers named here can make one, so a new writer shows here.
// Besides the collection's own members they are the derived-variable and
// iso-surface definitions, the configuration and default view that load and
// reset them, the making of a collection's variables (creation, netCDF
// emulation, import, export to a collection) and the start-up tables of the
// derived variables. Helpers of a writer take the key from it.
#include <functional>
#include <string>
#include <string_view>

namespace bromlet {
struct NeutralDensityTables;
}

namespace qel {

class CollectionCreationWindows;
class CollectionImport;
class CurrentStation;
class NetCdfCollection;
class NetCdfEmulationDialogs;
class PickedStations;
class RCollection;
class RStation;
class RunStatus;
class SectionController;
class Views;
class defexpressionDlg;
class defisovarDlg;
class defvarsettingsDlg;
struct AppPaths;
struct ConfigurationContext;
struct IsoSurfaceValues;
struct RedrawRequest;
struct VariableDef;
struct VariableSetTestAccess;
struct ViewFlags;
struct ViewModel;

class VariableSetKey {
 private:
  VariableSetKey() = default;

  // Derived-variable and iso-surface definitions.
  friend class defexpressionDlg;
  friend class defisovarDlg;
  friend class defvarsettingsDlg;
  friend void addDerivedVariable(RCollection& collection, int choice);
  friend int setupDifferenceVariable(RCollection& collection, const std::string& referenceFolder,
                                     const std::string& relative, VariableDef& def, int isNew);
  friend int loadMacroFile(RCollection& collection, const std::string& path, VariableDef& def, int choice);
  friend int resetForForeignConfig(RCollection& collection, std::string_view storedName, int storedVarCount);
  friend RedrawRequest calcIsoSurfaceVars(RCollection& collection, ViewModel& model, CurrentStation& current,
                                          RunStatus& run, RStation& station);
  // The configuration and the default view, which load and reset them.
  friend int loadConfigurationBytes(const std::string& bytes, const std::string& path, ViewModel& model,
                                    RCollection& collection, PickedStations& picked, ViewFlags& flags,
                                    const ConfigurationContext& context);
  friend int loadConfigurationWithDerived(const std::string& base, ViewModel& model, RCollection& collection,
                                          PickedStations& picked, int reinstall, ViewFlags& flags,
                                          const ConfigurationContext& context, RedrawRequest& changed);
  friend RedrawRequest setDefaultView(ViewModel& model, RCollection& collection, PickedStations& picked,
                                      const std::string& coastDataDir);
  // The views: the ranges, labels and formats of the variables they show,
  // the section's coordinate variable and the iso-surface values the map
  // pass makes stale.
  friend class SectionController;
  friend class Views;
  friend void findVariableRanges(RCollection& collection, CurrentStation& current, RunStatus& run,
                                 const IsoSurfaceValues& surfaces, RStation& station, float limit,
                                 const std::function<void(const RStation&)>& alsoVisit);
  // The making of a collection's variables.
  friend class CollectionCreationWindows;
  friend class CollectionImport;
  friend int openNetCdfEmulation(RCollection& c, NetCdfCollection& source, NetCdfEmulationDialogs* dialogs);
  friend int exportToCollection(RCollection& collection, const std::string& file, RStation* station);
  friend void takeSampleVariables(RCollection& collection);
  // The start-up tables of the derived variables.
  friend void startupReadAtmosphericHistories(const AppPaths& paths, RCollection& collection);
  friend void startupInitNeutralDensity(bromlet::NeutralDensityTables& tables, RCollection& collection);
  // Tests set up collections through it (tests/support).
  friend struct VariableSetTestAccess;
};

}  // namespace qel
