#pragma once
// The real main window on a small temperature-salinity collection for the
// tests of the data windows: the stations, where their samples land on the
// canvas, colours of the palette near a pixel, and the user system a
// window writes into PostScript.
#include <QImage>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "bromlet/seawater.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/view_model.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"

namespace qel::test {

// Four stations whose temperature-salinity pairs spread over the window.
inline std::vector<ProfileSpec> tsStations() {
  std::vector<ProfileSpec> stations;
  for (int n = 0; n < 4; ++n) {
    ProfileSpec s;
    s.lon = 200.0f + 5.0f * n;
    s.lat = -40.0f + 10.0f * n;
    s.depth = {10.0f, 100.0f, 300.0f, 600.0f, 1000.0f};
    for (int i = 0; i < 5; ++i) {
      s.temperature.push_back(18.0f - 3.1f * i - 0.7f * n);
      s.salinity.push_back(34.3f + 0.27f * i + 0.11f * n);
    }
    stations.push_back(s);
  }
  return stations;
}

inline QRgb paletteColour(int index) { return qRgb(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]); }

// Whether a pixel within reach of p has the colour (each component within
// tolerance: PostScript colours are the table's bytes over 256).
inline bool colourNear(const QImage& image, QPoint p, QRgb colour, int reach = 1, int tolerance = 0) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const QPoint q(p.x() + dx, p.y() + dy);
      if (!image.rect().contains(q)) continue;
      const QRgb c = image.pixel(q);
      if (std::abs(qRed(c) - qRed(colour)) <= tolerance && std::abs(qGreen(c) - qGreen(colour)) <= tolerance &&
          std::abs(qBlue(c) - qBlue(colour)) <= tolerance)
        return true;
    }
  return false;
}

// The pixel a value pair maps to in a drawn window.
inline QPoint windowPixel(const WindowSettings& w, float x, float y) {
  return {static_cast<int>((x - w.xMin) * w.xPixPerUser + static_cast<float>(w.pixelBox[0])),
          static_cast<int>((y - w.yMin) * w.yPixPerUser + static_cast<float>(w.pixelBox[3]))};
}

// Temperature at which water of salinity s has the potential density
// anomaly sigma at the surface, by bisection.
inline float temperatureOfSigma(float sigma, float s) {
  float lo = -2.0f, hi = 30.0f;
  for (int i = 0; i < 60; ++i) {
    const float mid = 0.5f * (lo + hi);
    (bromlet::sigma(0.0f, mid, s) > sigma ? lo : hi) = mid;
  }
  return 0.5f * (lo + hi);
}

class DataWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->paths.coastDir = sourceDir() + "/data/coast/";
  }
  void open(const std::string& name, const std::vector<ProfileSpec>& stations) {
    makeProfileCollection(temp, root.file(name), stations);
    ASSERT_EQ(window->collection.openFile(root.file(name + ".var")), 0);
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  const QImage& canvas() const { return *window->canvas->pixmap; }
  // Window 1 of the SCATTER mode as a temperature-salinity plot with dots.
  WindowSettings& tsWindow() {
    WindowSettings& w = viewModel().window(kViewScatter, 1);
    w.xVar = 3;
    w.yVar = 2;
    w.zVar = 0;
    w.xMin = 34.0f;
    w.xMax = 36.0f;
    w.yMin = 0.0f;
    w.yMax = 20.0f;
    w.dotColor = 4;
    w.dotSize = 1.2f;
    w.redraw = 1;
    return w;
  }
};

// The numbers of a PostScript user system line "... UsrSys" of window n.
inline std::vector<float> userSystemOfWindow(const std::string& document, int n) {
  const std::string begin = "%%PS-WINDOW: QEL4.0_Window_" + std::to_string(n) + " begin";
  const size_t at = document.find(begin);
  const size_t end = document.find("UsrSys", at);
  if (at == std::string::npos || end == std::string::npos) return {};
  const size_t start = document.rfind('\n', end);
  std::istringstream line(document.substr(start + 1, end - start - 1));
  std::vector<float> values;
  for (float v; line >> v;) values.push_back(v);
  return values;
}

}  // namespace qel::test
