#pragma once
// Every place that lets the event loop run inside a command (progress and
// abort checks, canvas tools, modal dialogs and message boxes, context menus)
// marks that run with NestedEvents. While one runs, the user's input must not
// start a second command, and work that deletes menus or widgets waits until
// the command has returned to the main loop: an object whose signal is still
// on the stack below the nested run would otherwise be deleted under it.
#include <QEventLoop>
#include <functional>

class QObject;

namespace qel::platform {

// Whether the event loop runs nested inside a command now.
bool insideNestedEvents();

// Marks a nested run of the event loop for its lifetime.
class NestedEvents {
 public:
  NestedEvents();
  ~NestedEvents();
  NestedEvents(const NestedEvents&) = delete;
  NestedEvents& operator=(const NestedEvents&) = delete;
};

// Lets pending events through, as a nested run.
void processNestedEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

// Runs work from the main loop once no nested run is under way, unless
// context has been deleted by then. Works run in the order they were given.
void afterNestedEvents(QObject* context, std::function<void()> work);

}  // namespace qel::platform
