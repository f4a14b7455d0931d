// The Encapsulated PostScript page of the layout or of one window: the
// structuring comments and the prolog, the page set-up that fits the region
// on an A4 page, the windows of the view mode and the station map's base
// map, coastline and frame.
#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <string>

#include "bromlet/axis_system.h"
#include "bromlet/fonts.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/postscript/window_blocks.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/views.h"
#include "qelmp/views/window_geometry.h"

namespace qel {
namespace {

using platform::cformat;

// Portrait page: the plot's origin and scale, the printable area in points.
constexpr float kPortraitOriginX = 4.0f, kPortraitOriginY = 15.0f, kPortraitScale = 0.6f;
// Page y runs upward, so top is larger than bottom; the area is 528 by 760 points.
constexpr int kAreaLeft = 40, kAreaTop = 800, kAreaRight = 568, kAreaBottom = 40;

struct PagePlacement {
  float xOrigin = kPortraitOriginX, yOrigin = kPortraitOriginY, scale = kPortraitScale;
  int box[4] = {};  // left, top, right, bottom in points
};

// Scales and moves the region so that it fills the printable area, centred.
PagePlacement fitRegionToPage(const QRect& region) {
  PagePlacement page;
  const int pixels[4] = {region.left(), region.top(), region.right(), region.bottom()};
  int box[4];
  windowRectToPS(box, pixels, page.scale, page.xOrigin, page.yOrigin, 0);
  // The region is first measured at the default placement. A side below 1 point counts as 1, which
  // keeps the divisions below defined.
  const float w = static_cast<float>(std::max(box[2] - box[0], 1)), h = static_cast<float>(std::max(box[1] - box[3], 1));
  const float pw = kAreaRight - kAreaLeft, ph = kAreaTop - kAreaBottom;
  // The tighter direction decides, which keeps the proportions. A box of 264 by 190 points allows
  // factors 2 and 4, so f is 2, the scale becomes 1.2, and the 380 points of height left over are
  // split evenly.
  const float f = std::min(pw / w, ph / h);
  const float scale = page.scale * f;
  // Origins are in cm before scaling, at 28.35 points per cm, so the wanted and the measured edge
  // are each divided by their own scale. With the box above and box[0] at 120, 40 / 1.2 - 120 /
  // 0.6 is -166.7 points, which moves xOrigin by -5.88 cm to -1.88.
  page.xOrigin += (((pw - f * w) / 2.0f + kAreaLeft) / scale - static_cast<float>(box[0]) / kPortraitScale) / 28.35f;
  page.yOrigin += (((ph - f * h) / 2.0f + kAreaBottom) / scale - static_cast<float>(box[3]) / kPortraitScale) / 28.35f;
  page.scale = scale;
  windowRectToPS(page.box, pixels, page.scale, page.xOrigin, page.yOrigin, 0);
  return page;
}

// The box is held as left, top, right, bottom, while the BoundingBox comment takes left, bottom,
// right, top, hence the index order 0, 3, 2, 1.
std::string documentComments(const std::string& title, const std::string& creator, const std::string& version,
                             const int box[4]) {
  const std::string date = QDateTime::currentDateTime().toString("MMM/dd/yyyy hh:mm:ss").toStdString();
  return cformat("%%%%Title: %s\n%%%%Creator: %s, %s\n%%%%CreationDate: %s\n%%%%Pages: 1\n%%%%DocumentFonts: %s %s\n"
                 "%%%%BoundingBox: %d %d %d %d\n%%%%EndComments\n\n",
                 title.c_str(), creator.c_str(), version.c_str(), date.c_str(), bromlet::mFS.psFontName,
                 "Helvetica-Bold", box[0], box[3], box[2], box[1]);
}

// Of the placement only the scale enters the set-up text. The origins are written as 0, and
// writePostScript carries the offsets in psPageOffsetX and psPageOffsetY.
std::string pageSetUp(const std::string& title, float scale) {
  return cformat("\n%%%%Page: 1 1\n%%%%PageOrientation: %s\n%%%%PS-PAGE: QEL_Plot=%s begin\nBeginPlot\n\n"
                 "/usrclip? false def /usrrot? %s def\n/scalefak %g def /lenfak %g def\n"
                 "/xOrigin 0 def /yOrigin 0 def /fontfak %g def\n/dfltFont (%s) def\n/nativeFont (%s) def\n\n",
                 "Portrait", title.c_str(), "false", scale, scale, 1.0f, bromlet::mFS.psFontName, "Helvetica-Bold");
}

}  // namespace

// A negative window selects the whole layout, 0 the station map and a positive number that data
// window. The result is 1 only when the document was completed and closed; a closed collection, an
// empty region, an unopened stream or an abort gives 0.
int Views::writePostScript(const std::string& file, int window) {
  host_.clearDisplay();
  if (!collection_.isOpen) return 0;
  const int mode = host_.viewMode();
  const bool showMap = window <= 0 && mode != kViewSurface;
  QRect region = window < 0 ? layoutRect_ : window <= kMaxWindows ? windowRects_[static_cast<size_t>(window)] : QRect();
  if (region.isEmpty()) return 0;
  const int margin = static_cast<int>(VX.pixPerPage * 0.35f);
  region = region.adjusted(-margin, -margin, margin, margin).intersected(QRect(0, 0, VX.pixExtent, VY.pixExtent));
  const PagePlacement page = fitRegionToPage(region);
  const std::string title = QFileInfo(QString::fromStdString(file)).fileName().toStdString();
  const std::string prolog = host_.programDirectory() + "PSGraph.ps";
  auto ps = PSOpenFile(file.c_str(), prolog.c_str(),
                       documentComments(title, host_.applicationName(), host_.applicationVersion(), page.box).c_str(),
                       pageSetUp(title, page.scale).c_str(), 1);
  if (!ps) return 0;
  // No early return follows, so the saved view state is restored after an abort as well.
  saveViewState();
  mCGS.frameAfterContour = 0;
  markForRedraw(window < 0 ? -1 : window);
  // These offsets outlive the call, so they go back to 0 once the windows are written.
  psPageOffsetX = page.xOrigin;
  psPageOffsetY = page.yOrigin;
  if (window != 0) {
    if (mode == kViewStation)
      writePSProfiles(ps.get());
    else
      writePSDataWindows(ps.get());
  }
  if (showMap) {
    const WindowOutput out = windowOutput();
    ps->write("\n%%PS-WINDOW: QEL_MapWindow begin\n");
    writePSBaseMap1(ps.get(), out, 0, 1);
    writePSBaseMap2(ps.get(), out, 0, 1);
    writePSClippedOverlays(ps.get(), out, 0, 1);
    ps->write("%%PS-WINDOW: QEL_MapWindow end\n\n");
  }
  psPageOffsetX = psPageOffsetY = 0.0f;
  restoreViewState();
  mCGS.frameAfterContour = 1;
  const bool aborted = collection_.host().abortFlag();
  if (aborted) {
    ps->discard();
  } else {
    ps->write(cformat("\n%%%%PS-PAGE: QEL_Plot=%s end\n\nshowpage\nEndPlot\n\n%%%%Trailer\n", title.c_str()));
  }
  // An aborted document is already discarded and is not closed; a failing close also gives 0.
  const bool written = !aborted && ps->close();
  if (collection_.currentIndex >= 1) collection_.loadStation(collection_.currentIndex, collection_.currentSample);
  return written ? 1 : 0;
}

}  // namespace qel
