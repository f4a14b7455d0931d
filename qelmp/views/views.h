#pragma once
// The views of the main window: the station map and the data windows of the
// current view mode, drawn from the program-wide view model onto the canvas.
// The main window owns one, installs its layout document as the main
// window's layout output and answers the collection's calls through a
// bridge to it. The replot driver, the station map passes, window
// management work through it; the layout geometry, the layout editor, the
// layout document, the object commands, the view undo, the zoom commands
// and the section controller are its collaborators.
#include <QImage>
#include <QRect>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bromlet/objective_analysis.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/canvas_ink.h"
#include "qelmp/views/postscript/window_output.h"
#include "qelmp/views/view_model.h"
#include "qelmp/views/windows/profile_style.h"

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
class SectionController;
class StationMapView;

class Views final {
 public:
  Views(ViewHost& host, RCollection& collection);
  ~Views();
  Views(const Views&) = delete;
  Views& operator=(const Views&) = delete;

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
  // The station and sample nearest to a click at canvas pixel (x, y) in data
  // window n become current; nothing farther than 5000 pixels.
  void pickWindowSample(int x, int y, int window);

  // --- picked stations -----------------------------------------------------------
  // The current station appended to the picked stations with the label
  // position of the pick pixel (pickX, pickY).
  void addCurrentStationToSelList(int pickX, int pickY);
  // Takes the current station off the picked stations; true when it was among them.
  bool removeCurrentPickedStation();

  // --- sections ------------------------------------------------------------------
  SectionController& sections() { return *sections_; }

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
  // The plot passes of the four view modes with data windows: every valid
  // window of the mode marked for redraw, on painter p; annotate 1 (the
  // replot) makes the axis titles graphics objects. The view over the
  // canvas keeps its scroll position.
  void plotScatterWindows(QPainter* p, int annotate);
  void plotSectionWindows(QPainter* p, int annotate);
  void plotIsoSurfaceWindows(QPainter* p, int annotate);
  void plotStationWindows(QPainter* p, int annotate);
  // Windows 1..count of mode whose redraw flag is set.
  int countWindowsToRedraw(int mode) const;
  // Whether a valid window of mode marked for redraw has an unset x or y range.
  bool hasUnsetAxis(int mode) const;
  // Opens window index (0-based) of the view mode on the painter or in the
  // stream: colour mapping, erasing and automatic ranges (screen), the user
  // system, palette and background, or the base map of a map-type window.
  void beginDataWindow(QPainter* p, PostScriptStream* ps, int index, WindowSettings& window);
  // The data of a SCATTER, SECTION or SURFACE window: gridded field or points.
  void plotDataWindow(QPainter* p, PostScriptStream* ps, int index, WindowSettings& window,
                      const GriddingProperties& grid, const ContourLevelDef* levels);
  // Grids the window's points in set and draws the shaded field, colour bar,
  // contours, erased cells and data marks; the "GriddedField" object.
  void writePSGriddedField(QPainter* p, PostScriptStream* ps, bromlet::OASet& set, int index, WindowSettings& window,
                           const GriddingProperties& grid, const ContourLevelDef* levels);
  // Frame, axes and decorations of window index, and the window's end; its
  // redraw flag cleared.
  void writePSWindowFrame(QPainter* p, PostScriptStream* ps, int index, WindowSettings& window, int annotate);
  // The data windows (SCATTER, SECTION, SURFACE) and the profiles (STATION)
  // of the view mode marked for redraw, as PostScript.
  void writePSDataWindows(PostScriptStream* ps);
  void writePSProfiles(PostScriptStream* ps);
  // What the PostScript writers of the windows read, with the page offsets.
  WindowOutput windowOutput() const;

  // Set when the canvas holds no data window.
  int noDataWindowShown = 1;
  ProfileStyle profileStyle;

 private:
  // The bathymetry overlay of map-type window n when its colour variable
  // is taken on a surface of depth.
  void writeSurfaceBathymetry(QPainter* p, PostScriptStream* ps, int n, const WindowSettings& window);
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
  // The loop of the plot passes: title and progress steps, drawing of one window.
  struct PassSteps {
    const char* title;
    int step;
    int start;
  };
  void runWindowPass(QPainter* p, int annotate, const PassSteps& steps,
                     void (Views::*drawWindow)(QPainter*, int, WindowSettings&));
  void drawScatterWindow(QPainter* p, int index, WindowSettings& window);
  void drawProfiles(QPainter* p, PostScriptStream* ps, WindowSettings& window);
  void drawProfileWindow(QPainter* p, int index, WindowSettings& window);
  void eraseOverlappingWindows(QPainter* p, int index);

  // The rectangle of window n (0 the map) with its frame, axes and colour
  // bar, which a redraw of the window erases: its graphics objects (the
  // axis titles among them) are erased on their own, and the rectangle
  // round them that the layout keeps for the window would take with it
  // what other windows drew beside them.
  QRect ownRect(int n) const;
  // Where the drawing of window n (0 the map) may reach on the canvas.
  QRect inkRegion(int n) const;

  ViewHost& host_;
  RCollection& collection_;
  std::unique_ptr<ViewUndo> viewUndo_;
  std::unique_ptr<ZoomCommands> zoom_;
  std::unique_ptr<StationMapView> stationMap_;
  // The points of the data window being drawn. Their arrays are kept from
  // one window and redraw to the next: a SCATTER window of 10^6 samples
  // would otherwise take and clear 21 MB of fresh memory on every redraw.
  bromlet::OASet windowPoints_;
  // The one SCATTER window being redrawn whose points the pass over the
  // stations for the variable ranges gathered (null when none did), and
  // how many of them are in use: each station is read once per replot.
  const WindowSettings* gatheredFor_ = nullptr;
  int gatheredInUse_ = 0;
  // What the last drawing of each data window (1..20) left on the canvas.
  std::array<CanvasInk, kMaxWindows + 1> ink_{};
  // The memory the drawings copy the canvas into at their begin.
  InkScratch inkScratch_;
  std::unique_ptr<LayoutGeometry> layoutGeometry_;
  std::unique_ptr<LayoutDocument> layoutDocument_;
  std::unique_ptr<LayoutEditor> layoutEditor_;
  std::unique_ptr<ObjectCommands> objectCommands_;
  std::unique_ptr<SectionController> sections_;
};

}  // namespace qel
