#pragma once
// The views of the main window: the station map and the data windows of the
// current view mode, drawn from the program-wide view model onto the canvas.
// The main window owns one and installs it as the collection's views and as
// its layout output. The replot driver, the station map passes, window
// management with the view undo, the layout templates and the configuration
// questions all work through it.
#include <QImage>
#include <QRect>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bromlet/objective_analysis.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/canvas_ink.h"
#include "qelmp/views/layout_output.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/postscript/document_page.h"
#include "qelmp/views/postscript/window_output.h"
#include "qelmp/views/view_model.h"
#include "qelmp/views/windows/profile_style.h"

class QPainter;

namespace qel {

class StationMapView;
class ViewHost;

class Views final : public CollectionViews, public LayoutOutput, public GObjectScreen {
 public:
  Views(ViewHost& host, RCollection& collection);
  ~Views() override;
  Views(const Views&) = delete;
  Views& operator=(const Views&) = delete;

  // --- CollectionViews -------------------------------------------------------
  int askSaveSection(RCollection& collection, int ask) override;
  int askSaveConfiguration(RCollection& collection) override;
  void saveConfigurationList(RCollection& collection) override;
  void loadConfigurationList(RCollection& collection, const std::string& caption) override;
  void setDefaultViewAndLayout(RCollection& collection) override;
  void resetWindows(RCollection& collection) override;
  void resetViewUndo(RCollection& collection) override;
  void replotWindows(RCollection& collection, RStation& current) override;
  MapDomain mapDomain() const override;
  int sectionSampleCount() const override;
  void makeIsoSurfaceVarLabel(ISOSURVAR& iso, const VariableDef* vars) override;

  // --- LayoutOutput ----------------------------------------------------------
  void completeScreen() override;
  void saveViewState() override;
  void restoreViewState() override;
  void markForRedraw(int window) override;
  void drawLayout(QPainter& painter, int window, bool stamp) override;
  QRect windowRect(int window) const override;
  int writePostScript(const std::string& file, int window) override;
  // The document of the whole canvas (window -1) or of one window (0 the
  // map) at path; askSettings runs the PostScript settings first. 1 when
  // written; 0 when the settings were cancelled, the file did not open or
  // the user aborted (no file is then left).
  int writePostScriptPlot(const std::string& path, int window, int askSettings);
  void redrawScreen() override;

  // --- GObjectScreen ----------------------------------------------------------
  QPainter* objectPainter() override;
  GObjectScene objectScene() const override;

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
  void markCruiseStations(int k) override;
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
  int pushViewUndo();
  void popViewUndo(int replot);
  void leaveViewMode(int newMode);
  // A layout template 40220..40233 applied to the window tables.
  void applyLayoutTemplate(int id);
  // Recomputes the pixel rectangles of the map and the windows of the view mode.
  void layoutWindowRects();
  // Window under a canvas pixel: 0 the map, 1..20 a data window, -1 none.
  int windowAt(int x, int y) const;

  // --- graphics objects -------------------------------------------------------
  // The redraw flag of window n of the view mode (the map for 0 or less).
  void markWindowForRedraw(int window);
  // An object of window changed: post-data objects (order 1) drawn again
  // with the station map, pre-data ones by replotting the window.
  void showChangedObject(int window, int order);
  // Delete Object: a snapshot, the object deleted with its background put
  // back, the view shown again.
  void deleteObject(int index);
  // The objects of a ".gob" file read into window and plotted; how many.
  int importObjects(const std::string& path, int window);
  // Object index written to a ".gob" file; 1 when written.
  int exportObject(int index, const std::string& path);
  // A press on outline part of object index: a movable object is dragged
  // with the mouse, then moved by the drag and shown again. False when there
  // is no such object; true when the press was used up by it.
  bool dragObject(int index, int part);
  // Data window n of the view mode deleted with its objects; the objects of
  // later windows renumbered. 1 when deleted.
  int deleteLayoutWindow(int n);

  // --- layout view --------------------------------------------------------------
  // Keeps the layout of the view mode and draws the layout view.
  void enterLayoutView();
  // The page grid and an empty frame for the map and each window at its
  // layout placement; run state 4. markChanged marks the configuration changed.
  void drawLayoutGrid(int markChanged);
  // A new layout placement (cm) of window n of the view mode (0: the map's
  // placement of the view mode), marked for redrawing.
  void setWindowPosition(int n, float xLength, float xOffset, float yLength, float yOffset);
  // Move / Resize: the rectangle of window n dragged in page centimetres;
  // accepted with Enter, it becomes the window's placement to a tenth of a cm.
  void moveLayoutWindow(int n);
  // Accept (restore 0) or Cancel (restore 1, the layout as kept on entry):
  // back to idle with the layout plotted.
  void leaveLayoutView(int restore);

  // --- zoom commands ------------------------------------------------------------
  // Zoom of window n (0 the map): kind 0 the quick rectangle dragged from the
  // pointer while the button stays held, 1 the rubber band accepted with
  // Enter; 1 when the ranges were set.
  int zoomIntoWindow(int n, int kind);
  // X and Y ranges three times as wide around the same centre; 1 when changed.
  int zoomOutWindow(int n);
  // The Z range dragged on the colour bar of data window n; 1 when changed.
  int zZoomWindow(int n);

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
  // Page offset (cm) of the PostScript document being written.
  float psPageOffsetX = 0.0f;
  float psPageOffsetY = 0.0f;

 private:
  // The rectangles of the drawn graphics objects (grown by the margins)
  // added to the layout's and to their parent windows'.
  void addObjectRects(int growX, int growY);
  // The bathymetry overlay of map-type window n when its colour variable
  // is taken on a surface of depth.
  void writeSurfaceBathymetry(QPainter* p, PostScriptStream* ps, int n, const WindowSettings& window);
  // A new X/Y rectangle of window n; a map-type window's becomes the map domain.
  int applyWindowRectangle(int n, int xVar, int yVar, float x0, float x1, float y0, float y1);
  QPainter& canvasPainter();
  // The PostScript document's steps: the canvas region written (with its
  // margin), the redraw flags of the windows written, the page's contents.
  QRect documentRegion(int window, int showMap) const;
  int writeDocument(const std::string& path, int window, int askSettings);
  void markOnlyForOutput(int window);
  void writeDocumentBody(PostScriptStream* ps, int window, int showMap);
  // What the document of window holds, the map with it when showMap is
  // set and the view mode shows it, drawn onto another device: the canvas's
  // own graphics objects (window -1), the windows of the view mode marked
  // for redraw, the map with its stations and decorations.
  void drawDocumentContent(QPainter& painter, int window, int showMap);
  bool documentShowsMap(int window) const;
  void drawLayoutMap(QPainter& painter);
  // The part of the canvas (cm, y up) that the document of window (with
  // showMap) covers: its content drawn once more onto a white picture, the
  // box round everything that is not white; none when nothing is drawn.
  std::optional<PageRect> documentInk(int window, int showMap);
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
  std::string snapshotBase(int level) const;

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
  // The memory of a record of ink that a redraw replaced, for the next copy
  // of the canvas a drawing begins with.
  QImage inkSpare_;
  // Pixel rectangles of the layout: 0 the map, 1..20 the data windows; and all.
  std::array<QRect, kMaxWindows + 1> windowRects_{};
  QRect layoutRect_;
  // What printing and picture files put back afterwards.
  struct SavedState {
    MapSettings map;
    std::vector<WindowSettings> windows;
    int mode = 0;
    CanvasMarkers markers;
  };
  std::unique_ptr<SavedState> saved_;
  // The layout as it was when the layout view was entered.
  struct LayoutBackup {
    MapSettings map;
    int mode = 0;
    int count = 0;
    std::vector<WindowSettings> windows;
  };
  std::unique_ptr<LayoutBackup> layoutBackup_;
};

}  // namespace qel
