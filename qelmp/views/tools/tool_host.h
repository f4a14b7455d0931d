#pragma once
// What the interactive tools of the canvas need of the main window: the
// canvas, the run's status (run state, and the status text with the tool's
// instructions), the second status field with its live coordinates and the event
// processing of their modal loops. The main window installs its own once
// its canvas exists; without one every tool ends at once.
#include <QString>

namespace qel {

class RCanvas;
class RunStatus;

class ToolHost {
 public:
  virtual RCanvas& canvas() = 0;
  // The run state and the status text with the tool's instructions.
  virtual RunStatus& runStatus() = 0;
  virtual void setCoordinateText(const QString& text) = 0;
  // Lets the toolkit process the pending events, waiting for the next one
  // when none is pending (mouse and key events feed the tool meanwhile).
  virtual void processToolEvents() = 0;

 protected:
  ~ToolHost() = default;
};

// The program's tool host (null: none).
void installToolHost(ToolHost* host);
ToolHost* toolHost();

}  // namespace qel
