#pragma once
// The views of the main window: the station map and the data windows of the
// current view mode, drawn from the view model it is given onto the canvas.
// It is handed the session's current station and run status beside the
// model, and hands them to its collaborators. The main window owns one,
// installs its layout document as the main window's layout output and
// answers the collection's calls through a bridge to it. It is the replot
// driver: one redraw request turns into the passes of the station map and
// the data windows. The station map view, the data-window painter, the
// station picker, the section controller, the layout geometry and editor,
// the layout document, the object commands, the view undo and the zoom
// commands are its collaborators.
#include <memory>

#include "qelmp/draw/canvas.h"
#include "qelmp/views/model/view_model.h"

class QPainter;

namespace qel {

class CurrentStation;
class RCollection;
class RunStatus;
class ViewHost;
class ViewUndo;
class ZoomCommands;
struct MapDrawContext;
class LayoutGeometry;
class LayoutEditor;
class LayoutDocument;
class ObjectCommands;
class SectionController;
class StationMapView;
class DataWindowPainter;
struct RedrawRequest;
class StationPicker;

class Views final {
 public:
  Views(ViewHost& host, RCollection& collection, ViewModel& model, CurrentStation& current, RunStatus& run);
  ~Views();
  Views(const Views&) = delete;
  Views& operator=(const Views&) = delete;

  // --- replot driver -----------------------------------------------------------
  // Brings the map and the marked windows up to date; addPickedStation adds
  // the current station to the picked stations first (MAP, STATION modes).
  void replot(int addPickedStation);
  // What a command changed, drawn: in the layout view its grid; else a full
  // map pass first when the map changed or is owed (it clears the canvas),
  // then the data windows of the view mode; a single window alone.
  void redraw(const RedrawRequest& request);
  // What a command changed but does not draw yet (a drag or a zoom keeps
  // the canvas, or another command draws next): marked on the model, drawn
  // by the next redraw or replot.
  void owe(const RedrawRequest& request);
  // Whether the view mode draws data windows: every mode but MAP, SECTION
  // only with a section set up.
  bool showsDataWindows() const;
  void switchViewMode(int mode);
  // A new collection, layout or configuration: the next redraw ends with
  // the view at the page's top-left corner (or the layout shown whole).
  void showFromPageOrigin() { fromPageOrigin_ = true; }
  // redrawNow 1: the map again at once; 0: the map marked for a full pass.
  void resetWindows(int redrawNow);

  // --- station map -------------------------------------------------------------
  StationMapView& stationMap() { return *stationMap_; }

  // --- picking -------------------------------------------------------------------
  StationPicker& picker() { return *picker_; }

  // --- sections ------------------------------------------------------------------
  SectionController& sections() { return *sections_; }

  // --- the session's state the views show -----------------------------------
  ViewModel& model() { return model_; }
  CurrentStation& currentStation() { return current_; }
  RunStatus& runStatus() const { return run_; }

  // --- view undo and window management ---------------------------------------
  ViewUndo& viewUndo() { return *viewUndo_; }
  void leaveViewMode(int newMode);
  LayoutGeometry& layoutGeometry() { return *layoutGeometry_; }
  LayoutEditor& layoutEditor() { return *layoutEditor_; }
  LayoutDocument& layoutDocument() { return *layoutDocument_; }
  ObjectCommands& objectCommands() { return *objectCommands_; }

  // --- zoom commands ------------------------------------------------------------
  ZoomCommands& zoom() { return *zoom_; }

  // --- data windows ------------------------------------------------------------
  DataWindowPainter& dataWindows() { return *dataWindows_; }

 private:
  QPainter& canvasPainter();
  // The full map pass and what the collection takes from what it found:
  // the coordinates' format, the cruise table, the current station and the
  // section's stations.
  void fullMapPass(QPainter* p);
  // The passes a request asks for, whatever they make of the current station.
  void drawRequested(const RedrawRequest& request);
  // The pass of the current view mode.
  void plotViewModeWindows(QPainter* p, int annotate);
  ViewHost& host_;
  RCollection& collection_;
  ViewModel& model_;
  CurrentStation& current_;
  RunStatus& run_;
  std::unique_ptr<ViewUndo> viewUndo_;
  std::unique_ptr<ZoomCommands> zoom_;
  std::unique_ptr<StationMapView> stationMap_;
  std::unique_ptr<LayoutGeometry> layoutGeometry_;
  std::unique_ptr<LayoutDocument> layoutDocument_;
  std::unique_ptr<LayoutEditor> layoutEditor_;
  std::unique_ptr<ObjectCommands> objectCommands_;
  std::unique_ptr<DataWindowPainter> dataWindows_;
  std::unique_ptr<SectionController> sections_;
  std::unique_ptr<StationPicker> picker_;
  bool fromPageOrigin_ = false;
};

}  // namespace qel
