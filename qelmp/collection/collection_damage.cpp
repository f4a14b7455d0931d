// Damaged stations of the open collection: noted as they are met, told to
// the user once, all together at the end of the command that met them.
#include <algorithm>
#include <cstdint>

#include "platform/prompter.h"
#include "qelmp/collection/rcollection.h"

namespace qel {

int64_t RCollection::dataFileEnd() {
  if (dataSource != 1 || !dob_.isOpen()) return INT64_MAX;
  // Blocks a change appended may still wait in its own handle's buffer.
  const int64_t written = dob_.size();
  if (written < 0) return INT64_MAX;  // unknown: nothing is judged by it
  return change_ ? std::max(written, appendOffset()) : written;
}

void RCollection::noteDamagedStation(int n, const std::string& reason) {
  damage_.note(n, reason);
  if (damagePasses_ == 0) tellDamage();
}

void RCollection::noteDamagedHeader(int n, const StationHeader& header, const int16_t* counts) {
  const std::string reason = checkStationRecord(header, counts);
  noteDamagedStation(n, reason.empty() ? "its header record cannot be read" : reason);
}

void RCollection::noteValuesBeyondEnd(int n) {
  noteDamagedStation(n, "its values lie beyond the end of the data file");
}

void RCollection::tellDamage() {
  const std::vector<int> untold = damage_.takeUntold();
  if (untold.empty()) return;
  platform::showMessage(platform::MessageIcon::Warning, "Reading station ...", damage_.message(basePath, untold));
}

RCollection::DamagePass::DamagePass(RCollection& collection)
    : collection_(collection), mark_(collection.damage_.mark()) {
  ++collection_.damagePasses_;
}

RCollection::DamagePass::~DamagePass() {
  if (--collection_.damagePasses_ == 0) collection_.tellDamage();
}

std::string RCollection::DamagePass::metReport() const {
  return collection_.damage_.message(collection_.basePath, collection_.damage_.metSince(mark_));
}

}  // namespace qel
