/*
 * Serves a collection without windows: progress and wait messages are kept in lists, event calls
 * are counted, and the functions cancelWaiting and onEvents, when set, act where a user would.
 */
#include "qelmp/collection/headless_collection_host.h"

#include <chrono>
#include <thread>
#include <utility>

#include "bromlet/byteorder.h"
#include "platform/userinfo.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"

namespace qel {

HeadlessCollectionHost::HeadlessCollectionHost(std::string temporaryDirectory)
    : temporaryDirectory_(std::move(temporaryDirectory)),
      userName_(platform::loginName()),
      computerName_(platform::hostName()),
      magic_(bromlet::hostByteOrder() == bromlet::ByteOrder::Big ? "QELsol" : "QEL4.0") {
  // An empty directory stays empty, since a slash added to it would name the root.
  if (!temporaryDirectory_.empty() && temporaryDirectory_.back() != '/') temporaryDirectory_ += '/';
  current_.addListener(*this);
}

HeadlessCollectionHost::~HeadlessCollectionHost() = default;

RunStatus HeadlessCollectionHost::initialStatus(RunStatusDisplay& display) {
  RunStatus status;
  status.setViewMode(kViewStation);
  status.setDisplay(&display);
  return status;
}

void HeadlessCollectionHost::progressStarted(const std::string& message) {
  progressMessages.push_back(message);
  progressRunning = true;
  // The count starts again with each progress run, so the first event call after this hands
  // onEvents the number 1.
  eventCalls = 0;
}

bool HeadlessCollectionHost::waitCancellable(const std::string& message, const std::function<bool()>& finished) {
  waitMessages.push_back(message);
  if (!cancelWaiting) return CollectionHost::waitCancellable(message, finished);
  // Completion is tested before cancelling, so work already finished gives true even if
  // cancelWaiting would also answer true.
  while (!finished()) {
    if (cancelWaiting()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void HeadlessCollectionHost::processPendingEvents() {
  ++eventCalls;
  if (onEvents) onEvents(eventCalls);
}

void HeadlessCollectionHost::setNames(std::string user, std::string computer) {
  userName_ = std::move(user);
  computerName_ = std::move(computer);
}

}  // namespace qel
