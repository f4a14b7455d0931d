#pragma once
// The station map on the canvas: the full pass that lists the valid
// stations and keeps the map image, the light pass that puts the image back
// with the picked stations and the section band, the map frame, layers and
// decorations that map-type windows share, and what the screen shows over
// the canvas image (the markers of the current station, its profile, a
// named gazetteer feature), and the map of the layout document.
#include <QImage>
#include <QRect>
#include <functional>
#include <string>

#include "qelmp/draw/canvas_ink.h"
#include "qelmp/views/map/map_base_cache.h"

class QPainter;

namespace qel {

class GObjectScreen;
class PostScriptStream;
class CurrentStation;
class RCollection;
class RunStatus;
class ViewHost;
struct MapDrawContext;
struct StationSelection;
struct VariableSet;
struct ViewModel;
struct WindowOutput;
struct WindowParams;

class StationMapView {
 public:
  // dataWindowsShown: whether the canvas holds a data window of the view mode.
  // sectionReady: whether the section is set up, its outline on the map.
  StationMapView(ViewHost& host, RunStatus& run, RCollection& collection, ViewModel& model, CurrentStation& current,
                 GObjectScreen& objects, std::function<bool()> dataWindowsShown, std::function<bool()> sectionReady);
  StationMapView(const StationMapView&) = delete;
  StationMapView& operator=(const StationMapView&) = delete;

  // What a full pass found: the valid stations it listed in the collection's
  // valid-station list, and the one to become current (the first listed,
  // -1 when there is none).
  struct Findings {
    int validCount = 0;
    int currentIndex = -1;
  };
  // The full pass on a cleared canvas: the map and a dot for every station
  // the selection lets through, each listed as a valid station; the map
  // image kept. Its marks and objects on top follow with completeMap once
  // the findings are applied.
  Findings fullMapPass(QPainter* p);
  // The gazetteer marks and the canvas's post-data objects over the map,
  // the state hint, the canvas shown.
  void completeMap(QPainter* p);
  // The light pass where the map shows, the marks and objects on top, the
  // current station loaded and the canvas shown.
  void drawStationMap(QPainter* p);
  // The light pass, then circles round the stations of cruise k (none for
  // k < 0), where the canvas shows the map.
  void markCruiseStations(int k);
  // A dot in colour 12 where a station is stored during an import, where
  // the canvas shows the map.
  void markStationDot(float lon, float lat);
  // The cached map, with the section band of the current definition when show is set.
  void previewSectionBand(int show);
  // Marks the features of the current gazetteer inside the map domain with
  // the gazetteer settings' colour and size, on the station map where the
  // canvas shows it, else on each map-type window drawn in the SURFACE
  // mode; the number of marks.
  int markGazetteerFeatures(QPainter* p);

  // The canvas markers of the current station and sample.
  void placeMarkers();
  // Over the canvas image on the screen: the current station's profile in
  // the data windows where it is not drawn already, and the gazetteer
  // feature a popup names, highlighted.
  void drawOverlay(QPainter& screen, int highlightedFeature);

  // The map (n 0) or map-type window n: projection, background, base layer
  // sets and the window's pre-data graphics objects.
  void drawMapWindow(QPainter* p, int n, int colourRamp);
  // The same as far as the page's extent goes: the area within the map's
  // outline filled in place of the background and the layers (and of the
  // stations, on the map), which all lie within it.
  void drawMapWindowExtent(QPainter* p, int n);
  // The layer sets above the base; with drawn false the layers are not
  // drawn, only the drawing state left as they leave it.
  void drawMapOverlays(QPainter* p, int n, int colourRamp, bool drawn = true);
  // overCachedMap: drawn over the restored image of a full pass, which holds
  // the coastline and the white margin already.
  void drawMapDecorations(QPainter* p, int n, bool overCachedMap);
  // Where the map's files are and what its decorations read of the view.
  MapDrawContext mapContext();
  // The map of the layout document with every valid station, onto another
  // device, or as the PostScript map block of the page out places.
  void drawLayoutMap(QPainter& painter);
  void writeLayoutMap(PostScriptStream& ps, const WindowOutput& out);
  // What of the page that map covers, drawn without reading the stations:
  // its area filled, its frame, labels, colour bar and stamp, the picked
  // stations, the section and the objects as drawLayoutMap draws them.
  void drawLayoutMapExtent(QPainter& painter);
  // The memory the drawings copy the canvas into at their begin, lent to
  // the data windows too, so that the largest copy's pages serve them all.
  InkScratch& inkScratch() { return inkScratch_; }

 private:
  // The parts of drawMapWindow: projection, user system, palette and clip
  // (the background colour given back); the background and the base layer
  // sets. With drawn false the layers are not drawn, only the drawing state
  // left as they leave it.
  int prepareMapWindow(QPainter* p, int n);
  void drawBaseLayers(QPainter* p, int n, int background, int colourRamp, bool drawn);
  // What drawLayoutMap and drawLayoutMapExtent draw over the map's area:
  // the decorations (with the coastline unless overArea), the picked
  // stations, the section and the objects after the data.
  void drawLayoutMapTop(QPainter& painter, bool overArea);
  // The map window and every layer set of a full pass, put back from a
  // kept base where one is kept (bases_).
  void drawMapBase(QPainter* p);
  // The name of the map base within rect over background: all that decides its pixels.
  std::string mapBaseKey(int background, const QRect& rect);
  // What places a map on the canvas: the program, the user system, the
  // projection and the domain.
  std::string mapPlacementKey() const;
  // The first coastline outlined over the stations and every layer set of
  // a window placed by w; on the screen laid from a kept picture of it
  // (outlines_).
  void drawCoastlineOutline(QPainter* p, const MapDrawContext& context, const WindowParams& w);
  // The cached map image back on the canvas, clipped to the map outline.
  void pasteCachedStationMap(QPainter* p);
  void lightMapPass(QPainter* p);
  void cacheMapImage();
  void drawMapTop(QPainter* p);
  // Whether the canvas shows the station map: not in the SURFACE mode once
  // its windows are drawn in its place.
  bool mapOnCanvas() const;
  void useMapUserSystem(QPainter* p);
  QPainter& canvasPainter();
  // Where the map's drawing may reach on the canvas.
  QRect inkRegion() const;

  ViewHost& host_;
  RunStatus& run_;
  RCollection& collection_;
  // The collection's owners that the markers and the gazetteer read alone.
  const StationSelection& selection_;
  const VariableSet& variables_;
  ViewModel& model_;
  CurrentStation& current_;
  GObjectScreen& objects_;
  std::function<bool()> dataWindowsShown_;
  std::function<bool()> sectionReady_;
  QImage mapImage_;  // the map viewport after the last full pass
  MapBaseCache bases_{mapBaseCacheFolder()};
  MapBaseCache outlines_{mapBaseCacheFolder(), "outline"};
  // What the last drawing of the map left on the canvas.
  CanvasInk ink_;
  InkScratch inkScratch_;
  // Where the map's colour bar hides the gazetteer's marks (canvas pixels).
  QRect gazetteerHidden_;
};

}  // namespace qel
