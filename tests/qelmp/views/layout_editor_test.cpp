// The layout view of the layout editor alone, on the public P16C section
// drawn without the main window: the frames it draws where the placements
// say (page cm at the canvas's 38 pixels per cm), the layout it keeps on
// entry and puts back on Cancel, what it asks of the replot driver on the
// way out, the templates and the deletion of a window with its objects.
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/layout_editor.h"
#include "qelmp/views/model/window_settings.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <string>
#include <vector>

#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/redraw/redraw_marks.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/windows/layout_templates.h"
#include "tests/qelmp/views/support/views_fixture.h"

namespace qel::test {
namespace {

// Drives the layout editor on an in-memory canvas and checks both the drawn frames and what it
// asks for afterwards. The editor draws through viewHost, changes the shared view model and
// reports redraws through three callbacks. Two of these write a line to calls, and the third marks
// the model as owing the redraw. Tests of leaving the view follow one order: enter, move something
// through geometry, pass the returned request to owe, clear calls, leave, then compare. Placements
// are in page centimetres with y upwards, and pixelAt turns them into canvas pixels.
class LayoutEditorTest : public ViewsTest {
 protected:
  // The canvas is a 30 cm page of kCanvasWidth pixels.
  static constexpr float kPixelsPerCm = kCanvasWidth / 30.0f;

  // Page y grows upwards and canvas y downwards, so y is subtracted from the canvas height. At 38
  // pixels per cm, x = 10 cm is pixel 380. The casts drop fractions, which is one reason inkNear
  // looks at neighbouring pixels.
  static QPoint pixelAt(float x, float y) {
    return {static_cast<int>(x * kPixelsPerCm), static_cast<int>(static_cast<float>(kCanvasHeight) - y * kPixelsPerCm)};
  }

  // Whether a pixel of colour index lies within 2 pixels of p.
  bool inkNear(const QImage& image, QPoint p, int colour) const {
    // The colour must match exactly; a blended shade does not count. Callers keep p at least 2
    // pixels inside the image, because QImage has no valid pixel beyond its edge.
    const QRgb ink = qRgb(Vcolor[colour][0], Vcolor[colour][1], Vcolor[colour][2]);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (image.pixel(p + QPoint(dx, dy)) == ink) return true;
    return false;
  }

  // Members are initialised in the order declared: geometry must stay ahead of editor, whose
  // constructor receives it, and calls is ready before any callback can write to it.
  std::vector<std::string> calls;
  LayoutGeometry geometry{views.runStatus(), collection, viewModel()};
  LayoutEditor editor{viewHost,
                      views.runStatus(),
                      collection,
                      viewModel(),
                      collectionHost.currentStation(),
                      geometry,
                      LayoutEditor::Replot{
                          [this](int redrawNow) { calls.push_back("reset " + std::to_string(redrawNow)); },
                          [this](const RedrawRequest& r) {
                            // The map is tested first, so a request for both the map and all
                            // windows is noted as "redraw map".
                            calls.push_back(r.map ? "redraw map" : r.allWindows ? "redraw all windows" : "redraw");
                          },
                          [this](const RedrawRequest& r) { owe(r); }}};

  // What the views do with a request that is not drawn yet.
  void owe(const RedrawRequest& r) { markForRedraw(viewModel(), r, views.runStatus().viewMode()); }
};

TEST_F(LayoutEditorTest, TheLayoutViewFramesEveryWindowAtItsTemplatePlacement) {
  openP16C();
  useTemplate(cmd::TemplateScatter2);
  editor.enterLayoutView();
  const QImage image = canvasImage();
  const int mode = views.runStatus().viewMode();
  ASSERT_GE(viewModel().windowCounts[mode], 2);
  for (int n = 1; n <= viewModel().windowCounts[mode]; ++n) {
    SCOPED_TRACE(n);
    const WindowSettings& w = viewModel().window(mode, n);
    // The template placement is used, not xOffsetCm and its fellows, as it is the one that
    // setWindowPosition changes.
    const float left = w.templateXOffsetCm, right = left + w.templateXLengthCm;
    const float bottom = w.templateYOffsetCm, top = bottom + w.templateYLengthCm;
    const float midX = 0.5f * (left + right), midY = 0.5f * (bottom + top);
    // The middle of each of the four sides is probed, so a frame lacking one side fails.
    for (const QPoint p : {pixelAt(left, midY), pixelAt(right, midY), pixelAt(midX, bottom), pixelAt(midX, top)})
      EXPECT_TRUE(inkNear(image, p, 0)) << "no frame at " << p.x() << ", " << p.y();
    EXPECT_FALSE(inkNear(image, pixelAt(midX, midY), 0)) << "the frame is empty";
    const QPoint centre = pixelAt(midX, midY);
    // The window found under the centre pixel must be the one framed there, which ties the drawing
    // to the hit test.
    EXPECT_EQ(geometry.windowAt(centre.x(), centre.y()), n);
  }
}

TEST_F(LayoutEditorTest, CancelPutsBackTheLayoutKeptOnEntryAndAcceptKeepsTheNewOne) {
  struct Row {
    int restore;
    bool kept;
  };
  // restore 1 stands for Cancel and 0 for Accept.
  for (const Row row : {Row{1, false}, Row{0, true}}) {
    SCOPED_TRACE(row.restore);
    // The collection is closed and opened again so that the second row does not start from the
    // placement the first one left.
    collection.close(true);
    openP16C();
    useTemplate(cmd::TemplateStation6);
    // A copy, since the record in the model is overwritten by the move below.
    const WindowSettings before = viewModel().window(kViewStation, 1);
    editor.enterLayoutView();
    // The arguments are width, x offset, height and y offset: 6.5 cm wide at x = 20, 5.5 cm high
    // at y = 12.
    owe(geometry.setWindowPosition(1, 6.5f, 20.0f, 5.5f, 12.0f));
    // Drops whatever entering the view has noted, leaving only the calls made on the way out.
    calls.clear();
    editor.leaveLayoutView(row.restore);
    const WindowSettings& after = viewModel().window(kViewStation, 1);
    EXPECT_EQ(after.templateXOffsetCm, row.kept ? 20.0f : before.templateXOffsetCm);
    EXPECT_EQ(after.templateXLengthCm, row.kept ? 6.5f : before.templateXLengthCm);
    // Both ways out ask for the same redraw, so Cancel also replots the windows.
    EXPECT_EQ(calls, (std::vector<std::string>{"reset 1", "redraw all windows"})) << "the windows again, the map as it is";
  }
}

TEST_F(LayoutEditorTest, AMovedMapIsDrawnAgainInAFullPassOnTheWayOut) {
  openP16C();
  useTemplate(cmd::TemplateStation6);
  editor.enterLayoutView();
  // Window 0 is the map. Its move turns the expected calls from "reset 1" and all windows into
  // "reset 0" and the map.
  owe(geometry.setWindowPosition(0, 12.0f, 2.0f, 8.0f, 3.0f));
  calls.clear();
  editor.leaveLayoutView(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"reset 0", "redraw map"}));
}

TEST_F(LayoutEditorTest, ATemplateOfAnotherViewModeSwitchesToIt) {
  openP16C();
  // The switch proves something only if the view starts in another mode, here the station mode.
  ASSERT_EQ(views.runStatus().viewMode(), kViewStation);
  editor.applyLayoutTemplate(cmd::TemplateScatter2);
  EXPECT_EQ(views.runStatus().viewMode(), layoutTemplateMode(cmd::TemplateScatter2));
  EXPECT_GT(viewModel().windowCounts[layoutTemplateMode(cmd::TemplateScatter2)], 0);
}

TEST_F(LayoutEditorTest, ADeletedWindowTakesItsObjectsAndTheLaterOnesMoveDown) {
  openP16C();
  useTemplate(cmd::TemplateScatter6);
  const int mode = views.runStatus().viewMode();
  const int count = viewModel().windowCounts[mode];
  ASSERT_GE(count, 3);
  GObjectTable& table = gobjectTable();
  // Clears objects already in the table so that the counts and positions below refer to the three
  // lines alone.
  table.removeAll();
  // One line for each of windows 1 to 3, with the window's number as both its parent and its
  // coordinate system.
  table.create(GO_LINE, 0, 1, 1, 1, 0, 2);
  table.create(GO_LINE, 0, 2, 2, 1, 0, 2);
  table.create(GO_LINE, 0, 3, 3, 1, 0, 2);
  // Copied before the deletion, because window 3's settings move into slot 2.
  const WindowSettings third = viewModel().window(mode, 3);

  // A number one past the last window is refused with 0 and removes nothing, so the count falls by
  // just one after the next call.
  EXPECT_EQ(editor.deleteLayoutWindow(count + 1), 0) << "no such window";
  ASSERT_EQ(editor.deleteLayoutWindow(2), 1);
  EXPECT_EQ(viewModel().windowCounts[mode], count - 1);
  EXPECT_EQ(viewModel().window(mode, 2).templateXOffsetCm, third.templateXOffsetCm) << "window 3 became window 2";
  ASSERT_EQ(table.count(), 2);
  EXPECT_EQ(getGObjectProperty(table.at(0), GOPROP_PARENT), 1);
  // The line of window 2 is gone, and the one of window 3 now names window 2 as parent and for its
  // coordinates. Left at 3, it would refer to the wrong window.
  EXPECT_EQ(getGObjectProperty(table.at(1), GOPROP_PARENT), 2);
  EXPECT_EQ(getGObjectProperty(table.at(1), GOPROP_COORDS), 2);
}

}  // namespace
}  // namespace qel::test
