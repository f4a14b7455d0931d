#pragma once
// Map layer files (.cdt): coastlines, depth contours, topography and other
// overlays of the map, drawn in the current projection (projection.h).
//
// A layer file is a sequence of records without a file header, each:
//   n       int32   points of the record (0: a record without points)
//   m       int32   leading points that form the record's outline line
//   points  n pairs of float32: longitude (east, 0..360), latitude (degrees)
// written little-endian; a file written big-endian reads the same (a record
// whose n is out of range in one byte order is read in the other). A record
// whose first and last points coincide is a closed polygon that may be
// filled; its first m points may be drawn as a line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel::platform {
class MappedFile;
}

namespace bromlet {

class RasterSurface;
class PostScriptFile;

// Points of one record at most (the point work buffer and DrawPoly's limit).
inline constexpr int kMapRecordMaxPoints = 1500;
// Size of a record's header in bytes.
inline constexpr int kMapRecordHeaderBytes = 8;

// One record of a layer file.
struct MapLayerRecord {
  int32_t n = 0;  // points
  int32_t m = 0;  // outline points, 0..n
  std::vector<float> points;  // n pairs: lon, lat
  bool bigEndian = false;     // the byte order the record was read in
};

// One record as the file stores it: its n point pairs are the 8 n bytes at
// pointBytes, in the record's byte order, valid while the reader lives.
struct MapLayerRecordView {
  int32_t n = 0;
  int32_t m = 0;
  const unsigned char* pointBytes = nullptr;
  bool bigEndian = false;
};

// Reads a layer file record by record. A record whose n is negative in
// both byte orders has no points. Reading stops for good at the end of the
// file and at the first record that fits neither byte order (n above 1500)
// or whose points are cut short; malformed() tells the latter apart. m is
// brought into 0..n. The file is mapped, not read into buffers: a reader
// that keeps the points where they lie copies nothing.
class MapLayerReader {
 public:
  explicit MapLayerReader(const std::string& path);
  // Over a file mapped already (kept alive by the caller for the views).
  explicit MapLayerReader(std::shared_ptr<const qel::platform::MappedFile> file);
  ~MapLayerReader();
  MapLayerReader(const MapLayerReader&) = delete;
  MapLayerReader& operator=(const MapLayerReader&) = delete;

  bool good() const;
  // The next record with its points converted; false when there is none.
  bool next(MapLayerRecord& record);
  // The next record with its points left in the mapped file.
  bool next(MapLayerRecordView& record);
  bool malformed() const { return malformed_; }

 private:
  bool stop(bool malformed);

  std::shared_ptr<const qel::platform::MappedFile> file_;
  size_t at_ = 0;  // where the next record begins
  bool ended_ = false;
  bool malformed_ = false;
};

// --- Computations (core) ---------------------------------------------------

// Which records a pass draws, and the pass's points. The longitudes of the
// record are moved by -shift into x (y the latitudes); fill is kept only
// for a closed record. The record is drawn when one of its points lies in
// the domain (on an oblique orthographic map: in the latitude range and on
// the visible side, points east of the visible side moved onto its edge),
// or, for a filled record on any map but the oblique orthographic one, when
// it encloses the domain's reference corner.
struct MapRecordPass {
  std::vector<float> x, y;
  bool fill = false;
  bool draw = false;
};
MapRecordPass mapRecordPass(float lonMin, float lonMax, float latMin, float latMax, int fill, float shift,
                            const float* points, int n);

// --- Back end ----------------------------------------------------------------

// Draws every record of a layer file over the domain (a second time moved
// one turn west when lonMin < 0): closed records filled (fill), their first
// m points as lines (outline), in the current colour, line style and width.
// A file that cannot be opened draws and writes nothing.
void DrawWorld(RasterSurface* hdc, PostScriptFile* ps, const char* path, float lonMin, float lonMax, float latMin,
               float latMax, float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax,
               float yLength, float yOffset, int fill, int outline);
// One record of n points (lon, lat pairs) with m outline points, moved by
// -shift; PostScript on the 0..5000 grid of xMin..xMax, yMin..yMax.
void DrawWorldPass(RasterSurface* hdc, PostScriptFile* ps, float lonMin, float lonMax, float xMin, float xMax,
                   float latMin, float latMax, float yMin, float yMax, int fill, int outline, float shift,
                   const float* points, int n, int m);

}  // namespace bromlet
