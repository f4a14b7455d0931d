// Walking the pieces of a gazetteer feature; each piece is drawn by the
// back end linked into the program (GazetteerDrawFeaturePiece).
#include "bromlet/gazetteer.h"

#include <cstddef>

namespace bromlet {

int GazetteerDrawFeature(RasterSurface* hdc, int feature, Gazetteer* gz, float lonMin, float lonMax, float latMin,
                         float latMax, int scrolled) {
  if (!gz || feature < 0 || feature >= gz->featureCount) return 0;
  // pieces[entry] holds the piece count and the point counts follow it, hence entry + 1 + k below.
  const int entry = gz->pieceEntry[feature];
  const int count = gz->pieces[entry];
  int marks = 0;
  std::size_t point = static_cast<std::size_t>(gz->firstPoint[feature]);
  for (int k = 0; k < count; ++k) {
    const int n = gz->pieces[entry + 1 + k];
    const float* lon = gz->lon.data() + point;
    const float* lat = gz->lat.data() + point;
    // marks doubles as the start index: if the first call records 3 markers, the next one writes
    // from position 3.
    marks += GazetteerDrawFeaturePiece(hdc, lon, lat, n, marks, 0.0f, lonMin, lonMax, latMin, latMax, scrolled,
                                       gz->markerPixels);
    // A domain reaching west of 0 needs the second pass: a point at 350 appears at -10.
    if (lonMin < 0.0f) {
      marks += GazetteerDrawFeaturePiece(hdc, lon, lat, n, marks, 360.0f, lonMin, lonMax, latMin, latMax, scrolled,
                                         gz->markerPixels);
    }
    // Pieces store only lengths, so the start of the next one comes from adding up those before
    // it.
    point += static_cast<std::size_t>(n);
  }
  return marks;
}

}  // namespace bromlet
