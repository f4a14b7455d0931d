// The default station map, layer sets and window layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "bromlet/projection.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/default_view.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel {
namespace {

// Applies the default station map to a clean view model and checks the map record, layer sets,
// window layouts and picked stations that result. Each test goes through setDefaults(), which
// passes the shared view model, the fixture's collection and its picked stations to
// setDefaultMap(). A full reset fills everything, while a partial one keeps the map's domain,
// palette and layers. The layout template is checked on its own, from the collection's data source
// alone.
class DefaultViewTest : public ::testing::Test {
 protected:
  DefaultViewTest() {
    resetViewModel();
    host = std::make_unique<HeadlessCollectionHost>(dir.path());
    collection = std::make_unique<RCollection>(*host, host->currentStation());
    // The defaults of the surface windows depend on this count; with six, their Z variables come
    // out as 4, 5, 5, 5.
    writableVariables(*collection).isoVarCount = 6;
  }
  // The view model outlives the fixture, so it is reset on both sides to keep one test's settings
  // out of the next.
  ~DefaultViewTest() override { resetViewModel(); }

  // Full is 1 for a complete reset and 0 for the partial one. The temporary directory is passed as
  // the folder searched for coastline sets, with the closing slash it needs for names to be
  // appended.
  RedrawRequest setDefaults(int full = 1) {
    return setDefaultMap(viewModel(), *collection, picked(), kViewStation, full, dir.path() + "/");
  }
  PickedStations& picked() { return host->currentStation().picked(); }

  qel::test::TempDir dir;
  // The collection is built on the host, so the host is declared first and destroyed after it.
  std::unique_ptr<HeadlessCollectionHost> host;
  std::unique_ptr<RCollection> collection;
};

TEST_F(DefaultViewTest, MapRecordDomainAndPlacements) {
  const RedrawRequest drawn = setDefaults();
  const MapSettings& m = viewModel().map;
  EXPECT_EQ(1, m.valid);
  EXPECT_TRUE(drawn.map);
  EXPECT_EQ(1, m.gridOn);
  EXPECT_FLOAT_EQ(0.7f, m.dotSize);
  EXPECT_EQ(1, m.dotColor);
  EXPECT_EQ(31, m.backgroundColor);
  EXPECT_EQ(10, m.annotationFontSize);
  EXPECT_STREQ("Qel.pal", m.palette);
  EXPECT_FLOAT_EQ(-180.0f, m.fullLonMin);
  EXPECT_FLOAT_EQ(90.0f, m.fullLatMax);
  // One entry per view mode slot, in cm. These are the boxes reserved for the map, not the size of
  // the map drawn in them.
  const float xLength[] = {22, 9, 9, 10, 18}, xOffset[] = {2.2f, 1, 1, 1, 2};
  const float yLength[] = {17, 6.6f, 6.6f, 6.6f, 13.2f}, yOffset[] = {2.7f, 1.5f, 1.5f, 1.5f, 3.0f};
  for (int i = 0; i < kViewModeSlots; ++i) {
    EXPECT_FLOAT_EQ(xLength[i], m.xLengthCmByMode[i]);
    EXPECT_FLOAT_EQ(xOffset[i], m.xOffsetCmByMode[i]);
    EXPECT_FLOAT_EQ(yLength[i], m.yLengthCmByMode[i]);
    EXPECT_FLOAT_EQ(yOffset[i], m.yOffsetCmByMode[i]);
  }
  // The map of the STATION mode was laid out into its box.
  EXPECT_GT(m.xLengthCm, 0.0f);
  // The map may come out narrower than its 9 cm box but not wider; the small margin allows for
  // float rounding.
  EXPECT_LE(m.xLengthCm, 9.0f + 1e-4f);
  EXPECT_LT(m.projXMin, m.projXMax);
}

TEST_F(DefaultViewTest, CoastlineSetFollowsTheHighResolutionWorldFile) {
  setDefaults();
  EXPECT_STREQ("GlobLR/", viewModel().map.coastlineSet);
  std::filesystem::create_directories(dir.path() + "/GlobHR");
  // An empty file is enough, because the choice rests on the file being there and not on its
  // contents. The defaults must be set again, as the set is chosen during that call.
  qel::test::writeFile(dir.path() + "/GlobHR/World.cdt", "");
  setDefaults();
  EXPECT_STREQ("GlobHR/", viewModel().map.coastlineSet);
}

TEST_F(DefaultViewTest, LayerSets) {
  setDefaults();
  const ViewModel& v = viewModel();
  // Only sets 1 and 3 have layers by default, eight and one; their contents are checked below.
  const int counts[kMapLayerSetCount] = {0, 8, 0, 1, 0, 0, 0};
  for (int s = 0; s < kMapLayerSetCount; ++s) EXPECT_EQ(counts[s], v.map.layerCount[s]) << s;
  const char* const names[] = {"Backgrd.cdt", "6000m.cdt", "5000m.cdt", "4000m.cdt",
                               "3000m.cdt",   "2000m.cdt", "1000m.cdt", "500m.cdt"};
  for (int i = 0; i < 8; ++i) {
    const MapLayer& l = v.layerSets.layers[1][i];
    EXPECT_STREQ(names[i], l.fileName);
    EXPECT_EQ(-1, l.lineColor);
    EXPECT_EQ(0, l.lineWidth);
    EXPECT_EQ(-2, l.fillColor);
  }
  const MapLayer& coast = v.layerSets.layers[3][0];
  EXPECT_STREQ("World.cdt", coast.fileName);
  EXPECT_EQ(0, coast.lineColor);
  EXPECT_EQ(-2, coast.fillColor);
  EXPECT_STREQ("Ocean Bathymetry", mapLayerSetNames[1]);
  EXPECT_STREQ("", mapLayerSetFolders[3]);
}

TEST_F(DefaultViewTest, WindowLayoutsOfTheFourModes) {
  setDefaults();
  ViewModel& v = viewModel();
  EXPECT_EQ(6, v.windowCounts[kViewStation]);
  EXPECT_EQ(6, v.windowCounts[kViewScatter]);
  EXPECT_EQ(6, v.windowCounts[kViewSection]);
  EXPECT_EQ(4, v.windowCounts[kViewSurface]);
  // Window n shows variable n + 1 on X, so window 1 starts at variable 2 and window 6 ends at 7.
  for (int n = 1; n <= 6; ++n) {
    const WindowSettings& s = v.window(kViewStation, n);
    EXPECT_EQ(n + 1, s.xVar);
    EXPECT_EQ(-1, s.yVar);
    EXPECT_FLOAT_EQ(2.3f, s.symbolSize);
    EXPECT_EQ(2, s.profileLineWidth);
    EXPECT_EQ(n + 1, v.window(kViewScatter, n).xVar);
    EXPECT_FLOAT_EQ(0.9f, v.window(kViewScatter, n).symbolSize);
  }
  EXPECT_FLOAT_EQ(21.0f, v.window(kViewStation, 6).templateXOffsetCm);
  EXPECT_FLOAT_EQ(3.4f, v.window(kViewScatter, 2).templateYLengthCm);
  EXPECT_EQ(5, v.window(kViewSection, 4).zVar);
  EXPECT_EQ(3, v.window(kViewSection, 6).xVar);
  EXPECT_FLOAT_EQ(5.4f, v.window(kViewSection, 6).templateYLengthCm);
  EXPECT_FLOAT_EQ(1.6f, v.window(kViewSection, 1).symbolSize);
  // Six iso-surface variables: windows 1..4 show 4, 5, 5, 5.
  const int z[] = {4, 5, 5, 5};
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(z[n - 1], v.window(kViewSurface, n).zVar);
  EXPECT_FLOAT_EQ(16.5f, v.window(kViewSurface, 4).templateXOffsetCm);
  // Window 20 lies far beyond the six shown, so this checks that unused slots are filled as well.
  // A window added later can then start from valid settings.
  const WindowSettings& w = v.window(kViewScatter, 20);
  EXPECT_EQ(1, w.redraw);
  EXPECT_EQ(0, w.valid);
  EXPECT_FLOAT_EQ(-1.0e10f, w.zMin);
  EXPECT_FLOAT_EQ(-0.1f, w.colorStretchLow);
  EXPECT_STREQ("Qel.pal", w.palette);
  EXPECT_EQ(8, w.isopycnalColor);
  EXPECT_EQ(1, w.drawColorBar);
  EXPECT_FLOAT_EQ(2.5f, v.griddingOf(kViewSurface, 20).errorLimit);
}

TEST_F(DefaultViewTest, PartialResetKeepsDomainPaletteAndLayers) {
  setDefaults();
  ViewModel& v = viewModel();
  // The changes to the map record must survive the partial reset; those to window 3 and the window
  // count must be undone.
  v.map.lonMin = -60.0f;
  v.map.lonMax = 20.0f;
  std::strcpy(v.map.palette, "Other.pal");
  v.map.layerCount[5] = 2;
  v.window(kViewStation, 3).xVar = 9;
  v.windowCounts[kViewStation] = 2;
  // The station lists are opened before anything is appended. Five picked stations give the reset
  // something to clear.
  ASSERT_TRUE(collection->openStationLists());
  for (int k = 1; k <= 5; ++k) ASSERT_TRUE(picked().append({k, k, 1.0f, 0.0f}));
  setDefaults(0);
  EXPECT_FLOAT_EQ(-60.0f, v.map.lonMin);
  EXPECT_STREQ("Other.pal", v.map.palette);
  EXPECT_EQ(2, v.map.layerCount[5]);
  // Back to the default of window 3, which is 3 + 1.
  EXPECT_EQ(4, v.window(kViewStation, 3).xVar);
  EXPECT_EQ(6, v.windowCounts[kViewStation]);
  EXPECT_EQ(0, picked().count());
}

// No defaults are set here: the template follows from the data source alone, so changing that one
// field between the calls changes the answer.
TEST_F(DefaultViewTest, LayoutTemplateDependsOnTheDataSource) {
  collection->dataSource = 1;
  EXPECT_EQ(cmd::TemplateStation6, defaultLayoutTemplate(*collection));
  collection->dataSource = 2;
  EXPECT_EQ(cmd::TemplateStation2, defaultLayoutTemplate(*collection));
}

}  // namespace
}  // namespace qel
