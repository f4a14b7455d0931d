#pragma once
// The real main window on a small temperature-salinity collection for the
// tests of the data windows: the stations, where their samples land on the
// canvas, colours of the palette near a pixel, and the user system a
// window writes into PostScript.
#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "bromlet/seawater.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"
#include "tests/qelmp/mainwin/window/scatter_windows.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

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
    window->session().paths.coastDir = sourceDir() + "/data/coast/";
  }
  void open(const std::string& name, const std::vector<ProfileSpec>& stations) {
    makeProfileCollection(temp, root.file(name), stations);
    ASSERT_EQ(window->session().collection.openFile(root.file(name + ".var")), 0);
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  const QImage& canvas() const { return *window->canvas()->pixmap; }
  // The collection name of tsStations() open in the SCATTER mode, window 1
  // (tsWindow) narrowed to salinities 34.9..35.0 and drawn, the pointer in it.
  WindowSettings& narrowedWindowUnderPointer(const std::string& name) {
    open(name, tsStations());
    dispatch(cmd::ScatterMode);
    WindowSettings& w = tsWindow();
    w.xMin = 34.9f;
    w.xMax = 35.0f;
    window->views().replot(0);
    window->hitTestCanvas((w.pixelBox[0] + w.pixelBox[2]) / 2, (w.pixelBox[1] + w.pixelBox[3]) / 2);
    return w;
  }
  // Window 1 of the SCATTER mode as a temperature-salinity plot with dots.
  WindowSettings& tsWindow() {
    WindowSettings& w = temperatureSalinityWindow(1);
    w.dotColor = 4;
    w.dotSize = 1.2f;
    w.redraw = 1;
    return w;
  }
};

}  // namespace qel::test
