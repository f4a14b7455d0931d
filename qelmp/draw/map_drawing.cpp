/*
 * Draws map layers and frame bars through the library's routines. For a layer, DrawWorld fetches
 * the cached records, wraps them in a reader that hands them out one by one, and passes that
 * reader on with the map window.
 */
#include "qelmp/draw/map_drawing.h"

#include <memory>

#include "bromlet/drawing/map_frame_bars.h"
#include "bromlet/drawing/map_layer.h"
#include "qelmp/draw/canvas_device.h"
#include "qelmp/draw/map_layer_file.h"

namespace qel {

namespace {

// The records kept from the file's last reading.
class KeptRecords final : public bromlet::drawing::LayerRecords {
 public:
  // Holds only a reference, so the layer must outlive this reader.
  explicit KeptRecords(const MapLayerRecords& layer) : layer_(layer) {}
  // Points and box are lent from the layer, not copied. The position only moves forward, so
  // another pass needs a new reader.
  bool next(bromlet::drawing::LayerRecord& record) override {
    if (at_ == layer_.records.size()) return false;
    const MapLayerRecords::Record& r = layer_.records[at_++];
    record = {layer_.points(r), r.n, r.m, &r.box};
    return true;
  }

 private:
  const MapLayerRecords& layer_;
  size_t at_ = 0;
};

}  // namespace

void DrawWorld(QPainter* p, PostScriptStream* ps, const char* file, float lonMin, float lonMax, float latMin,
               float latMax, float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax,
               float yLength, float yOffset, int fill, int outline) {
  // This shared pointer keeps the records alive until drawing ends, even if the cache lets go of
  // them meanwhile. A null file name or a failed reading leaves before a device is made.
  const std::shared_ptr<const MapLayerRecords> layer = file ? mapLayerRecords(file) : nullptr;
  if (!layer) return;
  const auto dev = canvasDevice(p, ps);
  KeptRecords records(*layer);
  bromlet::drawing::LayerPass pass{.lonMin = lonMin,
                                   .lonMax = lonMax,
                                   .latMin = latMin,
                                   .latMax = latMax,
                                   .window = {xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset},
                                   .fill = fill,
                                   .outline = outline,
                                   .xs = {},
                                   .ys = {},
                                   .placed = {}};
  bromlet::drawing::DrawWorld(*dev, records, file, pass);
}

void DrawXMapFrame(QPainter* p, PostScriptStream*, float start, float step) {
  // The device gets no stream even when the caller has one, so the bars cannot reach the
  // PostScript output; without a painter nothing is left to do.
  if (p) bromlet::drawing::DrawXMapFrame(*canvasDevice(p, nullptr), start, step);
}

void DrawYMapFrame(QPainter* p, PostScriptStream*, float start, float step) {
  if (p) bromlet::drawing::DrawYMapFrame(*canvasDevice(p, nullptr), start, step);
}

}  // namespace qel
