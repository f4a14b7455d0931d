#pragma once
// A canvas of 600 x 440 pixels on a 30 x 22 cm page (20 pixels per cm)
// with one SCATTER window and a station map of the whole globe in the plain
// projection, the built-in palette, the drawing layer's default fonts, and an
// empty graphics-object table whose new objects take their default sizes and
// places from their window, as the views have them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "bromlet/fonts.h"
#include "bromlet/projection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/objects/object_window.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "tests/support/test_paths.h"

namespace qel::test {

class ObjectsTest : public ::testing::Test {
 protected:
  ObjectsTest() : image(600, 440, QImage::Format_RGB32) {
    resetGObjectTable();
    resetViewModel();
    gobjectTable().setReferenceOf([](int parentWin, int coordsWin) {
      return gobjectReference(viewModel(), kViewScatter, parentWin, coordsWin);
    });
    InitCGS(&mCGS, &currentColor);
    bromlet::SetDfltFont(&mFS);
    LoadPaletteFile("no palette here");
    setCanvasExtent(600, 440, 30.0f, 22.0f);
    ViewModel& v = viewModel();
    v.windowCounts[kViewScatter] = 1;
    WindowSettings& w = v.window(kViewScatter, 1);
    w = WindowSettings{};
    w.xMin = 0.0f;
    w.xMax = 10.0f;
    w.yMin = 0.0f;
    w.yMax = 100.0f;
    w.xLengthCm = 10.0f;
    w.xOffsetCm = 2.0f;
    w.yLengthCm = 8.0f;
    w.yOffsetCm = 2.0f;
    useMap(-180.0f, 180.0f);
    // A pattern under the objects, so that erasing shows every pixel.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
  }
  ~ObjectsTest() override {
    resetGObjectTable();
    gobjectTable().setReferenceOf(nullptr);
  }

  // The map of a longitude range over 20 x 10 cm from (5, 11) cm.
  void useMap(float lonMin, float lonMax) {
    MapSettings& m = viewModel().map;
    m.lonMin = m.projXMin = lonMin;
    m.lonMax = m.projXMax = lonMax;
    m.latMin = m.projYMin = -90.0f;
    m.latMax = m.projYMax = 90.0f;
    m.xLengthCm = 20.0f;
    m.xOffsetCm = 5.0f;
    m.yLengthCm = 10.0f;
    m.yOffsetCm = 11.0f;
    bromlet::proj = bromlet::MapProjection{};
    bromlet::proj.centreLon = 0.5 * (lonMin + lonMax);
  }

  GObjectScene scene(int printing = 0) const {
    return GObjectScene{viewModel(), kViewScatter, printing, [](const std::string&) { return std::string("none"); },
                        0.0f, 0.0f};
  }

  GObject& create(int type, int window, int order, int n = 1) {
    return *gobjectTable().create(type, 0, window, window, static_cast<int16_t>(order), 0, n);
  }

  std::string written(const std::function<void(PostScriptStream*)>& write) {
    const std::string path = dir.file("out.ps");
    {
      PostScriptStream ps(path);
      write(&ps);
      EXPECT_TRUE(ps.close());
    }
    return readFile(path);
  }

  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
  }

  TempDir dir;
  QImage image;
};

}  // namespace qel::test
