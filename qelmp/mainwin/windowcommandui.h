#pragma once
// What the menu commands use of the main window: where the pointer was, the
// parent of their dialogs, the progress field, drawing a change and closing
// the collection.
#include <QLabel>
#include <QWidget>
#include <functional>
#include <utility>

#include "qelmp/mainwin/commands/commandui.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class MainWindowUi;
class ProgramSession;

class WindowCommandUi final : public CommandUi {
 public:
  // closeCollection: the window's close of the collection, which shows the logo.
  WindowCommandUi(MainWindowUi& window, ProgramSession& session, std::function<int(bool force)> closeCollection)
      : window_(window), session_(session), closeCollection_(std::move(closeCollection)) {}

  int pointerWindow() const override;
  int stripVariable() const override;
  int pointerObject() const override;
  int menuWindow() const override;
  RCanvas& canvas() override;
  bool displayCleared() const override;
  void clearCanvas() override;
  QWidget* dialogParent() override;
  QLabel* progressField() override;
  // While a drag or a zoom keeps the canvas the change is owed to the pass
  // at its end. A layout change marks the configuration as changed.
  void drawChange(const RedrawRequest& request) override;
  int closeCollection(bool force) override;

 private:
  MainWindowUi& window_;
  ProgramSession& session_;
  std::function<int(bool force)> closeCollection_;
};

}  // namespace qel
