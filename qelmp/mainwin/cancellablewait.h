#pragma once
// Waiting for work that runs elsewhere (a server's answer) with the user
// interface alive: a progress window over the main window says what is
// awaited and for how long, and its Cancel button gives up the waiting.
#include <QString>
#include <functional>

class QWidget;

namespace qel {

// The progress window appears once the waiting has lasted this long, so
// that a quick answer does not flash it.
inline constexpr int kWaitWindowDelayMs = 400;

// Runs the event loop until finished() holds (asked every 20 ms); false when
// the user cancelled first. The progress window is modal for parent.
bool waitWithCancel(QWidget* parent, const QString& message, const std::function<bool()>& finished);

}  // namespace qel
