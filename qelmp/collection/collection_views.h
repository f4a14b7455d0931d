#pragma once
// What the collection store calls of the plot windows and views: saving and
// loading configurations, layouts, replotting and the station map's domain.
// The views implement it; a collection without views (batch tools, tests)
// skips these steps: nothing is drawn and no configuration exists.
#include <string>

namespace qel {

class RCollection;
struct ISOSURVAR;
struct VariableDef;

// The station map's domain in degrees.
struct MapDomain {
  float lonMin = -180.0f;
  float lonMax = 180.0f;
  float latMin = -90.0f;
  float latMax = 90.0f;
};

class CollectionViews {
 public:
  virtual ~CollectionViews() = default;

  // 1 when the user cancelled the question, else 0.
  virtual int askSaveSection(RCollection& collection, int ask) = 0;
  virtual int askSaveConfiguration(RCollection& collection) = 0;
  // Writes or reads the configuration companion "%s.cfl".
  virtual void saveConfigurationList(RCollection& collection) = 0;
  virtual void loadConfigurationList(RCollection& collection, const std::string& caption) = 0;
  // Default view and the collection's default layout template (batch opens).
  virtual void setDefaultViewAndLayout(RCollection& collection) = 0;
  virtual void resetWindows(RCollection& collection) = 0;
  virtual void resetViewUndo(RCollection& collection) = 0;
  // Marks the station map for redrawing and replots every window.
  virtual void replotWindows(RCollection& collection) = 0;
  // The values of variable changed in the collection: the windows of the
  // view mode that show it are drawn again with what else is owed.
  virtual void replotWindowsShowing(RCollection& collection, int /*variable*/) { replotWindows(collection); }
  virtual MapDomain mapDomain() const = 0;
  // Samples of the section's stations, as the section set-up counted them.
  virtual int sectionSampleCount() const = 0;
  // Builds label, plainLabel and name of an iso-surface variable.
  virtual void makeIsoSurfaceVarLabel(ISOSURVAR& iso, const VariableDef* vars) = 0;
  // Circles the map dots of cruise k of the inventory (none for k < 0).
  virtual void markCruiseStations(int /*cruise*/) {}
  // The section is neither set up nor changed: the collection closes or
  // another one opens.
  virtual void forgetSection() {}
  // The view state has changes its configuration file lacks (true), or
  // none that matter any more (false): the collection closes or goes.
  virtual void setConfigurationChanged(bool /*changed*/) {}
  // The collection closed, its configuration list saved: which
  // configuration the views showed and the values of the iso-surface
  // variables at its stations are forgotten.
  virtual void forgetClosedCollection() {}
};

}  // namespace qel
