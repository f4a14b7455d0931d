/*
 * Keeps one station buffer, made on first use, with a cursor and the picked stations, and tells
 * the listeners about changes. Selecting reads into the buffer and moves the cursor only if the
 * read succeeded; reloading selects the cursor's own position. Clearing tells nobody.
 */
#include "qelmp/collection/current_station.h"

#include <algorithm>
#include <memory>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"

namespace qel {

CurrentStation::CurrentStation() = default;
CurrentStation::~CurrentStation() = default;

RStation& CurrentStation::station() {
  return const_cast<RStation&>(static_cast<const CurrentStation&>(*this).station());
}

const RStation& CurrentStation::station() const {
  if (!station_) station_ = std::make_unique<RStation>();
  return *station_;
}

void CurrentStation::select(RCollection& collection, int k, int sample) {
  RStation& read = station();
  if (collection.readListedStation(k, read)) {
    cursor_.index = k;
    // Samples count from 0: asking for 40 in a station of 25 gives 24, and a station without
    // samples gives -1.
    cursor_.sample = std::min(sample, read.count[1] - 1);
  }
  changed();
}

void CurrentStation::reload(RCollection& collection) { select(collection, cursor_.index, cursor_.sample); }

void CurrentStation::clear() {
  picked_.clear();
  cursor_.index = -1;
}

void CurrentStation::changed() {
  for (CurrentStationListener* listener : listeners_) listener->currentStationChanged();
}

void CurrentStation::addListener(CurrentStationListener& listener) { listeners_.push_back(&listener); }

void CurrentStation::removeListener(CurrentStationListener& listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

}  // namespace qel
