/*
 * Lets tests drive the drawing library by script and check what it drew. Calls such as leftPress()
 * only queue closures; waitEvent() later runs one per call, which sets the library's global mouse
 * variables and key buffer and names the message. The fixture points the library's globals at its
 * own raster surface in SetUp() and detaches them in TearDown(). A PostScript test calls open(),
 * draws into the file and gives it back to finish(), whose image is addressed through pagePixel().
 */
#include "tests/bromlet/draw/drawing_fixture.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "tests/support/test_paths.h"

namespace qel::test {

using namespace bromlet;

// Copies the part of the back buffer at the current scroll position; without a back buffer only
// the count goes up.
void ScriptedHost::repaint() {
  ++repaints;
  if (hdcMem) surface_.copyFrom(*hdcMem, 0, 0, surface_.width(), surface_.height(), iHscrollPos, iVscrollPos);
}

void ScriptedHost::setStatusText(int part, const std::string& text) {
  // Parts outside 0..2 are dropped before the history sees them; part 1 with "Ready" is recorded
  // as "1:Ready".
  if (part < 0 || part >= 3) return;
  status[part] = text;
  statusHistory.push_back(std::to_string(part) + ":" + text);
}

HostEvent ScriptedHost::waitEvent() {
  if (script.empty()) return HostEvent::Quit;
  // The step is moved out and popped before it runs, so it may itself queue further steps.
  auto next = std::move(script.front());
  script.pop_front();
  ++steps;
  return next();
}

// Positions are held within 0..limit: with a limit of 50, 80 becomes 50. Both position variables
// of the bar are kept equal.
void ScriptedHost::scrollTo(ScrollBar bar, int position) {
  if (bar == ScrollBar::Horizontal) {
    iHscrPos = iHscrollPos = std::clamp(position, 0, iHscrollLim);
  } else {
    iVscrPos = iVscrollPos = std::clamp(position, 0, iVscrollLim);
  }
}

void ScriptedHost::screenRect(int rect[4]) const {
  rect[0] = screenLeft;
  rect[1] = screenTop;
  // Right and bottom are inclusive: a width of 400 at left 100 ends at 499.
  rect[2] = screenLeft + surface_.width() - 1;
  rect[3] = screenTop + surface_.height() - 1;
}

void ScriptedHost::cursorScreenPos(int* x, int* y) const {
  *x = cursorX;
  *y = cursorY;
}

HostWindow* ScriptedHost::createProgressBar(int x, int y, int w, int h, int range, int step) {
  const int geometry[6] = {x, y, w, h, range, step};
  std::copy(geometry, geometry + 6, progressGeometry);
  // A bar is itself a ScriptedHost owned here through a pointer, so the returned address stays
  // valid when the vector grows. Sizes below 1 are raised to 1.
  progressBars.push_back(std::make_unique<ScriptedHost>(std::max(w, 1), std::max(h, 1)));
  return progressBars.back().get();
}

// The bar is kept rather than freed, so a test can still read its progress positions afterwards.
// An unknown pointer is ignored.
void ScriptedHost::destroyProgressBar(HostWindow* bar) {
  const auto made = std::find_if(progressBars.begin(), progressBars.end(),
                                 [&](const std::unique_ptr<ScriptedHost>& b) { return b.get() == bar; });
  if (made == progressBars.end()) return;
  destroyedBars.push_back(std::move(*made));
  progressBars.erase(made);
}

void ScriptedHost::moveTo(int x, int y) {
  // Coordinates are captured by value because the closure runs after this call has returned.
  step([x, y] {
    CM_Xpos = x;
    CM_Ypos = y;
    return HostEvent::Other;
  });
}

void ScriptedHost::leftPress(int x, int y) {
  step([x, y] {
    CM_Xpos = x;
    CM_Ypos = y;
    CM_Bstatus = kLeftButton;
    // The key buffer is fed only while idle is 0; the mouse variables change either way.
    if (mCGS.idle == 0) KBAddKey(kLeftPressed, x, y);
    return HostEvent::Other;
  });
}

void ScriptedHost::leftRelease(int x, int y) {
  step([x, y] {
    CM_Xpos = x;
    CM_Ypos = y;
    CM_Bstatus = 0;
    if (mCGS.idle == 0) KBAddKey(kLeftReleased, x, y);
    return HostEvent::Other;
  });
}

// Queues two steps, so a click takes two waitEvent() calls, and only the press is reported as
// RightPress.
void ScriptedHost::rightClick(int x, int y) {
  step([x, y] {
    CM_Xpos = x;
    CM_Ypos = y;
    CM_Bstatus = kRightButton;
    if (mCGS.idle == 0) KBAddKey(kRightPressed, x, y);
    return HostEvent::RightPress;
  });
  step([x, y] {
    CM_Bstatus = 0;
    if (mCGS.idle == 0) KBAddKey(kRightReleased, x, y);
    return HostEvent::Other;
  });
}

void ScriptedHost::key(int code) {
  step([code] {
    if (mCGS.idle == 0) KBAddKey(kKeyTyped, code, 0);
    return HostEvent::Other;
  });
}

void ScriptedHost::message(HostEvent event) {
  step([event] { return event; });
}

void DrawingTest::SetUp() {
  ASSERT_EQ(initBromlet(nullptr), 1);
  surface = std::make_unique<RasterSurface>(kWidth, kHeight);
  hdcMem = surface.get();
  hBitmap = surface->bitmap();
  Vbmp_size_cx = kWidth;
  Vbmp_size_cy = kHeight;
  VX = AxisSystem{};
  VY = AxisSystem{};
  VX.pixExtent = kWidth;
  VY.pixExtent = kHeight;
  VX.pageLength = 29.0f;
  VY.pageLength = 20.2f;
  // Both axes come to 20 pixels per page unit: 580 / 29 and 404 / 20.2.
  VX.pixPerPage = kWidth / VX.pageLength;
  VY.pixPerPage = kHeight / VY.pageLength;
  mCGS.paletteName[0] = '\0';
  InitCGS(hdcMem, &mCGS);
  InitmemDC();
  LoadPaletteFile(hdcMem, "/nonexistent/palette.pal");
  KBInitialize();
}

void DrawingTest::TearDown() {
  DeleteMYPalette();
  // The surface is a member that lives until the fixture is destroyed, so the globals must let go
  // of it here.
  hdcMem = nullptr;
  hBitmap = nullptr;
  hWnd = hWndClient = hWndStatusBar = nullptr;
  iHscrPos = iVscrPos = iHscrollPos = iVscrollPos = iHscrollLim = iVscrollLim = 0;
  CM_Xpos = CM_Ypos = CM_Bstatus = 0;
  mCGS.paletteName[0] = '\0';
  szErrorLogFile[0] = '\0';
  freeBromlet();
}

QRect DrawingTest::inkBox() const { return inkBox(surface->bitmap()->image().rect()); }

QRect DrawingTest::inkBox(const QRect& within) const {
  const QImage& im = surface->bitmap()->image();
  QRect box;
  for (int y = within.top(); y <= within.bottom(); ++y) {
    for (int x = within.left(); x <= within.right(); ++x) {
      // Uniting with the initial null rectangle yields the pixel itself, so the box starts at the
      // first ink found.
      if (im.pixel(x, y) != qRgb(255, 255, 255)) box = box.united(QRect(x, y, 1, 1));
    }
  }
  return box;
}

int DrawingTest::countColor(QRgb color) const {
  const QImage& im = surface->bitmap()->image();
  int n = 0;
  for (int y = 0; y < im.height(); ++y) {
    // The alpha bits are forced on so that a colour given without them still matches an opaque
    // pixel.
    for (int x = 0; x < im.width(); ++x) n += im.pixel(x, y) == (color | 0xFF000000u) ? 1 : 0;
  }
  return n;
}

int DrawingTest::inkCount() const { return kWidth * kHeight - countColor(qRgb(255, 255, 255)); }

QRgb DrawingTest::entryColor(int index) { return qRgb(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]); }

// Stretches z by tanh and rescales to g in 0..1. For z = 15.5 in 0..30 with s0 = 0.01 and s1 = 1,
// t is about 0.517 and g about 0.624, giving the first scale entry plus 68. A g of exactly 0 or 1
// still belongs to the scale. The range and the stretch must not be empty, since both widths are
// divisors.
int mapColour(double z, double zmin, double zmax, double s0, double s1) {
  const double t = (z - zmin) / (zmax - zmin);
  const double g = (std::tanh(t * (s1 - s0) + s0) - std::tanh(s0)) / (std::tanh(s1) - std::tanh(s0));
  if (g < 0) return kColorBelowRange;
  if (g > 1) return kColorAboveRange;
  return kColorScaleFirst + static_cast<int>(110 * g);
}

void PostScriptRendering::SetUp() {
  DrawingTest::SetUp();
  path_ = dir_.file("plot.ps");
}

std::unique_ptr<PostScriptFile> PostScriptRendering::open() {
  auto ps = PSOpenFile(path_.c_str(), prologPath().c_str(), "", "\nBeginPlot\n", 0);
  PSPalette(ps.get());
  PSUsrSys(ps.get(), "", kWindow[0], kWindow[1], kWindow[2], kWindow[3], kWindow[4], kWindow[5], kWindow[6],
           kWindow[7]);
  return ps;
}

QImage PostScriptRendering::finish(std::unique_ptr<PostScriptFile> ps) {
  ps->write("showpage\nEndPlot\n");
  // The file must be closed before rendering, so that Ghostscript reads it complete.
  EXPECT_TRUE(ps->close());
  ps.reset();
  const QImage page = render(path_);
  // Only a missing Ghostscript may leave the page unrendered.
  if (page.isNull() && ghostscriptAvailable()) ADD_FAILURE() << "Ghostscript refused " << path_;
  return page;
}

// At 72 dpi one pixel is one PostScript point, which pagePixel() relies on.
QImage PostScriptRendering::render(const std::string& path) const { return renderPostScript(path, 72); }

// Goes from user units to centimetres to points, then flips y because image rows count downwards.
// The point (3, 2) lies at 6.8 cm and 6.2 cm, so at column 193 and 176 rows above the page height.
QPoint PostScriptRendering::pagePixel(const QImage& page, double x, double y) {
  const double cx = kWindow[3] + (x - kWindow[0]) / (kWindow[1] - kWindow[0]) * kWindow[2];
  const double cy = kWindow[7] + (y - kWindow[4]) / (kWindow[5] - kWindow[4]) * kWindow[6];
  return QPoint(static_cast<int>(std::lround(cx * kPointsPerCm)),
                page.height() - static_cast<int>(std::lround(cy * kPointsPerCm)));
}

// Each component is compared by itself, with the tolerance included; alpha is ignored.
bool near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

std::string prologPath() { return sourceDir() + "/data/bin_lx/PSGraph.ps"; }

}  // namespace qel::test
