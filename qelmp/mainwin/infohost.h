/*
 * Declares the adapter that lets the information views work with the main window through the
 * InfoHost interface alone. It forwards to the window's interface and to the session and has no
 * state of its own.
 */
#pragma once
// The main window as the text strip and the popup window see it.
#include <QPoint>

#include "qelmp/views/info/info_host.h"

namespace qel {

class CurrentStation;
class ProgramSession;
class MainWindowUi;

class MainWindowInfoHost final : public InfoHost {
 public:
  MainWindowInfoHost(MainWindowUi& ui, ProgramSession& session) : ui_(ui), session_(session) {}

  const RunStatus& runStatus() const override;
  RCollection& collection() override;
  CurrentStation& currentStation() override;
  bool popupOpen() const override;
  void closePopupWindow() override;
  void openPopupWindow(int kind) override;
  void setHoverKey(int id) override;
  void setHoverVariable(int variable) override;
  void pointerOverTextStrip() override;
  void openTextStripMenu(const QPoint& global) override;
  const RTxtWin& textStrip() const override;
  int canvasWidth() const override;
  int menuBarHeight() const override;
  QPoint canvasScrollOffset() const override;
  void repaintCanvas() override;

 private:
  // Both are references to objects owned elsewhere, which must outlive this host.
  MainWindowUi& ui_;
  ProgramSession& session_;
};

}  // namespace qel
