// Damaged stations of the open collection: noted as they are met, told to
// the user once, all together at the end of the command that met them.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "qelmp/collection/ordered_station_reader.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"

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

void RCollection::surveyDamage() {
  // Stations of an emulated file are not stored here; during a change the
  // files are not as committed.
  if (damageSurveyed_ || damage_.empty() || dataSource != 1 || change_) return;
  damageSurveyed_ = true;
  // What the survey meets is noted, not told station by station.
  ++damagePasses_;
  std::vector<StoredStation> stations;
  stations.reserve(static_cast<size_t>(std::max(stationCount, 0)));
  {
    StationHeaderScan headers(*this);
    StationHeader h;
    int16_t counts[kStationVarSlots] = {};
    for (int n = 1; n <= stationCount; ++n) {
      if (headers.read(n, h, counts) != 0)
        noteDamagedHeader(n, h, counts);
      else
        stations.push_back({n, h.dataOffset, h.valueCount});
    }
  }
  OrderedStationReader blocks(*this, std::move(stations));
  const auto station = std::make_unique<RStation>();
  while (blocks.next(*station) >= 0) {
  }
  --damagePasses_;
}

void RCollection::tellDamage() {
  surveyDamage();
  const std::vector<int> untold = damage_.takeUntold();
  if (untold.empty()) return;
  platform::showMessage(platform::MessageIcon::Warning, "Reading station ...", damage_.message(paths.basePath, untold));
}

RCollection::DamagePass::DamagePass(RCollection& collection)
    : collection_(collection), mark_(collection.damage_.mark()) {
  ++collection_.damagePasses_;
}

RCollection::DamagePass::~DamagePass() {
  if (--collection_.damagePasses_ == 0) collection_.tellDamage();
}

std::string RCollection::DamagePass::metReport() const {
  if (collection_.damage_.metSince(mark_).empty()) return {};
  collection_.surveyDamage();
  return collection_.damage_.message(collection_.paths.basePath, collection_.damage_.metSince(mark_));
}

std::string RCollection::DamagePass::takeReport() {
  std::string report = metReport();
  collection_.damage_.markTold(collection_.damage_.metSince(mark_));
  return report;
}

}  // namespace qel
