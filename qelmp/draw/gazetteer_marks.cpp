/*
 * Draws gazetteer features on the screen alone, handing the library a canvas device without a
 * PostScript stream.
 */
#include "qelmp/draw/gazetteer_marks.h"

#include "bromlet/drawing/gazetteer_marks.h"
#include "qelmp/draw/canvas_device.h"

namespace qel {

void GazetteerDrawFeature(QPainter* p, const bromlet::Gazetteer& gz, int feature, float lonMin, float lonMax,
                          float latMin, float latMax) {
  const auto dev = canvasDevice(p, nullptr);
  bromlet::drawing::GazetteerDrawFeature(*dev, gz, feature, {lonMin, lonMax, latMin, latMax}, {}, false);
}

int GazetteerMarkFeatures(QPainter* p, bromlet::Gazetteer* gz, float lonMin, float lonMax, float latMin,
                          float latMax) {
  // Without a gazetteer there are no marks to count, and the check must precede the dereference
  // below.
  if (!gz) return 0;
  const auto dev = canvasDevice(p, nullptr);
  return bromlet::drawing::GazetteerMarkFeatures(*dev, *gz, {lonMin, lonMax, latMin, latMax});
}

}  // namespace qel
