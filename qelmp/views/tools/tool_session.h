#pragma once
// The frame every interactive tool runs in: on entry the run state and the
// message text are saved, the tool's instructions shown, its run state set,
// the host-input flag cleared (the canvas and the main window then feed the
// key buffer) and the key buffer emptied; on exit the overlay and any
// override cursor go, the message, the second status field and the run
// state are put back, the key buffer is emptied, the host-input flag set
// and the canvas repainted.
#include <QString>
#include <string>

namespace qel {

class RCanvas;
class ToolHost;
struct ToolOverlay;

class ToolSession {
 public:
  ToolSession(const QString& message, int runState);
  ~ToolSession();
  ToolSession(const ToolSession&) = delete;
  ToolSession& operator=(const ToolSession&) = delete;

  // False without a tool host: the tool then ends at once.
  bool valid() const { return host_ != nullptr; }
  // The loop runs while the host-input flag is 0.
  bool running() const;
  void finish();
  // One turn's event processing; the pointer position normalised afterwards.
  void processEvents();
  RCanvas& canvas();
  ToolOverlay& overlay();
  // The live coordinates in the second status field.
  void showCoordinates(const QString& text);
  // A cursor over the whole application while the tool runs, or none.
  void showCursor(int shape);
  void removeCursor();
  // Repaints the canvas widget from the image and the overlay.
  void updateCanvas();

 private:
  ToolHost* host_;
  std::string savedMessage_;
  int savedRunState_ = 0;
  int cursorShape_ = -1;
};

}  // namespace qel
