// The Encapsulated PostScript page of the layout or of one window: the
// structuring comments and the prolog, the page set-up that places what the
// document draws on an A4 page with the collection stamp right below it,
// the graphics objects of the canvas, the windows of the view mode, the
// station map, the collection stamp and the trailer. The bounding box holds
// the drawing and the stamp and no more.
#include <QDateTime>
#include <QFileInfo>
#include <QRect>
#include <QString>
#include <algorithm>
#include <array>
#include <string>

#include "bromlet/axis_system.h"
#include "bromlet/fonts.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/draw/stamps.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/layout_output.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/postscript/collection_stamp.h"
#include "qelmp/views/postscript/document_page.h"
#include "qelmp/views/postscript/layout_document.h"
#include "qelmp/views/postscript/postscript_settings.h"
#include "qelmp/views/view_host.h"

namespace qel {
namespace {

using platform::cformat;

constexpr int kBatchRunning = 2;

// The stamp stands this far below the drawing (cm of its page system).
constexpr float kStampGapCm = 0.25f;
// The box reaches this far beyond the ink of the drawing's extent (points):
// the page's fonts and lines differ from the screen's by less.
constexpr float kInkMarginPoints = 1.5f;

// A canvas pixel rectangle in canvas cm, y up.
PageRect canvasCm(const QRect& pixels) {
  const float height = static_cast<float>(VY.pixExtent);
  return {static_cast<float>(pixels.left()) / VX.pixPerPage,
          (height - static_cast<float>(pixels.bottom() + 1)) / VY.pixPerPage,
          static_cast<float>(pixels.right() + 1) / VX.pixPerPage, (height - static_cast<float>(pixels.top())) / VY.pixPerPage};
}

// Where a document puts its drawing and the collection stamp, and the box
// round both on the sheet.
struct PlannedPage {
  PagePlacement placement;
  std::array<int, 4> box{};
};

// The drawing (canvas cm) placed as the settings ask; the stamp, when
// given, right below it at the size it has on the orientation's default
// page, placed and magnified for the document.
PlannedPage planPage(const PageRect& drawn, const PostScriptSettings& settings, CollectionStamp* stamp,
                     float fontFactor) {
  const PagePlacement start = defaultPagePlacement(settings.landscape);
  const float stampPoints = start.scale * kPointsPerCm;
  const auto stampOnPage = [&] {
    const StampExtent e = collectionStampExtent(*stamp, fontFactor);
    return PageRect{e.left * stampPoints, e.bottom * stampPoints, e.right * stampPoints, e.top * stampPoints};
  };
  float stampWidth = 0.0f, stampHeight = 0.0f;
  if (stamp) {
    placeCollectionStamp(*stamp, 0.0f, 0.0f, 0.0f, fontFactor);
    const PageRect alone = stampOnPage();
    stampWidth = alone.width();
    stampHeight = alone.height() + kStampGapCm * stampPoints;
  }
  PlannedPage planned;
  PagePlacement& page = planned.placement;
  page = start;
  if (settings.fitToPage)
    page = fitToPage(drawn, stampWidth, stampHeight, settings.landscape);
  else
    page.scale /= std::max(VX.pageLength / mCGSCanvas.refPageWidth, VY.pageLength / mCGSCanvas.refPageHeight);
  const PageRect plot = onPage(drawn, page);
  PageRect sheet = plot.grown(kInkMarginPoints);
  if (stamp) {
    placeCollectionStamp(*stamp, plot.left / stampPoints, plot.right / stampPoints,
                         plot.bottom / stampPoints - kStampGapCm, fontFactor);
    stamp->magnify = start.scale / page.scale;
    sheet = sheet.united(stampOnPage());
  }
  planned.box = sheetBoundingBox(sheet, settings.landscape);
  return planned;
}

std::string documentComments(const std::string& title, const std::string& creator, const std::string& version,
                             const std::array<int, 4>& box) {
  const std::string date = QDateTime::currentDateTime().toString("MMM/dd/yyyy hh:mm:ss").toStdString();
  return cformat("%%%%Title: %s\n%%%%Creator: %s, %s\n%%%%CreationDate: %s\n%%%%Pages: 1\n%%%%DocumentFonts: %s %s\n"
                 "%%%%BoundingBox: %d %d %d %d\n%%%%EndComments\n\n",
                 title.c_str(), creator.c_str(), version.c_str(), date.c_str(), bromlet::mFS.psFontName,
                 "Helvetica-Bold", box[0], box[1], box[2], box[3]);
}

std::string pageSetUp(const std::string& title, float scale, int landscape, float fontFactor) {
  return cformat("\n%%%%Page: 1 1\n%%%%PageOrientation: %s\n%%%%PS-PAGE: QEL_Plot=%s begin\nBeginPlot\n\n"
                 "/usrclip? false def /usrrot? %s def\n/scalefak %g def /lenfak %g def\n"
                 "/xOrigin 0 def /yOrigin 0 def /fontfak %g def\n/dfltFont (%s) def\n/nativeFont (%s) def\n\n",
                 landscape ? "Landscape" : "Portrait", title.c_str(), landscape ? "true" : "false", scale, scale,
                 fontFactor, bromlet::mFS.psFontName, "Helvetica-Bold");
}

}  // namespace

int LayoutDocument::writePostScript(const std::string& file, int window) { return writePostScriptPlot(file, window, 1); }

QRect LayoutDocument::documentRegion(int window, int showMap) const {
  const int mode = run_.viewMode();
  QRect region = geometry_.windowRect(window);
  if (window >= 1 && showMap && mode >= kViewStation && mode <= kViewSection) region |= geometry_.windowRect(0);
  const int margin = static_cast<int>(VX.pixPerPage * 0.35f);
  return region.isEmpty() ? region
                          : region.adjusted(-margin, -margin, margin, margin)
                                .intersected(QRect(0, 0, VX.pixExtent, VY.pixExtent));
}

int LayoutDocument::writePostScriptPlot(const std::string& file, int window, int askSettings) {
  host_.clearDisplay();
  mCGS.frameAfterContour = 0;
  const int written = writeDocument(file, window, askSettings);
  if (current_.cursor().index >= 1) current_.reload(collection_);
  mCGS.frameAfterContour = 1;
  return written;
}

int LayoutDocument::writeDocument(const std::string& file, int window, int askSettings) {
  if (!collection_.isOpen) return 0;
  PostScriptSettings& settings = postScriptSettings();
  if (askSettings) {
    settings.showMap = window <= 0 ? 1 : 0;
    if (window >= 0) settings.fitToPage = 1;
    // A command file runs unattended: its documents take the options as they stand.
    if (run_.batchMode() != kBatchRunning && !host_.askPostScriptSettings()) return kOutputCancelled;
  }
  const QRect region = documentRegion(window, settings.showMap);
  if (region.isEmpty()) return 0;
  CollectionStamp stamp = collectionStampFor(collection_.paths, model_, collection_.host().userName(),
                                             host_.applicationVersion(), run_.viewMode());
  CollectionStamp* shownStamp = settings.showCollectionInfo ? &stamp : nullptr;
  // What the document draws decides its page: the canvas part with ink,
  // found at the scale the region would have on the page.
  const float regionPointsPerCm =
      planPage(canvasCm(region), settings, shownStamp, host_.fontFactor()).placement.scale * kPointsPerCm;
  const PageRect drawn = documentExtent(window, settings.showMap, regionPointsPerCm).value_or(canvasCm(region));
  const PlannedPage planned = planPage(drawn, settings, shownStamp, host_.fontFactor());
  const PagePlacement& page = planned.placement;
  settings.page = page;
  const std::array<int, 4>& box = planned.box;

  const std::string title = QFileInfo(QString::fromStdString(file)).fileName().toStdString();
  const std::string prolog = host_.programDirectory() + "PSGraph.ps";
  auto ps = PSOpenFile(
      file.c_str(), prolog.c_str(),
      documentComments(title, host_.applicationName(), host_.applicationVersion(), box).c_str(),
      pageSetUp(title, page.scale, settings.landscape, host_.fontFactor()).c_str(), 1);
  if (!ps) return 0;
  saveViewState();
  markOnlyForOutput(window);
  origin_ = PageOrigin{page.xOrigin, page.yOrigin};
  writeDocumentBody(*ps, window, settings.showMap);
  origin_ = PageOrigin{};
  restoreViewState();
  if (run_.abortFlag()) {
    ps->discard();
    return kOutputCancelled;
  }
  writePSCollectionStamp(nullptr, ps.get(), stamp, settings.showCollectionInfo);
  ps->write(cformat("\n%%%%PS-PAGE: QEL_Plot=%s end\n\nshowpage\nEndPlot\n\n%%%%Trailer\n", title.c_str()));
  return ps->close() ? kOutputWritten : kOutputFailed;
}

void LayoutDocument::markOnlyForOutput(int window) {
  const int mode = run_.viewMode();
  if (mode < kViewStation) return;
  for (int n = 1; n <= model_.windowCounts[mode]; ++n) {
    WindowSettings& w = model_.window(mode, n);
    w.redraw = window < 0 || window == n ? 1 : 0;
    if (w.redraw) w.painted = 0;
  }
}

void LayoutDocument::writeDocumentBody(PostScriptStream& ps, int window, int showMap) {
  const GObjectScene scene = passes_.objectScene();
  if (window < 0) drawWindowGObjects(nullptr, &ps, -1, 0, 0, scene);
  if (window != 0) passes_.writeWindows(ps);
  if (showMap && documentShowsMap(window)) passes_.writeMap(ps);
  if (window < 0) drawWindowGObjects(nullptr, &ps, -1, 1, 0, scene);
}

}  // namespace qel
