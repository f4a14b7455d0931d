#pragma once
// Picking with the mouse: the station and sample nearest to a click in a data
// window become current, and the current station joins or leaves the picked
// stations, the STATION windows marked for redrawing with them.
namespace qel {

class RCollection;
class ViewHost;
struct ViewModel;

class StationPicker {
 public:
  StationPicker(ViewHost& host, RCollection& collection, ViewModel& model);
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
  ViewHost& host_;
  RCollection& collection_;
  ViewModel& model_;
};

}  // namespace qel
