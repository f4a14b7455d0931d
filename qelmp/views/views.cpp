#include "qelmp/views/views.h"

#include <cstdio>

#include "bromlet/constants.h"
#include "bromlet/paths.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/gobjects.h"
#include "qelmp/views/layout/layout_editor.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/object_commands.h"
#include "qelmp/views/postscript/layout_document.h"
#include "qelmp/views/sections/section_file.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/windows/data_window_painter.h"
#include "qelmp/views/windows/iso_surfaces.h"
#include "qelmp/views/windows/layout_templates.h"
#include "qelmp/views/windows/station_picker.h"
#include "qelmp/views/windows/zoom_commands.h"

namespace qel {
namespace {

constexpr int kYes = 0, kCancel = 2;
const std::vector<std::string> kYesNoCancel = {"&Yes", "&No", "&Cancel"};

}  // namespace

Views::Views(ViewHost& host, RCollection& collection)
    : host_(host),
      collection_(collection),
      viewUndo_(std::make_unique<ViewUndo>(host, collection, [this](bool replotAll) {
        if (replotAll) {
          viewModel().map.redraw = 1;
          replot(0);
          replot(0);
        } else {
          drawAllGObjects(&canvasPainter(), nullptr, 1, 1, objectCommands_->objectScene());
          stationMap_->drawStationMap(&canvasPainter());
        }
      })),
      zoom_(std::make_unique<ZoomCommands>(host, collection)),
      layoutGeometry_(std::make_unique<LayoutGeometry>(host, collection, viewModel())) {
  layoutEditor_ = std::make_unique<LayoutEditor>(
      host, collection, viewModel(), *layoutGeometry_,
      LayoutEditor::Replot{[this](int redrawNow) { resetWindows(redrawNow); }, [this](int n) { replotWindow(n); }});
  layoutDocument_ = std::make_unique<LayoutDocument>(
      host, collection, viewModel(), *layoutGeometry_,
      LayoutDocument::Passes{
          [this] { replot(0); },
          [this](QPainter& painter) { plotViewModeWindows(&painter, 0); },
          [this](PostScriptStream& ps) {
            if (host_.viewMode() == kViewStation)
              dataWindows_->writePSProfiles(&ps);
            else
              dataWindows_->writePSDataWindows(&ps);
          },
          [this](QPainter& painter) { drawLayoutMap(painter); },
          [this](PostScriptStream& ps) { writeLayoutMap(ps); },
          [this] { stationMap_->drawStationMap(&canvasPainter()); },
          [this] { return objectCommands_->objectScene(); }});
  objectCommands_ = std::make_unique<ObjectCommands>(
      host, collection, viewModel(), *layoutGeometry_, layoutDocument_->pageOrigin(),
      ObjectCommands::Replot{[this] { replot(0); }, [this] { stationMap_->drawStationMap(&canvasPainter()); },
                             [this] { viewUndo_->push(); }});
  stationMap_ = std::make_unique<StationMapView>(host, collection, *objectCommands_,
                                                 [this] { return dataWindows_->windowsShown(); });
  dataWindows_ = std::make_unique<DataWindowPainter>(host, collection, viewModel(), *stationMap_, *objectCommands_,
                                                     layoutDocument_->pageOrigin());
  picker_ = std::make_unique<StationPicker>(host, collection, viewModel());
}

Views::~Views() = default;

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

void Views::leaveViewMode(int newMode) {
  viewUndo_->push();
  deleteAllGObjects(&canvasPainter(), 0);
  collection_.pickedCount = 0;
  collection_.configChanged = 1;
  askSaveSection(collection_, 1);
  if (host_.viewMode() == kViewSurface || newMode == kViewSurface) collection_.removeReferenceDifferences();
}

void Views::plotViewModeWindows(QPainter* p, int annotate) {
  switch (host_.viewMode()) {
    case kViewStation: dataWindows_->plotStationWindows(p, annotate); break;
    case kViewScatter: dataWindows_->plotScatterWindows(p, annotate); break;
    case kViewSection:
      if (collection_.hasSection) dataWindows_->plotSectionWindows(p, annotate);
      break;
    case kViewSurface:
      if (collection_.validCount == 0) break;
      if (!collection_.isoValuesValid) calcIsoSurfaceVars(collection_, viewModel(), collection_.host().currentStation());
      if (collection_.isoValuesValid) dataWindows_->plotIsoSurfaceWindows(p, annotate);
      break;
    default: break;
  }
}

}  // namespace qel
