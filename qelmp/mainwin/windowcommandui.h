#pragma once
// What the menu commands use of the main window: where the pointer was, the
// parent of their dialogs, the progress field, drawing a change and closing
// the collection.
#include <QLabel>
#include <QWidget>

#include "qelmp/mainwin/commands/commandui.h"

namespace qel {

class RAppWindow;

class WindowCommandUi final : public CommandUi {
 public:
  explicit WindowCommandUi(RAppWindow& window) : window_(window) {}

  int pointerWindow() const override;
  int stripVariable() const override;
  int pointerObject() const override;
  int menuWindow() const override;
  RCanvas& canvas() override;
  bool displayCleared() const override;
  void clearCanvas() override;
  void changeRunState(int state) override;
  QWidget* dialogParent() override;
  QLabel* progressField() override;
  // While a drag or a zoom keeps the canvas the change is owed to the pass
  // at its end. A layout change marks the configuration as changed.
  void drawChange(const RedrawRequest& request) override;
  int closeCollection(bool force) override;

 private:
  RAppWindow& window_;
};

}  // namespace qel
