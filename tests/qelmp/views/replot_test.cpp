// A replot of one window leaves the canvas as a drawing of the whole state
// from scratch does: for the map and for one data window of each view mode,
// on the public P16C section drawn without the main window. Both images come
// from the same drawing code, so they are compared without a tolerance; the
// frames of the data windows are looked for where their pixel boxes say.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/views/support/views_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class ReplotTest : public ViewsTest {
 protected:
  // The view mode of the SECTION templates with the section along 152 W
  // from 20 S to 20 N loaded from its file and set up.
  void sectionAlong152W() {
    clampMapDomain(viewModel(), collection, -170.0f, -25.0f, -130.0f, 25.0f);
    useTemplate(cmd::TemplateSection3);
    writeFile(dir.file("p16c.sec"), ">P16C\n0 0.32 2 0 8\n-152 -20 \n-152 20 \n");
    SectionDefinition& s = viewModel().section;
    std::snprintf(s.path, sizeof s.path, "%s", dir.file("p16c").c_str());
    ASSERT_EQ(views.sections().reload(), 1);
    views.replot(1);
  }

  // Each data window of the view mode drawn with its frame in the axis
  // colour on all four sides.
  void expectWindowFrames(const QImage& image) const {
    const int mode = views.runStatus().viewMode();
    if (mode < kViewStation) return;
    for (int n = 1; n <= viewModel().windowCounts[mode]; ++n) {
      const WindowSettings& w = viewModel().window(mode, n);
      if (!w.valid) continue;
      EXPECT_TRUE(w.painted == 1 && w.redraw == 0) << "window " << n << " not drawn";
      const QRgb frame = qRgb(Vcolor[w.axisColor][0], Vcolor[w.axisColor][1], Vcolor[w.axisColor][2]);
      const int left = w.pixelBox[0], top = w.pixelBox[1], right = w.pixelBox[2], bottom = w.pixelBox[3];
      const int midX = (left + right) / 2, midY = (top + bottom) / 2;
      for (const QPoint p : {QPoint(midX, top), QPoint(midX, bottom), QPoint(left, midY), QPoint(right, midY)})
        EXPECT_EQ(image.pixel(p), frame) << "window " << n << " frame at (" << p.x() << ", " << p.y() << ")";
    }
  }
};

// A view mode switched to is seen from the page's top-left corner once its
// windows are drawn, the layout's rectangle given as it then lies; a later
// redraw leaves the view where the user put it.
TEST_F(ReplotTest, AModeSwitchShowsThePageFromItsOriginOnce) {
  openP16C();
  viewHost.shownLayout = QRect();
  views.switchViewMode(kViewStation);
  EXPECT_FALSE(viewHost.shownLayout.isEmpty());
  EXPECT_EQ(viewHost.shownLayout, views.layoutGeometry().windowRect(-1));
  viewHost.shownLayout = QRect();
  views.redraw({.allWindows = true});
  EXPECT_TRUE(viewHost.shownLayout.isNull()) << "a redraw keeps the view";
}

struct ReplotRow {
  std::string name;
  std::function<void()> prepare;
  int window;  // 0 the map
};

TEST_F(ReplotTest, OneWindowReplottedEqualsTheWholeStateDrawnAgain) {
  const std::vector<ReplotRow> rows = {
      {"map", [this] { views.switchViewMode(kViewMap); }, 0},
      {"station-map", [this] { useTemplate(cmd::TemplateStation2); }, 0},
      {"station", [this] { useTemplate(cmd::TemplateStation6); }, 1},
      {"scatter", [this] { useTemplate(cmd::TemplateScatter2); }, 2},
      {"section", [this] { sectionAlong152W(); }, 1},
      {"surface", [this] { useTemplate(cmd::TemplateSurface4); }, 3},
  };
  for (const ReplotRow& row : rows) {
    SCOPED_TRACE(row.name);
    collection.close(true);
    openP16C();
    row.prepare();
    if (HasFatalFailure()) return;
    views.redraw({.map = row.window == 0, .window = row.window});
    const QImage replotted = canvasImage();
    expectWindowFrames(replotted);
    EXPECT_TRUE(replotted == replotFromScratch()) << "the replot differs from a drawing from scratch";
  }
}

}  // namespace
}  // namespace qel::test
