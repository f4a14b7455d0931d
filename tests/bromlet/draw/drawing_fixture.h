#pragma once
// A back buffer with the library's drawing state set up as a host does it,
// a host window without widgets whose message queue is a script, and
// helpers to look at pixels and at rendered PostScript.
#include <gtest/gtest.h>

#include <QImage>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bromlet/draw/raster_surface.h"
#include "bromlet/host_window.h"
#include "bromlet/lifecycle.h"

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
  std::vector<std::unique_ptr<ScriptedHost>> progressBars;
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

// Renders a PostScript file on an A4 page with Ghostscript at dpi dots per inch; a null
// image when Ghostscript is absent or fails.
QImage renderPostScript(const std::string& path, int dpi);
// The prolog file of the installation.
std::string prologPath();

}  // namespace qel::test

// Rectangles in failure messages.
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "(" << r.left() << "," << r.top() << ")-(" << r.right() << "," << r.bottom() << ")";
}
