// Layer colours, layout templates and window management on the view model.
#include <gtest/gtest.h>

#include <memory>

#include "qelmp/collection/current_station.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/map/layer_colours.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/windows/layout_templates.h"
#include "qelmp/views/windows/profile_style.h"
#include "qelmp/views/windows/window_management.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel {
namespace {

// The fill colour -2 asks for an automatic colour; other values, -1 among them, come back
// unchanged.
TEST(LayerColours, AutomaticColoursFollowTheRamps) {
  MapSettings m;
  // Five layers spread over 159 down to 145 in steps of 14 / 4 = 3.5, with fractions dropped:
  // 155.5 gives 155 and 148.5 gives 148.
  const int expected[5] = {159, 155, 152, 148, 145};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(autoLayerFillColor(-2, i, 5, kLayerKindBathymetry, 1, m), expected[i]);
  EXPECT_EQ(autoLayerFillColor(-2, 0, 1, kLayerKindCoastlines, 1, m), 160);
  // The coastline fill depends on the other layers: it moves from 160 to 161 once topography
  // layers are present.
  m.layerCount[kLayerKindTopography] = 2;
  EXPECT_EQ(autoLayerFillColor(-2, 0, 1, kLayerKindCoastlines, 1, m), 161);
  EXPECT_EQ(autoLayerLineColor(-2, 0, 1, kLayerKindCoastlines, 1), 0);
  EXPECT_EQ(autoLayerFillColor(-2, 0, 2, kLayerKindTopography, 0, m), 162) << "topography always ramps";
  for (int kind : {0, 1, 3, 5}) {
    EXPECT_EQ(autoLayerLineColor(7, 0, 3, kind, 1), 7);
    EXPECT_EQ(autoLayerFillColor(-1, 0, 3, kind, 1, m), -1);
  }
}

TEST(ProfileStyle, SymbolsColoursAndFillCycle) {
  ProfileStyle style;
  // Each next() call moves on symbol, colour and fill together. Symbols repeat after 8 and colours
  // after 16, and the second eight are filled, so call 9 gives symbol 1 again but filled and in
  // another colour. Call 17 equals call 1, which shows that the whole cycle has length 16.
  for (int k = 1; k <= 17; ++k) {
    const int colour = style.next();
    EXPECT_EQ(style.symbol, (k - 1) % 8 + 1);
    EXPECT_EQ(colour, kProfileColors[(k - 1) % 16]);
    EXPECT_EQ(style.filled, (k >= 9 && k <= 16) ? 1 : 0) << k;
  }
}

// The variable counts set here are the limits the tests work against: variables run up to 12, and
// 6 iso-surface variables make 5 the last index. The view model is shared, so SetUp resets it
// before each test.
class WindowTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetViewModel();
    host = std::make_unique<HeadlessCollectionHost>(dir.path() + "/");
    c = std::make_unique<RCollection>(*host, host->currentStation());
    c->paths.name = "Atlantic";
    c->paths.configDir = "/cfg/";
    writableVariables(*c).varCount = writableVariables(*c).storedVarCount = 12;
    writableVariables(*c).isoVarCount = 6;
  }
  PickedStations& picked() { return host->currentStation().picked(); }

  test::TempDir dir;
  std::unique_ptr<HeadlessCollectionHost> host;
  std::unique_ptr<RCollection> c;
};

TEST_F(WindowTablesTest, TemplatesSetModeCountsAndNames) {
  // The configuration name is the configuration folder, the collection name and a layout suffix.
  // The STATION layout with six windows is the exception and has no suffix.
  const struct {
    int id, mode, count;
    const char* name;
  } cases[] = {{cmd::TemplateStation2, kViewStation, 2, "/cfg/Atlantic_STATION_2Win"},
               {cmd::TemplateStation6, kViewStation, 6, "/cfg/Atlantic"},
               {cmd::TemplateSection3, kViewSection, 3, "/cfg/Atlantic_SECTION_3Win"},
               {cmd::TemplateSection5, kViewSection, 5, "/cfg/Atlantic_SECTION_5Win"},
               {cmd::TemplateSurface9, kViewSurface, 9, "/cfg/Atlantic_SURFACE_9Win"},
               {cmd::TemplateSurface12, kViewSurface, 12, "/cfg/Atlantic_SURFACE_12Win"}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.id);
    // The current mode passed in is the map throughout, while the template's own mode decides
    // which window count changes.
    EXPECT_TRUE(applyLayoutTemplate(viewModel(), *c, picked(), t.id, kViewMap).map) << "the map laid out anew";
    EXPECT_EQ(layoutTemplateMode(t.id), t.mode);
    EXPECT_EQ(viewModel().windowCounts[t.mode], t.count);
    EXPECT_EQ(viewModel().configuration, t.name);
  }
  // SECTION 3: windows 2 and 3 are the default property windows 5 and 6.
  EXPECT_TRUE(applyLayoutTemplate(viewModel(), *c, picked(), cmd::TemplateSection3, kViewMap).map);
  EXPECT_EQ(viewModel().window(kViewSection, 2).xVar, 2);
  EXPECT_FLOAT_EQ(viewModel().window(kViewSection, 3).templateXOffsetCm, 21.8f);
  // With 6 iso-surface variables the later SURFACE windows show the last one.
  EXPECT_TRUE(applyLayoutTemplate(viewModel(), *c, picked(), cmd::TemplateSurface12, kViewMap).map);
  EXPECT_EQ(viewModel().window(kViewSurface, 1).zVar, 4);
  // Window 1 starts at iso-surface variable 4. Counting on from there would run past the last
  // index, so window 12 stays at 5.
  EXPECT_EQ(viewModel().window(kViewSurface, 12).zVar, 5);
}

TEST_F(WindowTablesTest, VariablesOutOfRangeAreClampedAndUnset) {
  WindowSettings& w = viewModel().window(kViewStation, 1);
  // The variable number is beyond the 12 available. It is brought back to -12, not 12, so the axis
  // stays reversed.
  w.yVar = -14;
  w.yMin = 3.0f;
  WindowSettings& s = viewModel().window(kViewSection, 1);
  s.xVar = 0;
  // Zero is a valid X variable in a SECTION window, but as Z it means none and is replaced by
  // variable 2.
  s.zVar = 0;
  const RedrawRequest fitted = validateWindowVariables(viewModel(), c->variables());
  EXPECT_EQ(w.yVar, -12);
  // The old limit belonged to another variable, so it is unset rather than kept.
  EXPECT_EQ(w.yMin, kUnsetRange);
  EXPECT_TRUE(fitted.windows.marked(kViewStation, 1));
  EXPECT_TRUE(fitted.windows.marked(kViewSection, 1)) << "a window of another view mode too";
  EXPECT_EQ(s.zVar, 2);
  EXPECT_EQ(viewModel().map.valid, 1);
}

TEST_F(WindowTablesTest, TwinIsCentredAndDeletionMovesTheRestDown) {
  ViewModel& v = viewModel();
  v.windowCounts[kViewScatter] = 19;
  v.window(kViewScatter, 2).templateXLengthCm = 7.0f;
  v.window(kViewScatter, 2).templateYLengthCm = 8.0f;
  v.window(kViewScatter, 2).zVar = 9;
  // Gridding and contour levels are stored apart from the window settings, so making a twin has to
  // copy them as well.
  v.griddingOf(kViewScatter, 2).levelCount = 1;
  v.levelsOf(kViewScatter, 2)[0].level = 4.5f;
  ASSERT_EQ(createTwinWindow(v, kViewScatter, 2, 30.0f, 22.0f), 1);
  EXPECT_EQ(v.windowCounts[kViewScatter], 20);
  // The twin is centred on the canvas by its template size: (30 - 7) / 2 = 11.5 across and (22 -
  // 8) / 2 = 7 up.
  EXPECT_FLOAT_EQ(v.window(kViewScatter, 20).templateXOffsetCm, 11.5f);
  EXPECT_FLOAT_EQ(v.window(kViewScatter, 20).templateYOffsetCm, 7.0f);
  EXPECT_FLOAT_EQ(v.levelsOf(kViewScatter, 20)[0].level, 4.5f);
  EXPECT_EQ(createTwinWindow(v, kViewScatter, 2, 30.0f, 22.0f), 0) << "20 windows at most";
  // Deleting window 2 shifts each later window down by one, so the twin goes from 20 to 19. It is
  // recognised by the Z variable 9 it copied from the window now deleted.
  ASSERT_EQ(deleteWindow(v, kViewScatter, 2), 1);
  EXPECT_EQ(v.windowCounts[kViewScatter], 19);
  EXPECT_EQ(v.window(kViewScatter, 19).zVar, 9) << "the twin moved down";
}

}  // namespace
}  // namespace qel
