#pragma once
// The views of the main window: the station map and the data windows of the
// current view mode, drawn from the program-wide view model onto the canvas.
// The main window owns one, installs its layout document as the main
// window's layout output and answers the collection's calls through a
// bridge to it. The replot driver, the station map passes, window
// management and the section questions work through it; the layout
// geometry, the layout editor, the layout document, the object commands,
// the view undo and the zoom commands are its collaborators.
#include <QImage>
#include <QRect>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/draw/canvas.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/view_model.h"

class QPainter;

namespace qel {

class RCollection;
class ViewHost;
class ViewUndo;
class ZoomCommands;
struct MapDrawContext;
class LayoutGeometry;
class LayoutEditor;
class LayoutDocument;
class ObjectCommands;
class StationMapView;
class DataWindowPainter;
class StationPicker;

class Views final {
 public:
  Views(ViewHost& host, RCollection& collection);
  ~Views();
  Views(const Views&) = delete;
  Views& operator=(const Views&) = delete;

  // 1 when the user cancelled the question, else 0.
  int askSaveSection(RCollection& collection, int ask);

  // --- replot driver -----------------------------------------------------------
  // Brings the map and the marked windows up to date; addPickedStation adds
  // the current station to the picked stations first (MAP, STATION modes).
  void replot(int addPickedStation);
  // Marks window n (0 the map, -1 all after a reset) and replots.
  void replotWindow(int n);
  // A replot, and after a full map pass (which clears the canvas) a second
  // one for the data windows of the view mode.
  void replotMapAndWindows();
  // Whether the view mode draws data windows: every mode but MAP, SECTION
  // only with a section set up.
  bool showsDataWindows() const;
  void switchViewMode(int mode);
  // redrawNow 1: the map again at once; 0: the map marked for a full pass.
  void resetWindows(int redrawNow);

  // --- station map -------------------------------------------------------------
  StationMapView& stationMap() { return *stationMap_; }

  // --- picking -------------------------------------------------------------------
  StationPicker& picker() { return *picker_; }

  // --- sections ------------------------------------------------------------------
  // Finds the stations of the section's band, writes them sorted along the
  // section as the picked stations, builds the bottom and fits variable 0
  // and the section windows' x ranges; interactive 1 reports a failure in
  // a message box and undefines the section, 0 (the quiet reload after a
  // full map pass) keeps the definition for the next pass.
  void setupSection(int interactive);
  // Sets the section up again from its file (or from its unsaved definition);
  // 1 when it is set up.
  int reloadSection();
  // Offers to save a changed section, then clears the definition, the
  // section's stations and the windows; false when the user cancelled.
  bool undefineSection();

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
  // The map of the layout document with every valid station, onto another
  // device or as the PostScript map block.
  void drawLayoutMap(QPainter& painter);
  void writeLayoutMap(PostScriptStream& ps);
  // The full map pass and what the collection takes from what it found:
  // the coordinates' format, the cruise table, the current station and the
  // section's stations.
  void fullMapPass(QPainter* p);
  // The pass of the current view mode.
  void plotViewModeWindows(QPainter* p, int annotate);
  ViewHost& host_;
  RCollection& collection_;
  std::unique_ptr<ViewUndo> viewUndo_;
  std::unique_ptr<ZoomCommands> zoom_;
  std::unique_ptr<StationMapView> stationMap_;
  std::unique_ptr<LayoutGeometry> layoutGeometry_;
  std::unique_ptr<LayoutDocument> layoutDocument_;
  std::unique_ptr<LayoutEditor> layoutEditor_;
  std::unique_ptr<ObjectCommands> objectCommands_;
  std::unique_ptr<DataWindowPainter> dataWindows_;
  std::unique_ptr<StationPicker> picker_;
};

}  // namespace qel
