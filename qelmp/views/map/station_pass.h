#pragma once
// The loop of the full station-map pass: every station header of the
// collection read in order, the cruise filter and the selection test, the
// projection, a dot per valid station and its record in the valid-station
// list. The map's projection and user system must be set up beforehand.

class QPainter;

namespace qel {

class EventPacer;
class RCollection;
struct MapSettings;

// What the pass hands back to the one who runs it.
class StationPassControl {
 public:
  virtual ~StationPassControl() = default;
  // The clock of the pass, asked at every station (EventPacer::due).
  virtual EventPacer& events() = 0;
  // When the clock says so, the dots of the stations done so far drawn:
  // shows them and lets the user act; false stops the pass.
  virtual bool shown(int done, int count) = 0;
};

// Stations per dot batch: 1 % of the collection, at least 100.
int stationBatchSize(int stationCount);

struct StationPassResult {
  int valid = 0;
  bool stopped = false;
};

// Appends the valid stations to the collection's emptied valid-station list
// and draws their dots with p (none: the list only) in the current colour.
StationPassResult runStationPass(RCollection& collection, const MapSettings& map, QPainter* p,
                                 StationPassControl& control);

}  // namespace qel
