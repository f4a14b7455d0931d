// The bounding box of the Encapsulated PostScript documents of the public
// P16C section through the real main window, in every view mode and under
// every layout template, of the whole layout and of single windows, in
// portrait and landscape, with gridded windows and their colour bars and
// with windows drawn without a frame: Ghostscript's render of the A4 sheet
// shows no mark more than a point beyond the box, and its render cut to the
// box (gs -dEPSCrop) no more than four points of white beside the outermost
// marks.
#include <QImage>
#include <QRect>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/postscript/layout_document.h"
#include "qelmp/views/postscript/postscript_settings.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/station_picker.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/page_ink.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"
#include "tests/qelmp/mainwin/window/screen_on_page.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

constexpr int kBoxDpi = 144;  // two pixels a point
constexpr int kMapModeCommand = cmd::MapMode;

struct BoxCase {
  const char* name;
  int layout;  // a layout template, or the MAP mode
  int window;  // -1 the whole layout, 0 the map, 1.. a data window
  bool landscape;
  // What the case changes in the view before the document is written.
  std::function<void(ViewModel&, int mode)> change;
};

void gridWithColourBar(ViewModel& model, int mode) {
  WindowSettings& w = model.window(mode, 1);
  w.plotMode = 1;
  w.drawColorBar = 1;
  model.griddingOf(mode, 1).colorShading = 1;
}
void withoutFrames(ViewModel& model, int mode) {
  model.map.axisColor = -1;
  for (int n = 1; mode >= kViewStation && n <= model.windowCounts[mode]; ++n) model.window(mode, n).axisColor = -1;
}

class DocumentBoxTest : public P16CWindowTest, public ::testing::WithParamInterface<BoxCase> {
 protected:
  void SetUp() override {
    P16CWindowTest::SetUp();
    if (IsSkipped()) return;
    resetPostScriptSettings();
    openP16C("box");
  }
  // The view mode of the case as a user sets it up: a section defined for
  // the SECTION windows, stations picked for the STATION windows, the map
  // round the stations for the SURFACE windows.
  void arrange(int layout) {
    if (layout >= cmd::TemplateSection2 && layout <= cmd::TemplateSection6) {
      sectionDomain();
      useTemplate(layout);
      loadSection();
      return;
    }
    if (layout >= cmd::TemplateSurface1) {
      RCollection& c = window->session().collection;
      ASSERT_EQ(clampMapDomain(viewModel(), c, -170.0f, -25.0f, -130.0f, 25.0f), 1);
    }
    dispatch(layout);
    if (layout == cmd::TemplateStation2 || layout == cmd::TemplateStation6) {
      RCollection& c = window->session().collection;
      for (int k : {3, 30, 60}) {
        c.currentStation().select(c, k, 0);
        window->views().picker().addCurrentStationToSelList(0, 0);
      }
    }
  }
};

TEST_P(DocumentBoxTest, HoldsThePageMarksWithinAPointAndFourPointsOfWhite) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  const BoxCase& c = GetParam();
  arrange(c.layout);
  const int mode = window->session().runStatus.viewMode();
  if (c.change) {
    c.change(viewModel(), mode);
    for (int n = 1; mode >= kViewStation && n <= viewModel().windowCounts[mode]; ++n)
      viewModel().window(mode, n).redraw = 1;
    viewModel().map.redraw = 1;
  }
  window->views().replot(0);
  PostScriptSettings& settings = postScriptSettings();
  settings.landscape = c.landscape ? 1 : 0;
  settings.fitToPage = 1;
  settings.showMap = c.window <= 0 ? 1 : 0;
  const std::string eps = root.file(std::string(c.name) + ".eps");
  ASSERT_EQ(window->views().layoutDocument().writePostScriptPlot(eps, c.window, 0), 1);
  const BoundingBox box = boundingBoxOf(readFile(eps));
  const QImage sheet = renderPostScript(eps, kBoxDpi), cut = renderEncapsulated(eps, kBoxDpi);
  ASSERT_FALSE(sheet.isNull()) << "Ghostscript refused the document";
  ASSERT_FALSE(cut.isNull());
  RecordProperty("box", std::to_string(box.left) + " " + std::to_string(box.bottom) + " " +
                            std::to_string(box.right) + " " + std::to_string(box.top));
  expectBoxHugsTheMarks(box, sheet, kBoxDpi, 4.0);
  // Cut to the box, the outermost marks stand at most four points in.
  const QRect marks = paintedBox(cut, cut.rect());
  ASSERT_FALSE(marks.isEmpty()) << "nothing drawn inside the box";
  const double pointsPerPixel = 72.0 / kBoxDpi;
  for (const auto& [side, white] : {std::tuple{"left", marks.left()}, std::tuple{"top", marks.top()},
                                    std::tuple{"right", cut.width() - 1 - marks.right()},
                                    std::tuple{"bottom", cut.height() - 1 - marks.bottom()}})
    EXPECT_LE(white * pointsPerPixel, 4.0) << "white inside the cut box at the " << side;
}

INSTANTIATE_TEST_SUITE_P(
    EveryLayout, DocumentBoxTest,
    ::testing::Values(BoxCase{"MapLayout", kMapModeCommand, -1, false, {}},
                      BoxCase{"MapAlone", kMapModeCommand, 0, true, {}},
                      BoxCase{"MapWithoutFrame", kMapModeCommand, 0, false, withoutFrames},
                      BoxCase{"Station2", cmd::TemplateStation2, -1, false, {}},
                      BoxCase{"Station6", cmd::TemplateStation6, -1, true, {}},
                      BoxCase{"Station6Window", cmd::TemplateStation6, 2, false, {}},
                      BoxCase{"Scatter2", cmd::TemplateScatter2, -1, false, {}},
                      BoxCase{"Scatter2Gridded", cmd::TemplateScatter2, -1, false, gridWithColourBar},
                      BoxCase{"Scatter2GriddedWindow", cmd::TemplateScatter2, 1, true, gridWithColourBar},
                      BoxCase{"Scatter2WithoutFrames", cmd::TemplateScatter2, -1, false, withoutFrames},
                      BoxCase{"Scatter6", cmd::TemplateScatter6, -1, true, {}},
                      BoxCase{"Section2", cmd::TemplateSection2, -1, false, {}},
                      BoxCase{"Section3", cmd::TemplateSection3, -1, true, {}},
                      BoxCase{"Section3Window", cmd::TemplateSection3, 1, false, {}},
                      BoxCase{"Section5", cmd::TemplateSection5, -1, false, {}},
                      BoxCase{"Section6", cmd::TemplateSection6, -1, false, {}},
                      BoxCase{"Surface1", cmd::TemplateSurface1, -1, false, {}},
                      BoxCase{"Surface2", cmd::TemplateSurface2, -1, true, {}},
                      BoxCase{"Surface4", cmd::TemplateSurface4, -1, false, {}},
                      BoxCase{"Surface4Window", cmd::TemplateSurface4, 3, true, {}},
                      BoxCase{"Surface6", cmd::TemplateSurface6, -1, false, {}},
                      BoxCase{"Surface9", cmd::TemplateSurface9, -1, false, {}},
                      BoxCase{"Surface12", cmd::TemplateSurface12, -1, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qel::test

