#include "qelmp/views/views.h"

#include <cstdio>

#include "bromlet/constants.h"
#include "bromlet/paths.h"
#include "platform/prompter.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/configuration_file.h"
#include "qelmp/views/configuration_list.h"
#include "qelmp/views/default_view.h"
#include "qelmp/views/gobjects.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/object_window.h"
#include "qelmp/views/sections/section_file.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/windows/layout_templates.h"
#include "qelmp/views/windows/window_labels.h"
#include "qelmp/views/windows/window_management.h"

namespace qel {
namespace {

constexpr int kYes = 0, kCancel = 2;
const std::vector<std::string> kYesNoCancel = {"&Yes", "&No", "&Cancel"};

}  // namespace

Views::Views(ViewHost& host, RCollection& collection)
    : host_(host),
      collection_(collection),
      stationMap_(std::make_unique<StationMapView>(host, collection, *this, [this] { return noDataWindowShown == 0; })) {
  // New objects take their default sizes from the window they are made in.
  gobjectTable().setReferenceOf([this](int parentWin, int coordsWin) {
    return gobjectReference(viewModel(), host_.viewMode(), parentWin, coordsWin);
  });
  setGObjectScreen(this);
}

Views::~Views() {
  setGObjectScreen(nullptr);
  gobjectTable().setReferenceOf(nullptr);
}

QPainter* Views::objectPainter() { return &canvasPainter(); }

GObjectScene Views::objectScene() const {
  return GObjectScene{viewModel(), host_.viewMode(), host_.drawingForOutput(),
                      [this](const std::string& name) { return host_.paletteFilePath(name); }, psPageOffsetX,
                      psPageOffsetY};
}

// A netCDF file emulated anew has its emulation only in memory: the wizard
// removed the earlier configuration, and only saving keeps the new one.
int Views::askSaveConfiguration(RCollection& c) {
  const NetCdfCollection* netCdf = netCdfSource(c);
  const bool newEmulation = netCdf && netCdf->emulation().isNewEmulation;
  if (!c.isOpen || c.netCdfIsTempCopy || !(c.configChanged || newEmulation)) return 0;
  const int answer = platform::prompter().ask(
      platform::MessageIcon::Question, "Saving Configuration As ...",
      "Current configuration\n\n" + c.configBase + "\n\nhas been changed!  Save now?", kYesNoCancel, kYes, kCancel);
  if (answer == kCancel) return 1;
  if (answer == kYes) host_.saveConfigurationAs();
  return 0;
}

// A changed section is offered for saving before it is thrown away; the
// file chosen becomes the section's file.
int Views::askSaveSection(RCollection& c, int ask) {
  if (host_.viewMode() != kViewSection || !c.isOpen || !c.hasSection || !c.sectionChanged) return 0;
  if (ask) {
    const int answer = platform::prompter().ask(platform::MessageIcon::Question, "Saving Section As ...",
                                                "Current section has been changed!  Save now?", kYesNoCancel, kYes,
                                                kCancel);
    if (answer == kCancel) return 1;
    if (answer != kYes) return 0;
  }
  SectionDefinition& s = viewModel().section;
  if (s.path[0] == '\0') makeSectionFilePath(s, c);
  const std::string file = host_.chooseSectionFile(sectionFileName(s));
  if (file.empty()) return 0;
  if (!writeSectionFile(file, s)) {
    platform::showMessage(platform::MessageIcon::Information, "Saving Section As ...",
                          "Section file\n\n" + file + "\n\ncould not be written!");
    return 0;
  }
  const bromlet::PathParts parts = bromlet::splitPath(file);
  std::snprintf(s.path, sizeof s.path, "%s", (parts.drive + parts.dir + parts.base).c_str());
  c.sectionDir = parts.drive + parts.dir;
  c.sectionChanged = 0;
  return 0;
}

void Views::saveConfigurationList(RCollection& c) { qel::saveConfigurationList(c); }

void Views::loadConfigurationList(RCollection& c, const std::string& caption) {
  readConfigurationList(c);
  ViewFlags flags{host_.viewMode(), host_.gazetteerShown()};
  const ConfigurationContext context = host_.configurationContext();
  if (loadConfigurationChecked(c.configBase, c, flags, context, caption, false) == kConfigLoaded) {
    host_.setViewMode(flags.viewMode);
    host_.setGazetteerShown(flags.showGazetteer);
    validateWindowVariables(viewModel(), c);
  } else {
    setDefaultViewAndLayout(c);
    c.configDir = c.directory;
    applyLayoutTemplate(defaultLayoutTemplate(c));
  }
  // A collection opened anew starts with a full map pass.
  viewModel().map.redraw = 1;
  host_.updateCollectionLabel();
  setConfigurationDirectoryFromName(c);
}

void Views::setDefaultViewAndLayout(RCollection& c) {
  host_.setViewMode(kViewStation);
  host_.setGazetteerShown(false);
  setDefaultView(viewModel(), c, host_.coastDataDir());
  applyLayoutTemplate(defaultLayoutTemplate(c));
}

void Views::applyLayoutTemplate(int id) {
  qel::applyLayoutTemplate(viewModel(), collection_, id, host_.viewMode());
  const int mode = layoutTemplateMode(id);
  if (mode >= kViewMap) host_.setViewMode(mode);
}

void Views::resetWindows(RCollection&) { resetWindows(0); }
void Views::markCruiseStations(int k) { stationMap_->markCruiseStations(k); }
void Views::resetViewUndo(RCollection& c) { c.viewUndoLevel = -1; }
void Views::replotWindows(RCollection&, RStation&) { replotMapAndWindows(); }

MapDomain Views::mapDomain() const {
  const MapSettings& m = viewModel().map;
  if (!m.valid) return MapDomain{};
  return MapDomain{m.lonMin, m.lonMax, m.latMin, m.latMax};
}

int Views::sectionSampleCount() const { return viewModel().section.sampleCount; }

void Views::makeIsoSurfaceVarLabel(ISOSURVAR& iso, const VariableDef* vars) { qel::makeIsoSurfaceVarLabel(iso, vars); }

// --- view undo ---------------------------------------------------------------

std::string Views::snapshotBase(int level) const {
  return collection_.host().temporaryDirectory() + collection_.name + "_" + std::to_string(level);
}

int Views::pushViewUndo() {
  const ViewFlags flags{host_.viewMode(), host_.gazetteerShown()};
  const int result = saveConfiguration(snapshotBase(collection_.viewUndoLevel + 1), collection_, flags, 0);
  // A level without its snapshot would undo to a state that was never saved.
  if (result == 0) ++collection_.viewUndoLevel;
  return result;
}

void Views::popViewUndo(int replotAll) {
  if (collection_.viewUndoLevel < 0) return;
  ViewFlags flags{host_.viewMode(), host_.gazetteerShown()};
  const int changed = collection_.configChanged;
  ConfigurationContext context = host_.configurationContext();
  context.checkStoredLabels = false;
  loadConfiguration(snapshotBase(collection_.viewUndoLevel), collection_, flags, context);
  collection_.configChanged = changed;
  host_.setViewMode(flags.viewMode);
  --collection_.viewUndoLevel;
  if (replotAll) {
    viewModel().map.redraw = 1;
    replot(0);
    replot(0);
  } else {
    drawAllGObjects(&canvasPainter(), nullptr, 1, 1, objectScene());
    stationMap_->drawStationMap(&canvasPainter());
  }
}

void Views::leaveViewMode(int newMode) {
  pushViewUndo();
  deleteAllGObjects(&canvasPainter(), 0);
  collection_.pickedCount = 0;
  collection_.configChanged = 1;
  askSaveSection(collection_, 1);
  if (host_.viewMode() == kViewSurface || newMode == kViewSurface) collection_.removeReferenceDifferences();
}

}  // namespace qel
