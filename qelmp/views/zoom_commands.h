#pragma once
// The zoom commands of a window of the view mode: Zoom (a rectangle dragged
// on it), Zoom Out (three times the ranges around the same centre) and
// Z-Zoom (a range dragged on its colour bar). They set the window's ranges;
// the caller replots.
#include <functional>
#include <utility>

namespace qel {

class CurrentStation;
class RCollection;
struct RedrawRequest;
class RunStatus;
struct VariableSet;
class ViewHost;
struct ViewModel;

class ZoomCommands {
 public:
  // variables are the collection's, whose decimals the rubber bands show;
  // owe takes the windows (or the map) whose ranges a command changed, for
  // the caller's replot.
  ZoomCommands(ViewHost& host, RunStatus& run, RCollection& collection, const VariableSet& variables, ViewModel& model,
               CurrentStation& current, std::function<void(const RedrawRequest& changed)> owe)
      : host_(host),
        run_(run),
        collection_(collection),
        variables_(variables),
        model_(model),
        current_(current),
        owe_(std::move(owe)) {}

  // Zoom of window n (0 the map): kind 0 the quick rectangle dragged from the
  // pointer while the button stays held, 1 the rubber band accepted with
  // Enter; 1 when the ranges were set.
  int zoomIntoWindow(int n, int kind);
  // X and Y ranges three times as wide around the same centre; 1 when changed.
  int zoomOutWindow(int n);
  // The Z range dragged on the colour bar of data window n; 1 when changed.
  int zZoomWindow(int n);

 private:
  // A new X/Y rectangle of window n; a map-type window's becomes the map domain.
  int applyWindowRectangle(int n, int xVar, int yVar, float x0, float x1, float y0, float y1);

  ViewHost& host_;
  RunStatus& run_;
  RCollection& collection_;
  const VariableSet& variables_;
  ViewModel& model_;
  CurrentStation& current_;
  std::function<void(const RedrawRequest& changed)> owe_;
};

}  // namespace qel
