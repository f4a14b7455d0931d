#pragma once
// The station the user works on: its data, where it stands in the
// valid-station list with the sample shown, and the stations picked for
// the STATION and SECTION windows. Whoever shows a collection owns one
// (the program's session; a headless host for tools and tests); the
// collection's working copies (rebuilds, exports) have none. Whatever
// shows the station listens, and is told after every change.
#include <memory>
#include <vector>

#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_cursor.h"

namespace qel {

class RCollection;

class CurrentStationListener {
 public:
  virtual ~CurrentStationListener() = default;
  // The current station or where it stands changed: show it again.
  virtual void currentStationChanged() = 0;
};

class CurrentStation {
 public:
  CurrentStation();
  ~CurrentStation();
  CurrentStation(const CurrentStation&) = delete;
  CurrentStation& operator=(const CurrentStation&) = delete;

  // Made at the first use: a station's buffers are large, and many hosts
  // of a collection never need one.
  RStation& station();
  const RStation& station() const;
  StationCursor& cursor() { return cursor_; }
  const StationCursor& cursor() const { return cursor_; }
  // The list file is the shown collection's, made at its open.
  PickedStations& picked() { return picked_; }

  // Reads entry k of collection's valid-station list, showing sample (or
  // its last one); a k outside the list reads nothing. The listeners are
  // told either way, so that they show what stands now.
  void select(RCollection& collection, int k, int sample);
  // The same for the station and sample the cursor stands on.
  void reload(RCollection& collection);
  // No station current and none picked (a collection was opened).
  void clear();
  // Tells the listeners, after the cursor was moved in place.
  void changed();

  void addListener(CurrentStationListener& listener);
  void removeListener(CurrentStationListener& listener);

 private:
  mutable std::unique_ptr<RStation> station_;
  StationCursor cursor_;
  PickedStations picked_;
  std::vector<CurrentStationListener*> listeners_;
};

}  // namespace qel
