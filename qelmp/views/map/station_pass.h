#pragma once
// The loop of the full station-map pass: every station header of the
// collection read in order, the cruise filter and the selection test, the
// projection, a dot per valid station and its record in the valid-station
// list. The map's projection and user system must be set up beforehand.

class QPainter;

namespace qel {

class RCollection;
struct MapSettings;

// What the pass hands back to the one who runs it.
class StationPassControl {
 public:
  virtual ~StationPassControl() = default;
  // Every half batch of stations.
  virtual void processEvents() = 0;
  // After each batch of dots was drawn, with the stations done so far;
  // false stops the pass.
  virtual bool batchDrawn(int done, int count) = 0;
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
