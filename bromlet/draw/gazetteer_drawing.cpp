// Gazetteer features on the raster back end: the library's entry points of
// the gazetteer drawing routines over the raster device.
#include <string>

#include "bromlet/draw/raster_device.h"
#include "bromlet/drawing/device.h"
#include "bromlet/drawing/gazetteer_marks.h"
#include "bromlet/gazetteer.h"
#include "bromlet/host_window.h"
#include "bromlet/lifecycle.h"
#include "bromlet/interactive.h"

namespace bromlet {

namespace {

constexpr size_t kSavedStatusChars = 200;

// The drawing window's scroll position when positions are relative to it.
drawing::Pixel scrollOffset(int scrolled) {
  return scrolled ? drawing::Pixel{iHscrollPos, iVscrollPos} : drawing::Pixel{};
}

}  // namespace

int GazetteerDrawFeaturePiece(RasterSurface* hdc, const float* lon, const float* lat, int n, int markStart,
                              float shift, float lonMin, float lonMax, float latMin, float latMax, int scrolled,
                              int markerPixels) {
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  return drawing::GazetteerDrawFeaturePiece(*dev, lon, lat, n, markStart, shift, {lonMin, lonMax, latMin, latMax},
                                            scrollOffset(scrolled), markerPixels);
}

int GazetteerDrawFeature(RasterSurface* hdc, int feature, Gazetteer* gz, float lonMin, float lonMax, float latMin,
                         float latMax, int scrolled) {
  if (!gz) return 0;
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  return drawing::GazetteerDrawFeature(*dev, *gz, feature, {lonMin, lonMax, latMin, latMax}, scrollOffset(scrolled),
                                       true);
}

// The status bar says what is being drawn meanwhile.
int GazetteerMarkFeatures(RasterSurface* hdc, Gazetteer* gz, float lonMin, float lonMax, float latMin,
                          float latMax) {
  if (!gz) return 0;
  std::string saved = hWndStatusBar ? hWndStatusBar->statusText(0) : std::string(VStatusLine);
  if (saved.size() > kSavedStatusChars) saved.resize(kSavedStatusChars);
  UpdateStatusBar("Drawing gazetteer features ...");
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  const int marks = drawing::GazetteerMarkFeatures(*dev, *gz, {lonMin, lonMax, latMin, latMax});
  UpdateStatusBar(saved.c_str());
  return marks;
}

}  // namespace bromlet
