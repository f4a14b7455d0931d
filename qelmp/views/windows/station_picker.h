#pragma once
// Picking with the mouse: the station and sample nearest to a click in a data
// window become current, and the current station joins or leaves the picked
// stations, the STATION windows owed a redraw with them.
#include <functional>

namespace qel {

class CurrentStation;
class RCollection;
struct RedrawRequest;
class RunStatus;
struct ViewModel;

class StationPicker {
 public:
  // owe takes the windows a change of the picked stations leaves to be drawn.
  StationPicker(RunStatus& run, RCollection& collection, ViewModel& model, CurrentStation& current,
                std::function<void(const RedrawRequest& changed)> owe);
  StationPicker(const StationPicker&) = delete;
  StationPicker& operator=(const StationPicker&) = delete;

  // The station and sample nearest to a click at canvas pixel (x, y) in data
  // window n become current; nothing farther than 5000 pixels.
  void pickWindowSample(int x, int y, int window);
  // The current station appended to the picked stations with the label
  // position of the pick pixel (pickX, pickY).
  void addCurrentStationToSelList(int pickX, int pickY);
  // Takes the current station off the picked stations; true when it was among them.
  bool removeCurrentPickedStation();

 private:
  // Every STATION window shows the picked stations.
  void oweStationWindows();

  RunStatus& run_;
  RCollection& collection_;
  ViewModel& model_;
  CurrentStation& current_;
  std::function<void(const RedrawRequest& changed)> owe_;
};

}  // namespace qel
