#include "platform/nested_events.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <utility>
#include <vector>

#include "platform/vector_upper_state.h"

namespace qel::platform {
namespace {

struct PendingWork {
  QPointer<QObject> context;
  std::function<void()> work;
};

int nestedDepth = 0;
bool runQueued = false;
std::vector<PendingWork> pending;

void runPending();

void queueRun() {
  if (runQueued || pending.empty()) return;
  if (!QCoreApplication::instance()) {
    runPending();
    return;
  }
  runQueued = true;
  QMetaObject::invokeMethod(QCoreApplication::instance(), &runPending, Qt::QueuedConnection);
}

// A nested run that picks this up leaves the work for the outermost run's
// end, which queues it again.
void runPending() {
  runQueued = false;
  if (nestedDepth > 0) return;
  for (PendingWork& p : std::exchange(pending, {}))
    if (p.context) p.work();
}

}  // namespace

bool insideNestedEvents() { return nestedDepth > 0; }

NestedEvents::NestedEvents() { ++nestedDepth; }

NestedEvents::~NestedEvents() {
  if (--nestedDepth == 0) queueRun();
}

void processNestedEvents(QEventLoop::ProcessEventsFlags flags) {
  const NestedEvents nested;
  QCoreApplication::processEvents(flags);
  // The command goes on computing after whatever the events painted.
  clearVectorUpperState();
}

void afterNestedEvents(QObject* context, std::function<void()> work) {
  pending.push_back({context, std::move(work)});
  queueRun();
}

}  // namespace qel::platform
