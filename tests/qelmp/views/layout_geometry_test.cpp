// Where the layout lies on the canvas, asked of the layout geometry alone on
// the public P16C section drawn without the main window: the window under a
// canvas pixel, the rectangle of the whole layout and the placements it
// writes. The expected pixels come from the windows' placements in cm and
// the canvas's 38 pixels per cm, not from the rectangle code.
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "tests/qelmp/views/support/views_fixture.h"

namespace qel::test {
namespace {

// A placement in page cm: x, y of its lower left corner, width and height.
struct Placement {
  float x, y, width, height;
};

Placement placementOf(const WindowSettings& w) { return {w.xOffsetCm, w.yOffsetCm, w.xLengthCm, w.yLengthCm}; }
Placement placementOf(const MapSettings& m) { return {m.xOffsetCm, m.yOffsetCm, m.xLengthCm, m.yLengthCm}; }

class LayoutGeometryTest : public ViewsTest {
 protected:
  // The canvas is a 30 cm page of kCanvasWidth pixels.
  static constexpr float kPixelsPerCm = kCanvasWidth / 30.0f;

  // The canvas pixel of page point (x, y) cm, y up from the page's foot.
  static QPoint pixelAt(float x, float y) {
    return {static_cast<int>(x * kPixelsPerCm), static_cast<int>(static_cast<float>(kCanvasHeight) - y * kPixelsPerCm)};
  }
  static QPoint centreOf(const Placement& p) { return pixelAt(p.x + 0.5f * p.width, p.y + 0.5f * p.height); }

  // The placements of the map and of the windows of the view mode.
  std::vector<Placement> placements() const {
    std::vector<Placement> all{placementOf(viewModel().map)};
    const int mode = views.runStatus().viewMode();
    for (int n = 1; mode >= kViewStation && n <= viewModel().windowCounts[mode]; ++n)
      all.push_back(placementOf(viewModel().window(mode, n)));
    return all;
  }

  // A page point farther than 3 cm from every placement (frames, axis
  // labels and colour bars stay well within that).
  std::optional<QPoint> background() const {
    for (float y = 0.5f; y < 22.0f; y += 0.5f)
      for (float x = 0.5f; x < 30.0f; x += 0.5f) {
        bool clear = true;
        for (const Placement& p : placements()) {
          const float dx = std::max({p.x - x, x - (p.x + p.width), 0.0f});
          const float dy = std::max({p.y - y, y - (p.y + p.height), 0.0f});
          clear = clear && std::hypot(dx, dy) > 3.0f;
        }
        if (clear) return pixelAt(x, y);
      }
    return std::nullopt;
  }

  LayoutGeometry geometry{views.runStatus(), collection, viewModel()};
};

TEST_F(LayoutGeometryTest, FindsTheWindowUnderAPixelOfEachViewMode) {
  struct Row {
    int layoutTemplate;
    bool mapShown;
  };
  for (const Row row : {Row{cmd::TemplateStation2, true}, Row{cmd::TemplateStation6, true},
                        Row{cmd::TemplateScatter2, true}, Row{cmd::TemplateSurface4, false}}) {
    SCOPED_TRACE(row.layoutTemplate);
    collection.close(true);
    openP16C();
    useTemplate(row.layoutTemplate);
    geometry.layoutWindowRects();
    const int mode = views.runStatus().viewMode();
    const QPoint map = centreOf(placementOf(viewModel().map));
    if (row.mapShown) {
      EXPECT_EQ(geometry.windowAt(map.x(), map.y()), 0);
    } else {
      EXPECT_NE(geometry.windowAt(map.x(), map.y()), 0) << "the map is no part of this view mode's layout";
    }
    for (int n = 1; mode >= kViewStation && n <= viewModel().windowCounts[mode]; ++n) {
      const QPoint centre = centreOf(placementOf(viewModel().window(mode, n)));
      EXPECT_EQ(geometry.windowAt(centre.x(), centre.y()), n) << "window " << n;
      EXPECT_TRUE(geometry.windowRect(n).contains(centre)) << "window " << n;
      EXPECT_TRUE(geometry.windowRect(-1).contains(centre)) << "window " << n;
    }
    const std::optional<QPoint> outside = background();
    if (outside) {
      EXPECT_EQ(geometry.windowAt(outside->x(), outside->y()), -1) << "at " << outside->x() << ", " << outside->y();
    }
  }
}

TEST_F(LayoutGeometryTest, ALaterWindowLiesOverAnEarlierOne) {
  openP16C();
  useTemplate(cmd::TemplateScatter2);
  ASSERT_GE(viewModel().windowCounts[kViewScatter], 2);
  WindowSettings& first = viewModel().window(kViewScatter, 1);
  WindowSettings& second = viewModel().window(kViewScatter, 2);
  second.xOffsetCm = first.xOffsetCm;
  second.yOffsetCm = first.yOffsetCm;
  geometry.layoutWindowRects();
  const QPoint centre = centreOf(placementOf(first));
  EXPECT_EQ(geometry.windowAt(centre.x(), centre.y()), 2);
}

TEST_F(LayoutGeometryTest, WithoutACollectionTheLayoutIsTheWholeCanvas) {
  geometry.layoutWindowRects();
  EXPECT_EQ(geometry.windowRect(-1), QRect(0, 0, kCanvasWidth, kCanvasHeight));
  EXPECT_TRUE(geometry.windowRect(0).isEmpty());
  EXPECT_TRUE(geometry.windowRect(1).isEmpty());
}

TEST_F(LayoutGeometryTest, ANewPlacementGoesToTheTemplateOfTheWindowOrTheMapEntryOfTheMode) {
  openP16C();
  useTemplate(cmd::TemplateStation6);
  ViewModel& model = viewModel();
  const RedrawRequest mapPlaced = geometry.setWindowPosition(0, 11.0f, 2.0f, 7.0f, 3.0f);
  const int slot = kViewStation + 1;
  EXPECT_EQ(model.map.xLengthCmByMode[slot], 11.0f);
  EXPECT_EQ(model.map.xOffsetCmByMode[slot], 2.0f);
  EXPECT_EQ(model.map.yLengthCmByMode[slot], 7.0f);
  EXPECT_EQ(model.map.yOffsetCmByMode[slot], 3.0f);
  EXPECT_TRUE(mapPlaced.map);

  const RedrawRequest windowPlaced = geometry.setWindowPosition(1, 9.5f, 15.0f, 6.5f, 4.0f);
  const WindowSettings& w = model.window(kViewStation, 1);
  EXPECT_EQ(w.templateXLengthCm, 9.5f);
  EXPECT_EQ(w.templateXOffsetCm, 15.0f);
  EXPECT_EQ(w.templateYLengthCm, 6.5f);
  EXPECT_EQ(w.templateYOffsetCm, 4.0f);
  EXPECT_EQ(windowPlaced.window, 1);
  EXPECT_FALSE(windowPlaced.map);

  const WindowSettings beyond = model.window(kViewStation, model.windowCounts[kViewStation] + 1);
  const RedrawRequest nothing = geometry.setWindowPosition(model.windowCounts[kViewStation] + 1, 1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(model.window(kViewStation, model.windowCounts[kViewStation] + 1).templateXLengthCm,
            beyond.templateXLengthCm)
      << "a window the mode does not have keeps its record";
  EXPECT_EQ(nothing.window, 0);
}

}  // namespace
}  // namespace qel::test
