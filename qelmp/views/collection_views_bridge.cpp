/*
 * Answers the collection store's calls by passing them on to the views, the host and the view
 * model, and keeps no state beyond its references to host and views. Loading the configuration
 * list either takes over the loaded view flags or falls back on the default view and layout; both
 * ways then hand the owed redraws to the views. The changed mark set by setConfigurationChanged is
 * one of the things askSaveConfiguration tests before it asks.
 */
#include "qelmp/views/collection_views_bridge.h"

#include "platform/prompter.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/configuration/configuration_file.h"
#include "qelmp/views/layout_editor.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/configuration_context.h"
#include "qelmp/views/model/configuration_list.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_marks.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/default_view.h"
#include "qelmp/views/windows/window_labels.h"
#include "qelmp/views/windows/window_management.h"

namespace qel {
namespace {

// The buttons of the question whether to save the changed configuration.
constexpr int kSaveConfiguration = 0, kCancelClosing = 2;

}  // namespace

int CollectionViewsBridge::askSaveSection(RCollection&, int ask) { return views_.sections().askSave(ask); }

// A netCDF file emulated anew has its emulation only in memory: the wizard
// removed the earlier configuration, and only saving keeps the new one.
int CollectionViewsBridge::askSaveConfiguration(RCollection& c) {
  const NetCdfCollection* netCdf = netCdfSource(c);
  const bool newEmulation = netCdf && netCdf->emulation().isNewEmulation;
  // No question for a closed collection or a temporary netCDF copy, even when the configuration
  // has changed.
  if (!c.isOpen || c.isTemporaryNetCdfCopy() || !(views_.model().configChange != ConfigChange::None || newEmulation))
    return 0;
  const int answer = platform::prompter().ask(
      platform::MessageIcon::Question, "Saving Configuration As ...",
      "Current configuration\n\n" + views_.model().configuration + "\n\nhas been changed!  Save now?",
      {"&Yes", "&No", "&Cancel"}, kSaveConfiguration, kCancelClosing);
  // Only Cancel returns 1. Yes and No both return 0, and so does the case where nothing had to be
  // asked.
  if (answer == kCancelClosing) return 1;
  if (answer == kSaveConfiguration) host_.saveConfigurationAs();
  return 0;
}

void CollectionViewsBridge::saveConfigurationList(RCollection& c) {
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // free function.
  qel::saveConfigurationList(c.paths, views_.model().configuration);
}

void CollectionViewsBridge::loadConfigurationList(RCollection& c, const std::string& caption) {
  ViewModel& model = views_.model();
  readConfigurationList(c.paths, model.configuration);
  // The load works on a copy of the view mode and gazetteer flag, so a failed load leaves the real
  // ones to the default branch.
  ViewFlags flags{views_.runStatus().viewMode(), host_.gazetteerShown()};
  const ConfigurationContext context = host_.configurationContext();
  // A collection opened anew starts with a full map pass, seen from the page's origin.
  RedrawRequest owed{.map = true};
  // Besides its result, the load can add redraws to owed, which already asks for the map.
  if (loadConfigurationChecked(model.configuration, model, c, views_.currentStation().picked(), flags, context, caption,
                               false, owed) == kConfigLoaded) {
    views_.runStatus().setViewMode(flags.viewMode);
    host_.setGazetteerShown(flags.showGazetteer);
    // Checked against the variables of this collection, once the loaded configuration is in the
    // model; what the check wants redrawn joins the rest.
    owed |= validateWindowVariables(model, c.variables());
  } else {
    setDefaultViewAndLayout(c);
    // Without a usable configuration, the collection's own directory becomes the configuration
    // directory.
    c.paths.configDir = c.paths.directory;
    views_.layoutEditor().applyLayoutTemplate(defaultLayoutTemplate(c));
  }
  views_.owe(owed);
  views_.showFromPageOrigin();
  host_.updateCollectionLabel();
  setConfigurationDirectoryFromName(c.paths, model.configuration);
}

void CollectionViewsBridge::setDefaultViewAndLayout(RCollection& c) {
  views_.runStatus().setViewMode(kViewStation);
  host_.setGazetteerShown(false);
  views_.sections().setReady(false);
  // setDefaultView returns the redraws it makes necessary; they are only noted here, and the
  // caller's own request is owed in addition.
  views_.owe(setDefaultView(views_.model(), c, views_.currentStation().picked(), host_.coastDataDir()));
  views_.layoutEditor().applyLayoutTemplate(defaultLayoutTemplate(c));
  views_.showFromPageOrigin();
}

void CollectionViewsBridge::resetWindows(RCollection&) { views_.resetWindows(0); }
void CollectionViewsBridge::resetViewUndo(RCollection&) { views_.viewUndo().reset(); }
void CollectionViewsBridge::replotWindows(RCollection&) { views_.redraw({}); }

void CollectionViewsBridge::replotWindowsShowing(RCollection&, int variable) {
  // Limits the redraw to the windows that show the variable in the present view mode, where
  // replotWindows sends an empty request.
  views_.redraw({.windows = windowsShowing(views_.model(), views_.runStatus().viewMode(), variable)});
}

MapDomain CollectionViewsBridge::mapDomain() const {
  const MapSettings& m = views_.model().map;
  // Until the map settings are valid their limits are not passed on; the caller gets a default
  // MapDomain.
  if (!m.valid) return MapDomain{};
  return MapDomain{m.lonMin, m.lonMax, m.latMin, m.latMax};
}

int CollectionViewsBridge::sectionSampleCount() const { return views_.sections().sampleCount(); }
void CollectionViewsBridge::forgetSection() { views_.sections().forget(); }

void CollectionViewsBridge::setConfigurationChanged(bool changed) {
  // Clearing the mark does not silence askSaveConfiguration for a new netCDF emulation, which is
  // tested separately.
  views_.model().configChange = changed ? ConfigChange::Unsaved : ConfigChange::None;
}

void CollectionViewsBridge::forgetClosedCollection() {
  // Only the configuration name and the iso-surface values are dropped; the other model settings
  // stay.
  views_.model().configuration.clear();
  views_.model().isoSurfaces.clear();
}

void CollectionViewsBridge::makeIsoSurfaceVarLabel(ISOSURVAR& iso, const VariableDef* vars) {
  qel::makeIsoSurfaceVarLabel(iso, vars);
}

void CollectionViewsBridge::markCruiseStations(int cruise) { views_.stationMap().markCruiseStations(cruise); }

}  // namespace qel
