#pragma once
// The main window as its hosts see it: its widgets (the canvas and the
// scroll view over it, the text strip, the popup window, the status bar
// with its progress display, the menus), its state records, and what it
// does with them. The hosts hold this instead of the window, so that the
// window can own them.
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>

#include "qelmp/mainwin/canvaslayout.h"
#include "qelmp/mainwin/commandrules.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/windowstate.h"
#include "qelmp/session/programsettings.h"
#include "qelmp/views/configuration/configuration_file.h"
#include "qelmp/views/model/configuration_context.h"

class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QWidget;

namespace qel {

class LayoutOutput;
class RCanvas;
class RCollection;
class RPopupWin;
class RTxtWin;
class Views;

class MainWindowUi {
 public:
  virtual ~MainWindowUi() = default;

  // --- widgets and state ----------------------------------------------------
  // The window itself: the parent of dialogs, its caption, its closing.
  virtual QWidget& widget() = 0;
  virtual RCanvas* canvas() const = 0;
  virtual RTxtWin* txtWin() const = 0;
  virtual RPopupWin* popupWin() const = 0;
  virtual QScrollArea* scrollView() const = 0;
  virtual StatusBarParts& statusParts() = 0;
  virtual const ScreenMetrics& screenMetrics() const = 0;
  virtual const CanvasLayout& canvasLayout() const = 0;
  virtual DisplayState& display() = 0;
  virtual PointerState& pointer() = 0;
  virtual ViewHooks& viewHooks() = 0;
  virtual Views& views() = 0;
  virtual LayoutOutput* layoutOutput() const = 0;

  // --- status bar ------------------------------------------------------------
  virtual void showStateHint(QLabel* label, int hint) = 0;
  virtual void updateCollectionLabel() = 0;
  virtual WindowPlacement windowPlacement() const = 0;

  // --- canvas, pointer and popup window -------------------------------------
  virtual void repaintCanvas() = 0;
  virtual void showLogo() = 0;
  virtual void showPageOrigin(const QRect& layout) = 0;
  virtual void clearDisplay() = 0;
  virtual int hitTestCanvas(int x, int y) = 0;
  virtual void pickOnCanvas(int x, int y, bool offerChoice) = 0;
  virtual void zoomOnCanvas(int window) = 0;
  virtual void closePopupWindow() = 0;
  virtual void openPopupWindow(int kind, int feature) = 0;
  virtual void showGazetteerPopup(int x, int y) = 0;

  // --- menus ------------------------------------------------------------------
  virtual QMenu* menu(MenuKey key) const = 0;
  virtual void enableMenu(MenuKey key) = 0;
  virtual void execPopupMenu(QMenu* popup, const QPoint& pos) = 0;
  virtual void openCanvasMenu(const QPoint& global) = 0;

  // --- what a command file and the views run --------------------------------
  virtual CommandState commandState() const = 0;
  virtual ConfigurationContext configurationContext() const = 0;
  virtual bool saveConfigurationAs() = 0;
  virtual int openUserFile(const std::string& path) = 0;
  virtual int loadCFG(RCollection& c, const QString& fileName) = 0;
  // An OutputResult (layout_output.h).
  virtual int saveGraphicsFile(const QString& file, int window, int resolution) = 0;
};

}  // namespace qel
