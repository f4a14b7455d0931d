#pragma once
// What the station map and the map-type windows carry besides their data:
// the white margin around a projected map, the layer files of the layer
// sets, the bathymetry contour of a surface window, the colour bar of the
// filled layers, the station positions with the picked stations and their
// labels, and the outline of the section band.
//
// Each routine but fillWindowBackground and findBathymetryFile draws on the
// canvas painter p, writes one named object into the PostScript stream ps,
// or both; either may be null. The caller sets up the user system.
#include <QRect>
#include <functional>
#include <string>

#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

class PickedStations;
class RCollection;
class RStation;
struct ViewModel;

// Where the map's files are and what the decorations read of the view.
struct MapDrawContext {
  ViewModel& model;
  int viewMode = 0;
  std::string coastDataDir;  // folder of the coastline data sets, ending in '/'
  std::string palettePath;   // the map's palette file
  // Asked before each layer: lets pending events in (Escape among them) and
  // tells whether the user aborted; empty: layers are never interrupted.
  std::function<bool()> aborted{};
  // Origin of the PostScript page (cm), added to every page offset written.
  float psOriginX = 0.0f;
  float psOriginY = 0.0f;
  // Whether the section is set up: its outline goes over the SECTION mode's map.
  bool sectionReady = false;
  // A layer file of a set folder ("" the data set's own folder).
  std::string layerFilePath(const std::string& folder, const std::string& name) const;
};

// PostScript positions of stations and labels are integers on a grid of
// 0..kStationGrid across the projected map bounds.
inline constexpr int kStationGrid = 5000;

// Paints white the margin between the projected outline of the domain and
// the viewport (widened by a thick line); nothing for the default projection.
void fillWindowBackground(QPainter* p, float lonMin, float lonMax, float latMin, float latMax, float xMin, float xMax,
                          float xLength, float xOffset, float yMin, float yMax, float yLength, float yOffset);

// The layer files of one layer set (0..6) in window N's current placement.
// The first coastline layer is filled here but outlined by the map's
// decorations (the coastline over the stations), once per drawing. With
// drawn false nothing is drawn: the drawing state (colour, line style and
// width) is left as the drawing leaves it, for a map whose layers were put
// back from a kept base.
void writePSOverlays(QPainter* p, PostScriptStream* ps, const MapDrawContext& context, int window, int set,
                     int colourRamp, bool drawn = true);

// What the layers of sets firstSet..lastSet draw with, as writePSOverlays
// chooses it: each layer's file with its size and time, its colours, line
// style and width. Part of the name of a kept map base.
std::string layerSetsKey(const MapDrawContext& context, int firstSet, int lastSet, int colourRamp);

// The bathymetry layer file for a depth: the one named by the greatest
// depth at most depth (names read as numbers, "500m.cdt"; the first in name
// order ignoring case on a tie). False, name untouched, when there is none.
bool findBathymetryFile(const MapDrawContext& context, float depth, std::string& name);
// The area that the bathymetry file of depth fills, in grey over map-type
// window N (1..20); nothing for depth 0, -9999, 9999 or without a file.
void writePSBathyOverlay(QPainter* p, PostScriptStream* ps, const MapDrawContext& context, int window, float depth);

// The colour bar of the filled bathymetry and topography layers right of
// the map, or inside it along its right edge where a window of the view
// mode stands right of the map (map_colour_bar_place.h).
void writePSMapColorBar(QPainter* p, PostScriptStream* ps, const MapDrawContext& context);
// The canvas pixels of the station map's colour bar, its boxes and their
// labels, where it stands over the map in the map's current user system;
// empty where it stands beside the map or is not drawn.
QRect mapColourBarOverMap(const MapDrawContext& context);
// One box of the colour bar from (x1, y1) to (x2, y2) in map units, labelled
// "<n> m" when the layer's name reads as an integer; the label stands beyond
// x2, on the side away from x1.
void writePSColorBarEntry(QPainter* p, PostScriptStream* ps, const char* name, float x1, float x2, float y1, float y2,
                          float fontSize, int colour);

// The dots of all valid stations (drawAll set) and the marks and labels of
// the picked stations, then the section outline in the SECTION mode;
// station is a work record overwritten with each header read.
void writePSStationPositions(QPainter* p, PostScriptStream* ps, const MapDrawContext& context, RCollection& collection,
                             PickedStations& picked, RStation& station, int drawAll);
// A picked station's label (mode 1 station, 2 cruise and station) at label
// origin lorg next to its position.
void writePSStationLabel(QPainter* p, PostScriptStream* ps, const MapDrawContext& context, const RStation& station,
                         int mode, float size, int lorg);

// The outline of the section band and a star at the section's start; only
// for a section that is set up (sectionReady).
void writePSSectionOutline(QPainter* p, PostScriptStream* ps, const ViewModel& model, bool sectionReady);

}  // namespace qel
