// Map layer files on the raster back end and in PostScript: the library's
// entry points, drawn over the raster device from the file's reader.
#include <algorithm>
#include <string>

#include "bromlet/draw/raster_device.h"
#include "bromlet/drawing/map_layer.h"
#include "bromlet/map_frame.h"
#include "bromlet/map_layers.h"

namespace bromlet {

namespace {

// The records as the reader converts them, one at a time.
class ReadRecords final : public drawing::LayerRecords {
 public:
  explicit ReadRecords(MapLayerReader& reader) : reader_(reader) {}
  // The record handed out only points into record_, so its points last until the next call reads
  // over them. When the reader has no more, the caller's record is left as it was.
  bool next(drawing::LayerRecord& record) override {
    if (!reader_.next(record_)) return false;
    record = {record_.points.data(), record_.n, record_.m};
    return true;
  }

 private:
  MapLayerReader& reader_;
  MapLayerRecord record_;
};

drawing::LayerPass layerPass(float lonMin, float lonMax, float latMin, float latMax, const MapWindow& w, int fill,
                             int outline) {
  // The three containers start empty, so nothing carries over from an earlier pass.
  return {.lonMin = lonMin, .lonMax = lonMax, .latMin = latMin, .latMax = latMax, .window = w, .fill = fill,
          .outline = outline, .xs = {}, .ys = {}, .placed = {}};
}

}  // namespace

void DrawWorldPass(RasterSurface* hdc, PostScriptFile* ps, float lonMin, float lonMax, float xMin, float xMax,
                   float latMin, float latMax, float yMin, float yMax, int fill, int outline, float shift,
                   const float* points, int n, int m) {
  if ((!hdc && !ps) || !points || n < 1) return;
  const auto dev = drawing::rasterDevice(hdc, ps);
  // The caller gives no lengths or offsets here, so the window gets length 1 and offset 0 on both
  // axes.
  drawing::LayerPass pass =
      layerPass(lonMin, lonMax, latMin, latMax, {xMin, xMax, 1, 0, yMin, yMax, 1, 0}, fill, outline);
  // beginLayer asks the surface for its palette, so with PostScript alone it has to be skipped,
  // and endLayer with it.
  if (hdc) dev->beginLayer();
  // Points beyond kMapRecordMaxPoints are dropped.
  drawing::DrawWorldPass(*dev, pass, shift, {points, std::min(n, kMapRecordMaxPoints), m});
  if (hdc) dev->endLayer();
}

void DrawWorld(RasterSurface* hdc, PostScriptFile* ps, const char* path, float lonMin, float lonMax, float latMin,
               float latMax, float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax,
               float yLength, float yOffset, int fill, int outline) {
  if (!path) return;
  MapLayerReader reader{std::string(path)};
  if (!reader.good()) return;
  const auto dev = drawing::rasterDevice(hdc, ps);
  // records refers to the reader without owning it; declared after it, it is destroyed first.
  ReadRecords records(reader);
  drawing::LayerPass pass = layerPass(lonMin, lonMax, latMin, latMax,
                                      {xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset}, fill, outline);
  drawing::DrawWorld(*dev, records, path, pass);
}

}  // namespace bromlet
