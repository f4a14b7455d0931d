#pragma once
// What a command changed in the views, which one routine of the replot
// driver turns into the passes that bring the canvas up to date. What a
// command owes without drawing it (a window's or the map's redraw, kept on
// the model) is handed to the views the same way; an empty request draws
// just what is owed.
#include <array>
#include <bitset>

#include "qelmp/views/model/view_model.h"

namespace qel {

// Data windows by view mode (STATION..SURFACE), 1-based: the windows whose
// settings changed, of the view mode shown or of another, which shows them
// when it is shown.
class WindowMarks {
 public:
  void mark(int mode, int n) {
    if (mode >= 0 && mode < kWindowModes && n >= 1 && n <= kMaxWindows) bits_[mode].set(n);
  }
  // Windows 1..count of the mode.
  void markAll(int mode, int count = kMaxWindows) {
    for (int n = 1; n <= count; ++n) mark(mode, n);
  }
  bool marked(int mode, int n) const {
    return mode >= 0 && mode < kWindowModes && n >= 1 && n <= kMaxWindows && bits_[mode].test(n);
  }
  bool any() const {
    for (const auto& b : bits_)
      if (b.any()) return true;
    return false;
  }
  WindowMarks& operator|=(const WindowMarks& other) {
    for (int mode = 0; mode < kWindowModes; ++mode) bits_[mode] |= other.bits_[mode];
    return *this;
  }

 private:
  std::array<std::bitset<kMaxWindows + 1>, kWindowModes> bits_{};
};

struct RedrawRequest {
  // The map's settings, the selection or the stations changed: a full map
  // pass, which clears the canvas, and the data windows of the view mode
  // after it.
  bool map = false;
  // The one data window of the view mode whose drawing changed, 1-based;
  // 0 none.
  int window = 0;
  // Every data window of the view mode changed: without a full map pass
  // the canvas is cleared and the map put back first; a mode whose windows
  // cannot be drawn (a SECTION without a section) says so.
  bool allWindows = false;
  // The values of this variable (its number; 0 none) changed in the
  // current station: the windows of the view mode that show it, and not the
  // map, which shows no values.
  int variable = 0;
  // The layout changed (the configuration with it): the layout view shows
  // its grid again.
  bool layout = false;
  // Nothing of the stations changed (a graphics object did): the current
  // station and sample stay current, although a full map pass makes the
  // first station current.
  bool keepCurrentStation = false;
  // Data windows whose settings changed, of any view mode: drawn with the
  // others of the view mode shown, without clearing the canvas.
  WindowMarks windows{};

  // What two routines changed together; the one window and the variable
  // are the command's own and stay those of this request.
  RedrawRequest& operator|=(const RedrawRequest& other) {
    map = map || other.map;
    allWindows = allWindows || other.allWindows;
    layout = layout || other.layout;
    windows |= other.windows;
    return *this;
  }
};

}  // namespace qel
