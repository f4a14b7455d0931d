#include "qelmp/collection/headless_collection_host.h"

#include <cctype>
#include <utility>

#include "bromlet/byteorder.h"
#include "platform/userinfo.h"
#include "qelmp/collection/rstation.h"

namespace qel {

HeadlessCollectionHost::HeadlessCollectionHost(std::string temporaryDirectory)
    : temporaryDirectory_(std::move(temporaryDirectory)),
      userName_(platform::loginName()),
      computerName_(platform::hostName()),
      magic_(bromlet::hostByteOrder() == bromlet::ByteOrder::Big ? "QELsol" : "QEL4.0") {
  if (!temporaryDirectory_.empty() && temporaryDirectory_.back() != '/') temporaryDirectory_ += '/';
}

HeadlessCollectionHost::~HeadlessCollectionHost() = default;

RStation& HeadlessCollectionHost::currentStation() {
  if (!current_) current_ = std::make_unique<RStation>();
  return *current_;
}

void HeadlessCollectionHost::startProgress(const std::string& message) {
  progressMessages.push_back(message);
  progressRunning = true;
  abort_ = false;
  eventCalls = 0;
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
