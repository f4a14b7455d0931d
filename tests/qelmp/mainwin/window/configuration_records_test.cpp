// A configuration saved and loaded through the Configuration menu: the file
// holds the view's records at their documented places (in the byte order of
// this machine), and loading it brings the view back after another layout.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

#include "bromlet/byteorder.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class ConfigurationRecordsTest : public UserWindowTest {
 protected:
  // The path starts below the Configuration menu, so callers name only the steps inside it.
  bool fromBar(const MenuPath& path) { return chooseFromMenuBar(*window, MenuKey::Conf, path); }
};

// What a data window shows, as the record keeps it.
struct WindowView {
  int32_t xVar = 0, yVar = 0, zVar = 0, plotMode = 0;
  float xMin = 0.0f, xMax = 0.0f, yMin = 0.0f, yMax = 0.0f;
  std::string palette;
};

WindowView windowView(const WindowSettings& w) {
  // Fills the fields by position, so the order must match the declaration in WindowView; two
  // swapped fields of the same type would still compile.
  return {w.xVar, w.yVar, w.zVar, w.plotMode, w.xMin, w.xMax, w.yMin, w.yMax, w.palette};
}

void expectSameView(const WindowView& a, const WindowView& b, int n) {
  const auto fields = [](const WindowView& v) {
    // A field added to WindowView must be added here too, or differences in it go unnoticed. The
    // floats are compared exactly, since saving and loading must not alter them.
    return std::tie(v.xVar, v.yVar, v.zVar, v.plotMode, v.xMin, v.xMax, v.yMin, v.yMax, v.palette);
  };
  EXPECT_EQ(fields(a), fields(b)) << "window " << n;
}

TEST_F(ConfigurationRecordsTest, SavedRecordsLieAtTheirPlacesAndLoadBackTheView) {
  openP16C("p16c");
  ASSERT_TRUE(fromBar({subMenuStep(MenuKey::Template), cmd::TemplateScatter2}));  // SCATTER, 2 windows
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewScatter);
  const ViewModel& model = viewModel();
  // A copy, as are the windows and criteria below: the model is live and changes with the next
  // template, while the checks after loading need the values from before the save.
  const MapSettings map = model.map;
  const int scatterWindows = model.windowCounts[kViewScatter];
  ASSERT_GE(scatterWindows, 2);
  // Windows are numbered from 1, so slot 0 stays unused.
  WindowView shown[3] = {};
  for (int n = 1; n <= 2; ++n) shown[n] = windowView(model.window(kViewScatter, n));
  const SelectionCriteria criteria = window->session().collection.selection.criteria;

  const std::string cfg = root.file("scatter.cfg");
  // The file name is queued before the command that asks for it.
  prompter.chooseFileResult(cfg);
  ASSERT_TRUE(fromBar({cmd::SaveConfigurationAs}));
  const std::string file = readFile(cfg);
  // 43 + 452 = 495 bytes reach the end of the map record; a shorter file stops the test before the
  // fixed offsets are read.
  ASSERT_GT(file.size(), 43u + 452u);
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  bromlet::RecordReader r(bytes, file.size(), bromlet::hostByteOrder());

  // The explicit length 8 keeps the closing zero byte in the comparison.
  EXPECT_EQ(std::string(file.data(), 8), std::string("CFG1.31\0", 8));
  EXPECT_EQ(r.i32(39), kViewScatter);
  // The SCATTER mode keeps no picked stations: the map record follows at 43.
  const size_t mapAt = 43;
  EXPECT_EQ(r.i32(mapAt + 20), map.projection);
  EXPECT_EQ(r.f32(mapAt + 172), map.lonMin);
  EXPECT_EQ(r.f32(mapAt + 176), map.lonMax);
  EXPECT_EQ(r.f32(mapAt + 180), map.latMin);
  EXPECT_EQ(r.f32(mapAt + 184), map.latMax);
  EXPECT_EQ(r.text(mapAt + 232, 81), map.coastlineSet);
  EXPECT_EQ(r.text(mapAt + 313, 31), map.palette);
  // A running offset from here on: each block must move it by exactly its own size, or everything
  // after is read from the wrong place.
  size_t at = mapAt + 452;
  for (int s = 0; s < kMapLayerSetCount; ++s) {
    const int32_t layers = r.i32(mapAt + 344 + 4 * s);
    EXPECT_EQ(layers, map.layerCount[s]) << "layer set " << s;
    // Layer records of 100 bytes follow one another across the sets, so the offset is not reset
    // between sets.
    for (int i = 0; i < layers; ++i, at += 100)
      EXPECT_EQ(r.text(at, 84), model.layerSets.layers[s][i].fileName) << "layer set " << s << " layer " << i;
  }
  int32_t counts[4];
  for (int m = 0; m < 4; ++m, at += 4) counts[m] = r.i32(at);
  EXPECT_EQ(counts[kViewScatter], scatterWindows);
  // The STATION windows come first, at 236 bytes each: with 6 of them the SCATTER windows start
  // 1416 bytes further on. The running offset itself stays at the first window.
  const size_t scatterAt = at + 236 * static_cast<size_t>(counts[kViewStation]);
  for (int n = 1; n <= 2; ++n) {
    const size_t w = scatterAt + 236 * static_cast<size_t>(n - 1);
    WindowView stored;
    stored.xVar = r.i32(w + 28);
    stored.xMin = r.f32(w + 32);
    stored.xMax = r.f32(w + 36);
    stored.yVar = r.i32(w + 52);
    stored.yMin = r.f32(w + 56);
    stored.yMax = r.f32(w + 60);
    stored.zVar = r.i32(w + 92);
    stored.plotMode = r.i32(w + 124);
    stored.palette = r.text(w + 148, 32);
    expectSameView(stored, shown[n], n);
  }
  // Passes the window records of all four modes at once.
  at += 236 * static_cast<size_t>(counts[0] + counts[1] + counts[2] + counts[3]);
  // These records vary in length: 48 bytes plus 32 for each item counted at byte 44, so 3 items
  // make 144. The STATION mode has none here.
  for (int m = kViewScatter; m <= kViewSurface; ++m)
    for (int n = 1; n <= counts[m]; ++n) at += 48 + 32 * static_cast<size_t>(r.i32(at + 44));
  at += 256;  // the section path
  EXPECT_EQ(r.i32(at + 84), criteria.yearMin);
  EXPECT_EQ(r.i32(at + 88), criteria.yearMax);
  EXPECT_EQ(r.i32(at + 92), criteria.qualityLimit);
  EXPECT_EQ(r.f32(at + 400), criteria.lonMin);
  EXPECT_EQ(r.f32(at + 412), criteria.latMax);
  EXPECT_EQ(r.i32(at + 392), 0) << "the change marks are saved cleared";
  EXPECT_EQ(r.text(at + 124, 13), std::string(criteria.months));

  ASSERT_TRUE(fromBar({subMenuStep(MenuKey::Template), cmd::TemplateSection2}));
  // Without this change of mode, the check after loading would pass even if loading did nothing.
  ASSERT_NE(window->session().runStatus.viewMode(), kViewScatter);
  prompter.chooseFileResult(cfg);
  prompter.answer("&No");  // the layout changed since the save: not saved again
  ASSERT_TRUE(fromBar({cmd::LoadConfiguration}));
  // The one caption is from the save at the start; answering No must not bring up a second.
  EXPECT_EQ(prompter.captionCount("Saving Configuration As ..."), 1);
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewScatter);
  EXPECT_EQ(viewModel().map.lonMin, map.lonMin);
  EXPECT_EQ(viewModel().map.latMax, map.latMax);
  EXPECT_STREQ(viewModel().map.coastlineSet, map.coastlineSet);
  for (int n = 1; n <= 2; ++n) expectSameView(windowView(viewModel().window(kViewScatter, n)), shown[n], n);
  expectWindowFramesDrawn(grabCanvas());
}

}  // namespace
}  // namespace qel::test
