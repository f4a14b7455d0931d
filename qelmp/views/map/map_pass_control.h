#pragma once
// The progress of the full station-map pass as the map shows it: by the
// clock, the dots drawn so far go to the screen, the bar moves, events are
// let through and, after Escape, the abort question is asked.
#include "qelmp/collection/event_pacer.h"
#include "qelmp/views/map/station_pass.h"

namespace qel {

class CollectionHost;
class RCanvas;

inline constexpr char kStationMapCaption[] = "Drawing Station-Map ...";

class MapPassControl final : public StationPassControl {
 public:
  MapPassControl(CollectionHost& host, RCanvas& canvas, int stationCount);
  EventPacer& events() override { return events_; }
  bool shown(int done, int count) override;

 private:
  CollectionHost& host_;
  RCanvas& canvas_;
  EventPacer events_;
};

}  // namespace qel
