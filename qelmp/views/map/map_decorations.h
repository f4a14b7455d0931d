#pragma once
// What the station map and the map-type windows carry besides their data:
// the white margin around a projected map, the layer files of the layer
// sets, the colour bar of the filled layers, the station positions with the
// picked stations and their labels, and the outline of the section band.
// All draw on the canvas painter in the user system the caller set up.
#include <string>

class QPainter;

namespace qel {

class RCollection;
class RStation;
struct ViewModel;

// Where the map's files are and what the decorations read of the view.
struct MapDrawContext {
  ViewModel& model;
  int viewMode = 0;
  std::string coastDataDir;  // folder of the coastline data sets, ending in '/'
  std::string palettePath;   // the map's palette file
  const bool* abortFlag = nullptr;
  // A layer file of a set folder ("" the data set's own folder).
  std::string layerFilePath(const std::string& folder, const std::string& name) const;
};

// Paints white the margin between the projected outline of the domain and
// the viewport (widened by a thick line); nothing for the default projection.
void fillWindowBackground(QPainter* p, float lonMin, float lonMax, float latMin, float latMax, float xMin, float xMax,
                          float xLength, float xOffset, float yMin, float yMax, float yLength, float yOffset);

// The layer files of one layer set (0..6) in window N's current placement.
void drawMapOverlays(QPainter* p, const MapDrawContext& context, int window, int set, int colourRamp);

// The colour bar of the filled bathymetry and topography layers right of the map.
void drawMapColorBar(QPainter* p, const MapDrawContext& context);
// One box of the colour bar from (x1, y1) to (x2, y2) in map units, labelled
// "<n> m" when the layer's name reads as an integer.
void drawColorBarEntry(QPainter* p, const char* name, float x1, float x2, float y1, float y2, float fontSize,
                       int colour);

// The dots of all valid stations (MAP, SCATTER and SURFACE modes, drawAll
// set) and the marks and labels of the picked stations; station is a work
// record overwritten with each header read.
void drawStationPositions(QPainter* p, const MapDrawContext& context, RCollection& collection, RStation& station,
                          int drawAll);
// A picked station's label (mode 1 station, 2 cruise and station) at label
// origin lorg next to its position.
void drawStationLabel(QPainter* p, const MapDrawContext& context, const RStation& station, int mode, float size,
                      int lorg);

// The outline of the section band and a star at the section's start; only
// for a section that is set up.
void drawSectionOutline(QPainter* p, const ViewModel& model, const RCollection& collection);

}  // namespace qel
