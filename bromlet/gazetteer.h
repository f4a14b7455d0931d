#pragma once
// Gazetteers (.gzt): named geographic features, each with a type and one or
// more pieces of longitude/latitude points, marked on the current map.
//
// File: text lines. Line 1 is "% GZT01", alone or followed by ":" and a
// title; header lines follow up to the column header, the first line that
// contains "Feature;"; the line after it is skipped too. Then come the
// feature lines, as many as the file has lines less 10 (so a well-formed
// file has its column header on line 9 and its first feature on line 11):
//   name;type;p1;lon;lat;...;p2;lon;lat;...
// fields separated by ";", each piece a point count ("%d") and that many
// longitude, latitude pairs ("%g", degrees east and north; longitudes in
// 0..360, as in map layers). A feature line is at most kGazetteerLineBytes
// long, with at most kGazetteerMaxFields fields, kGazetteerMaxPieces pieces
// and 32767 points a piece.
#include <cstdint>
#include <vector>

namespace bromlet {

class RasterSurface;

inline constexpr int kGazetteerLineBytes = 400000;
inline constexpr int kGazetteerMaxFields = 1500;
inline constexpr int kGazetteerMaxPieces = 100;
// Marker positions one feature can record (the first half of the point
// work buffer Vip).
inline constexpr int kGazetteerFeatureMarks = 750;

struct Gazetteer {
  char path[256] = {};        // file loaded from; empty when nothing is loaded
  char nameFilter[81] = {};   // caller: a feature's (lower-case) name must contain it; empty: any
  char typeFilter[81] = {};   // caller: likewise its type; empty or "<any>": any
  std::vector<char> names;    // every feature name, NUL-terminated, lower case
  std::vector<char> types;    // every feature type, likewise
  int32_t markerPixels = 0;   // side of a marker square in pixels (GazetteerMarkFeatures)
  int32_t markerPixels2 = 0;  // the same, for the host
  int32_t colour = 0;         // caller: colour index of markers and lines
  int32_t featureCount = 0;
  int32_t markCount = 0;              // markers recorded by the last GazetteerMarkFeatures
  std::vector<int32_t> markFeature;   // per marker: its feature
  std::vector<uint8_t> selected;      // per feature: 1 when it passed both filters
  std::vector<uint16_t> markX, markY;  // per marker: its centre in back-buffer pixels
  std::vector<int16_t> pieces;  // per feature from its pieceEntry: piece count, then each piece's points
  std::vector<int32_t> nameOffset, typeOffset;  // per feature: start in names / types
  std::vector<int32_t> firstPoint;              // per feature: first point in lon / lat
  std::vector<int32_t> pieceEntry;              // per feature: its entry in pieces
  std::vector<float> lon, lat;                  // every point, feature after feature
  float markerSize = 0;  // caller: marker size in millimetres (tenths of the page unit)
};

// Name and type of feature f of a loaded gazetteer.
inline const char* gazetteerName(const Gazetteer& gz, int f) { return gz.names.data() + gz.nameOffset[f]; }
inline const char* gazetteerType(const Gazetteer& gz, int f) { return gz.types.data() + gz.typeOffset[f]; }

// --- Computations (core) ---------------------------------------------------

// Loads the file into gz (releasing what it held first), selecting the
// features that pass its filters; the number of features read. 0, with gz
// empty, when the file cannot be read, lacks the magic line or the column
// header, holds no feature, or breaks a limit of a feature line.
int GazetteerLoad(const char* path, Gazetteer* gz);
// Releases the arrays; the filters, colour and marker size stay.
void GazetteerFree(Gazetteer* gz);

// --- Back end ----------------------------------------------------------------

// Draws every piece of one feature inside the domain (a second time moved
// one turn west when lonMin < 0) as GazetteerDrawFeaturePiece does; the
// number of marker positions written to the point work buffer Vip (at most
// kGazetteerFeatureMarks). scrolled: positions relative to the scrolled window.
int GazetteerDrawFeature(RasterSurface* hdc, int feature, Gazetteer* gz, float lonMin, float lonMax, float latMin,
                         float latMax, int scrolled);

// Draws the selected features on the current map inside the domain and
// records their marker positions in gz; the number recorded.
int GazetteerMarkFeatures(RasterSurface* hdc, Gazetteer* gz, float lonMin, float lonMax, float latMin,
                          float latMax);
// One piece of n points moved by -shift: the runs inside the domain as
// lines (cut at its border), a filled square of markerPixels at each point
// inside, whose centre goes to Vip at markStart + k while there is room;
// the number of markers recorded.
int GazetteerDrawFeaturePiece(RasterSurface* hdc, const float* lon, const float* lat, int n, int markStart,
                              float shift, float lonMin, float lonMax, float latMin, float latMax, int scrolled,
                              int markerPixels);

}  // namespace bromlet
