/*
 * Declares the adapter through which the canvas reaches the main window without knowing its class:
 * the canvas calls the CanvasHost interface, and each call ends in the window's user interface or,
 * for the run status, in the session.
 */
#pragma once
// The main window as the canvas sees it: the run's status and the scroll
// view over the canvas.
#include <QPoint>

#include "qelmp/draw/canvas.h"

namespace qel {

class ProgramSession;
class MainWindowUi;

class MainWindowCanvasHost final : public CanvasHost {
 public:
  MainWindowCanvasHost(MainWindowUi& ui, ProgramSession& session) : ui_(ui), session_(session) {}
  virtual ~MainWindowCanvasHost() = default;
  MainWindowCanvasHost(const MainWindowCanvasHost&) = delete;
  MainWindowCanvasHost& operator=(const MainWindowCanvasHost&) = delete;

  // Hands out the session's own object, so a change made through the reference is seen by the
  // whole session.
  RunStatus& runStatus() override;
  bool canvasScrollable() const override;
  void scrollCanvasBy(int dx, int dy) override;
  int hitTest(int x, int y) override;
  void openContextMenu(const QPoint& global) override;
  void plotPickedStation() override;
  void pickAt(int x, int y, bool offerChoice) override;
  void zoomWindowAt(int window) override;
  bool popupOpen() const override;
  void closePopupWindow() override;
  bool gazetteerShown() const override;
  int hoverKey() const override;
  void setHoverKey(int key) override;
  void showGazetteerPopup(int x, int y) override;
  void drawOverlay(QPainter& screen) override;
  bool pressOnGraphicsObject() override;

 private:
  // Neither is owned; both must outlive the host.
  MainWindowUi& ui_;
  ProgramSession& session_;
};

}  // namespace qel
