#pragma once
// The data windows of the view mode drawn on a painter (the canvas, a
// printer, a picture) or written as PostScript: the plot passes of the four
// view modes with data windows, the opening of a window, its data (points or
// gridded field) or profiles, and its frame. It owns what those drawings keep
// from one redraw to the next: the point arrays, the samples gathered for a
// single SCATTER window and what each window last left on the canvas.
#include <QRect>
#include <array>

#include "bromlet/objective_analysis.h"
#include "qelmp/draw/canvas_ink.h"
#include "qelmp/draw/contours.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/postscript/window_output.h"
#include "qelmp/views/windows/profile_style.h"

class QPainter;

namespace qel {

class CollectionHost;
class GObjectScreen;
class PostScriptStream;
class CurrentStation;
class RCollection;
class RunStatus;
class StationMapView;
class ViewHost;
struct PageOrigin;
struct VariableSet;

class DataWindowPainter {
 public:
  // map draws the base and overlays of map-type windows and lends the
  // memory the drawings copy the canvas into; objects are the graphics
  // objects drawn with each window; pageOrigin is the offset of the
  // PostScript page being written.
  DataWindowPainter(ViewHost& host, RunStatus& run, RCollection& collection, ViewModel& model, CurrentStation& current,
                    StationMapView& map, GObjectScreen& objects, const PageOrigin& pageOrigin);
  DataWindowPainter(const DataWindowPainter&) = delete;
  DataWindowPainter& operator=(const DataWindowPainter&) = delete;

  // The plot passes of the four view modes with data windows: every valid
  // window of the mode marked for redraw, on painter p; annotate 1 (the
  // replot) makes the axis titles graphics objects. The view over the
  // canvas keeps its scroll position.
  void plotScatterWindows(QPainter* p, int annotate);
  void plotSectionWindows(QPainter* p, int annotate);
  void plotIsoSurfaceWindows(QPainter* p, int annotate);
  void plotStationWindows(QPainter* p, int annotate);
  // The data windows (SCATTER, SECTION, SURFACE) and the profiles (STATION)
  // of the view mode marked for redraw, as PostScript.
  void writePSDataWindows(PostScriptStream* ps);
  void writePSProfiles(PostScriptStream* ps);

  // The windows of the view mode marked for redraw as far as the page's
  // extent goes, without reading their data: each data area filled in
  // place of what it holds, the colour bar where the window shows one, the
  // frame, axes, stamp and objects as drawn. The windows a document of them
  // writes, whatever data they have.
  void drawWindowExtents(QPainter* p);

  // Windows 1..count of mode whose redraw flag is set.
  int countWindowsToRedraw(int mode) const;
  // Whether a valid window of mode marked for redraw has an unset x or y range.
  bool hasUnsetAxis(int mode) const;
  // What the PostScript writers of the windows read, with the page offsets.
  WindowOutput windowOutput() const;

  // The canvas was cleared: it holds no data window, and the profiles'
  // cycle of styles starts again.
  void canvasCleared();
  // Whether the canvas holds a data window drawn since it was last cleared.
  bool windowsShown() const { return !noWindowShown_; }
  // Where the cycle of profile styles stands after the last profiles drawn.
  const ProfileStyle& profileStyle() const { return profileStyle_; }

 private:
  // The loop of the plot passes: title and progress steps, drawing of one window.
  struct PassSteps {
    const char* title;
    int step;
    int start;
  };
  void runWindowPass(QPainter* p, int annotate, const PassSteps& steps,
                     void (DataWindowPainter::*drawWindow)(QPainter*, int, WindowSettings&));
  void drawScatterWindow(QPainter* p, int index, WindowSettings& window);
  void drawProfileWindow(QPainter* p, int index, WindowSettings& window);
  // One curve per picked station in the cycle of profile styles.
  void drawProfiles(QPainter* p, PostScriptStream* ps, WindowSettings& window);

  // Opens window index (0-based) of the view mode on the painter or in the
  // stream: colour mapping, erasing and automatic ranges (screen), the user
  // system, palette and background, or the base map of a map-type window.
  void beginDataWindow(QPainter* p, PostScriptStream* ps, int index, WindowSettings& window);
  void eraseOverlappingWindows(QPainter* p, int index);
  // The data of a SCATTER, SECTION or SURFACE window: gridded field or points.
  void plotDataWindow(QPainter* p, PostScriptStream* ps, int index, WindowSettings& window,
                      const GriddingProperties& grid, const ContourLevelDef* levels);
  // Grids the window's points in set and draws the shaded field, colour bar,
  // contours, erased cells and data marks; the "GriddedField" object.
  void drawGriddedField(QPainter* p, PostScriptStream* ps, bromlet::OASet& set, int index, WindowSettings& window,
                        const GriddingProperties& grid, const ContourLevelDef* levels);
  // The colour bar of a window of the view mode when its plot mode shows one.
  void drawColourBarExtent(QPainter* p, int index, const WindowSettings& window);
  // Frame, axes and decorations of window index, and the window's end; its
  // redraw flag cleared.
  void drawWindowFrame(QPainter* p, PostScriptStream* ps, int index, WindowSettings& window, int annotate);
  // The bathymetry overlay of map-type window n when its colour variable
  // is taken on a surface of depth.
  void drawSurfaceBathymetry(QPainter* p, PostScriptStream* ps, int n, const WindowSettings& window);

  // The rectangle of window n with its frame, axes and colour bar, which a
  // redraw of the window erases: its graphics objects (the axis titles
  // among them) are erased on their own, and the rectangle round them that
  // the layout keeps for the window would take with it what other windows
  // drew beside them.
  QRect ownRect(int n) const;
  // Where the drawing of window n may reach on the canvas.
  QRect inkRegion(int n) const;

  ViewHost& host_;
  RunStatus& run_;
  RCollection& collection_;
  // The collection's owners that the frame and gridded field read alone.
  const VariableSet& variables_;
  CollectionHost& collectionHost_;
  ViewModel& model_;
  CurrentStation& current_;
  StationMapView& map_;
  GObjectScreen& objects_;
  const PageOrigin& pageOrigin_;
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
  // Set while drawWindowExtents draws: data areas filled, not drawn.
  bool extentsOnly_ = false;
  // Set when the canvas holds no data window.
  int noWindowShown_ = 1;
  ProfileStyle profileStyle_;
};

}  // namespace qel
