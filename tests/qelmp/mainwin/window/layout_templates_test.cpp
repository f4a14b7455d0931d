// The public P16C section under the default layout template of each view
// mode with data windows: every window shows data where the samples are.
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/colormap.h"
#include "bromlet/projection.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/profile_style.h"
#include "qelmp/views/windows/station_picker.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/line_pixels.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

bool insideRange(float v, float a, float b) { return v >= std::min(a, b) && v <= std::max(a, b); }

class LayoutTemplateTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->session().paths.coastDir = sourceDir() + "/data/coast/";
  }
  bool openP16C() {
    const std::string path = sharedDataFile("whp-bottle/p16c_31WTTUNES_3_example_hy1.csv");
    if (path.empty()) return false;
    importP16CCollection(temp, root.file("p16c"), path, prompter);
    return window->session().collection.openFile(root.file("p16c.var")) == 0;
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  const QImage& canvas() const { return *window->canvas()->pixmap; }
  // Samples of window w's variables that lie inside its ranges and whose
  // pixel shows the colour the window gives them; counted over the stations
  // of the valid list (all when picked is false) or of the picked list.
  struct Tally {
    int inside = 0, shown = 0;
  };
  template <typename ColourOf>
  Tally tallySamples(const WindowSettings& w, bool picked, ColourOf colourOf) {
    RCollection& c = window->session().collection;
    RStation st;
    Tally t;
    const int n = picked ? c.currentStation().picked().count() : c.selection.validCount;
    for (int k = 1; k <= n; ++k) {
      int number = 0;
      if (picked) {
        SelListEntry e;
        if (c.currentStation().picked().read(k, e)) number = e.station;
      } else {
        StationListEntry e;
        if (c.readValidStation(k, e)) number = e.station;
      }
      if (c.readStation(number, &st, 1) != 0) continue;
      for (int s = 0; s < st.count[1]; ++s) {
        const float x = st.getValue(std::abs(w.xVar), s, kMiss), y = st.getValue(std::abs(w.yVar), s, kMiss);
        if (x == kMiss || y == kMiss || !insideRange(x, w.xMin, w.xMax) || !insideRange(y, w.yMin, w.yMax)) continue;
        ++t.inside;
        t.shown += lineColourNear(canvas(), windowPixel(w, x, y), colourOf(k, st, s), 2) ? 1 : 0;
      }
    }
    return t;
  }
};

TEST_F(LayoutTemplateTest, ScatterTemplateShowsTheSamplesInEveryWindow) {
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  dispatch(cmd::TemplateScatter6);  // SCATTER 6 Win
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewScatter);
  const ViewModel& model = viewModel();
  ASSERT_EQ(model.windowCounts[kViewScatter], 6);
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    const WindowSettings& w = model.window(kViewScatter, n);
    ASSERT_EQ(w.painted, 1);
    const Tally t = tallySamples(w, false, [&](int, const RStation&, int) { return paletteColour(w.dotColor); });
    EXPECT_GT(t.inside, 100);
    EXPECT_GE(t.shown, t.inside * 95 / 100) << t.shown << " of " << t.inside;
  }
}

TEST_F(LayoutTemplateTest, StationTemplateShowsTheProfilesOfThePickedStationsInEveryWindow) {
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  dispatch(cmd::TemplateStation6);  // STATION 6 Win
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewStation);
  RCollection& c = window->session().collection;
  for (int k : {3, 30, 60}) {
    c.currentStation().select(c, k, 0);
    window->views().picker().addCurrentStationToSelList(0, 0);
  }
  window->views().replot(0);
  const ViewModel& model = viewModel();
  for (int n = 1; n <= model.windowCounts[kViewStation]; ++n) {
    SCOPED_TRACE(n);
    const WindowSettings& w = model.window(kViewStation, n);
    if (!w.valid) continue;
    ASSERT_EQ(w.painted, 1);
    const Tally t =
        tallySamples(w, true, [](int k, const RStation&, int) { return paletteColour(kProfileColors[(k - 1) % 16]); });
    EXPECT_GT(t.inside, 10);
    // Where the profiles crowd together, the smoothed lines of later
    // stations blend over the symbols of earlier ones.
    EXPECT_GE(t.shown, t.inside * 85 / 100) << t.shown << " of " << t.inside;
  }
}

// SECTION 6 Win before any section is defined: the windows wait for one,
// and the interactive user is told how to define it.
TEST_F(LayoutTemplateTest, SectionTemplateWithoutASectionSaysHowToDefineOne) {
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  dispatch(cmd::TemplateSection6);  // SECTION 6 Win
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewSection);
  ASSERT_FALSE(prompter.prompts().empty());
  EXPECT_EQ(prompter.prompts().back().caption, "Plotting section ...");
  EXPECT_EQ(prompter.prompts().back().text.rfind("No section defined yet!", 0), 0u);
  for (int n = 1; n <= viewModel().windowCounts[kViewSection]; ++n)
    EXPECT_EQ(viewModel().window(kViewSection, n).painted, 0) << n;
}

// SURFACE 4 Win: map-type windows of the first samples of variables, one
// coloured mark per station in the colour of its value.
TEST_F(LayoutTemplateTest, SurfaceTemplateShowsOneColouredMarkPerStationInEveryWindow) {
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  // The stations' extent as the domain, so that their marks stand apart.
  RCollection& c = window->session().collection;
  float lonMin = 360, lonMax = -360, latMin = 90, latMax = -90;
  for (int k = 1; k <= c.selection.validCount; ++k) {
    StationListEntry e;
    ASSERT_TRUE(c.readValidStation(k, e));
    lonMin = std::min(lonMin, e.lon);
    lonMax = std::max(lonMax, e.lon);
    latMin = std::min(latMin, e.lat);
    latMax = std::max(latMax, e.lat);
  }
  ASSERT_EQ(clampMapDomain(viewModel(), c, lonMin - 10, latMin - 2, lonMax + 10, latMax + 2), 1);
  dispatch(cmd::TemplateSurface4);  // SURFACE 4 Win
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewSurface);
  ASSERT_TRUE(viewModel().isoSurfaces.valid);
  const ViewModel& model = viewModel();
  ASSERT_EQ(model.windowCounts[kViewSurface], 4);
  // Marks of one pixel, so that neighbouring stations do not cover each other.
  for (int n = 1; n <= 4; ++n) {
    viewModel().window(kViewSurface, n).symbolSize = 0.3f;
    viewModel().window(kViewSurface, n).redraw = 1;
  }
  window->views().replot(0);
  const size_t count = static_cast<size_t>(c.selection.validCount);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const WindowSettings& w = model.window(kViewSurface, n);
    ASSERT_EQ(w.painted, 1);
    setupWindowProjection(viewModel(), c, kViewSurface, n, false);
    bromlet::CMapInitialize(w.zMin, w.zMax, w.colorStretchLow, w.colorStretchHigh);
    std::vector<std::pair<QPoint, QRgb>> marks;
    for (size_t i = 0; i < count; ++i) {
      float x = viewModel().isoSurfaces.values[i], y = viewModel().isoSurfaces.values[count + i];
      const float z = viewModel().isoSurfaces.values[static_cast<size_t>(std::abs(w.zVar)) * count + i];
      if (z == kMiss) continue;
      bromlet::Project(&x, &y);
      marks.emplace_back(windowPixel(w, x, y), paletteColour(bromlet::CMapCalColor(z)));
    }
    // A mark drawn over by a later one on its pixel is not looked at.
    int marked = 0, shown = 0;
    for (size_t i = 0; i < marks.size(); ++i) {
      bool covered = false;
      for (size_t j = i + 1; j < marks.size() && !covered; ++j) covered = marks[j].first == marks[i].first;
      if (covered) continue;
      ++marked;
      shown += colourNear(canvas(), marks[i].first, marks[i].second, 1) ? 1 : 0;
    }
    EXPECT_GT(marked, 30);
    // The coastline and the frame are drawn over the data.
    EXPECT_GE(shown, marked * 95 / 100) << shown << " of " << marked;
  }
}

}  // namespace
}  // namespace qel::test
