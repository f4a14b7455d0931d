#pragma once
// The main window's state, in records of what belongs together: where the
// pointer is and what it hit, what the canvas shows, the menus, the status
// bar's fields, and the hooks the views and the popup window install.
#include <QString>
#include <array>
#include <functional>

#include "qelmp/mainwin/commandrules.h"
#include "qelmp/mainwin/menutable.h"

class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;

namespace qel {

// What lies under the pointer: the window and graphics object (with its
// handle point) the last hit test found, the window a canvas menu was
// opened over, and the widget and text-strip field the pointer was last over.
struct PointerState {
  int hitWindow = -10;
  int hitObject = -10;
  int hitPoint = -10;
  int menuWindow = -10;
  int hoverKey = 0;       // widget the pointer was last over: 2 the canvas, 1 the text strip
  int hoverVariable = 0;  // variable of the text-strip field under the pointer
};

// What the canvas shows and how: drawn for an output (print or picture),
// cleared by the start logo, larger than its scroll view, with the gazetteer.
struct DisplayState {
  int drawingForOutput = 0;
  int canvasCleared = 0;
  int canvasScrollable = 0;
  bool gazetteerShown = false;
};

// The menu bar and its menus, the command chosen last and whether a
// context menu runs.
struct MenuState {
  QMenuBar* menuBar = nullptr;
  std::array<QMenu*, kPopupMenuCount> menus{};
  int selectedId = 0;
  int contextMenuActive = 0;
  int recentMenuCount = 0;  // recent-file items the File menu shows
  int keyOfItem = 0;        // the key whose press ran a menu item, until it is released
};

// The status bar and its three fields, left to right, and the message text
// shown last.
struct StatusBarParts {
  QStatusBar* statusBar = nullptr;
  QLabel* messageLabel = nullptr;
  QLabel* progressLabel = nullptr;
  QLabel* windowLabel = nullptr;
  QString lastStatusText;
};

// What the keys, the menus and the canvas ask of the views, the graphics
// objects, the text strip and the popup window; the main window installs
// these as it builds them.
struct ViewHooks {
  // The number of data windows of a view mode, data window n of the current
  // view mode, the number of graphics objects, and the variable of the
  // text-strip field under the pointer (0 none).
  std::function<int(int viewMode)> dataWindowCount = [](int) { return 0; };
  std::function<DataWindowState(int window)> dataWindowState = [](int) { return DataWindowState{}; };
  std::function<int()> graphicsObjectCount = [] { return 0; };
  std::function<int()> selectedStripVariable = [] { return 0; };
  // Replots with the current station added to the picked stations, its
  // label placed at the last pointer position on the canvas ('P' and the
  // canvas's plot click); opens the popup information window or closes the
  // open one ('P' after the replot, 'Y'); takes the current station off the
  // picked stations, true when it was among them (Delete); replots the data
  // windows (Delete in the STATION mode, after a removal).
  std::function<void()> plotCurrentStation = [] {};
  std::function<void()> togglePopupWindow = [] {};
  std::function<bool()> removeCurrentPickedStation = [] { return false; };
  std::function<void()> replotDataWindows = [] {};
};

}  // namespace qel
