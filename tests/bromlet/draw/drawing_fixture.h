#pragma once
// A back buffer with the library's drawing state set up as a host does it,
// a host window without widgets whose message queue is a script, and
// helpers to look at pixels and at rendered PostScript.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/draw/raster_surface.h"
#include "bromlet/host_window.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"
#include "tests/support/test_paths.h"
#include "tests/support/ghostscript.h"

namespace qel::test {

// A host window whose queue holds scripted messages: each waitEvent() runs
// the next step, which plays the host's window procedures (mouse variables,
// key buffer) and says what message it was; an empty script reports Quit.
class ScriptedHost : public bromlet::HostWindow {
 public:
  ScriptedHost(int width, int height) : surface_(width, height) {}

  void repaint() override;
  std::string statusText(int part) const override { return part >= 0 && part < 3 ? status[part] : ""; }
  void setStatusText(int part, const std::string& text) override;
  void setCapture(bool on) override { captured = on; }
  void setCursor(bromlet::CursorShape shape) override { cursor = shape; }
  bromlet::RasterSurface* surface() override { return &surface_; }
  bromlet::HostEvent waitEvent() override;
  void pumpPending() override { ++pumped; }
  void scrollTo(bromlet::ScrollBar bar, int position) override;
  void screenRect(int rect[4]) const override;
  void cursorScreenPos(int* x, int* y) const override;
  void beep() override { ++beeps; }
  bromlet::HostWindow* createProgressBar(int x, int y, int w, int h, int range, int step) override;
  void destroyProgressBar(bromlet::HostWindow* bar) override;
  void setProgressPosition(int position) override { progressPositions.push_back(position); }

  // Script steps, in the order the routine will take them.
  void step(std::function<bromlet::HostEvent()> s) { script.push_back(std::move(s)); }
  void moveTo(int x, int y);       // the mouse moves (buttons as they are)
  void leftPress(int x, int y);    // also fed to the key buffer
  void leftRelease(int x, int y);
  void rightClick(int x, int y);   // press and release, fed as -2 on release
  void key(int code);
  void message(bromlet::HostEvent event);

  std::string status[3];
  std::vector<std::string> statusHistory;
  bool captured = false;
  bromlet::CursorShape cursor = bromlet::CursorShape::Arrow;
  int repaints = 0, pumped = 0, beeps = 0, steps = 0;
  std::deque<std::function<bromlet::HostEvent()>> script;
  std::vector<std::unique_ptr<ScriptedHost>> progressBars;  // those not destroyed yet
  std::vector<std::unique_ptr<ScriptedHost>> destroyedBars;
  std::vector<int> progressPositions;  // of a progress bar: the positions it was moved to
  int progressGeometry[6] = {};
  int screenLeft = 100, screenTop = 50, cursorX = -1, cursorY = -1;

 private:
  bromlet::RasterSurface surface_;
};

// The back buffer hdcMem of width x height pixels on a page of 29 x 20.2
// page units, the library initialised, the graphics state taken from the
// device and reset (InitmemDC), and the built-in palette loaded.
class DrawingTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 580;
  static constexpr int kHeight = 404;
  void SetUp() override;
  void TearDown() override;

  QImage& image() { return surface->bitmap()->image(); }
  // Bounding box of the pixels that differ from white; empty when none.
  QRect inkBox() const;
  QRect inkBox(const QRect& within) const;
  // Pixels of the given colour.
  int countColor(QRgb color) const;
  // Pixels that differ from white.
  int inkCount() const;
  // Pixel colour of a palette entry.
  static QRgb entryColor(int index);

  std::unique_ptr<bromlet::RasterSurface> surface;
};

// A PostScript page with the installed prolog, the colour table and one
// window's user system, rendered by Ghostscript at 72 dpi.
class PostScriptRendering : public DrawingTest {
 protected:
  static constexpr double kPointsPerCm = 72.0 / 2.54;
  // The viewport written for the window: 0..10 x 0..5 on 16 x 8 cm, 2 cm
  // from the page's left and 3 cm from its bottom edge.
  static constexpr float kWindow[8] = {0, 10, 16, 2, 0, 5, 8, 3};

  void SetUp() override;
  std::unique_ptr<bromlet::PostScriptFile> open();
  // Ends the page, closes the file and renders it on an A4 portrait page;
  // null when Ghostscript is absent (a page it refuses fails the test).
  QImage finish(std::unique_ptr<bromlet::PostScriptFile> ps);
  QImage render(const std::string& path) const;
  // Pixel of a user point of the window on the rendered portrait page.
  static QPoint pagePixel(const QImage& page, double x, double y);

  TempDir dir_;
  std::string path_;
};

// Colours whose components differ by at most tolerance.
bool near(QRgb a, QRgb b, int tolerance = 24);

// The colour-map entry of z for the value range zmin..zmax and the stretch
// parameters s0 < s1, worked out from the map's definition.
int mapColour(double z, double zmin, double zmax, double s0, double s1);

// The prolog file of the installation.
std::string prologPath();

}  // namespace qel::test

// Rectangles in failure messages.
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "(" << r.left() << "," << r.top() << ")-(" << r.right() << "," << r.bottom() << ")";
}
