// The view undo on the public P16C section drawn without the main window:
// a snapshot taken before a change of the view brings the view back as it
// was, level by level; a snapshot that cannot be written is no level; a
// collection opened anew has none.
#include <gtest/gtest.h>

#include <QImage>

#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/views/support/views_fixture.h"

namespace qel::test {
namespace {

class ViewUndoTest : public ScatterViewsTest {
 protected:
  WindowSettings& window1() { return viewModel().window(kViewScatter, 1); }
  // Window 1 shows another x range, drawn.
  void narrowWindow1() {
    WindowSettings& w = window1();
    const float middle = 0.5f * (w.xMin + w.xMax);
    w.xMin = middle;
    views.redraw({.window = 1});
  }
};

TEST_F(ViewUndoTest, UndoBringsBackTheViewOfTheSnapshot) {
  const int start = views.viewUndo().level();
  const float xMin = window1().xMin, xMax = window1().xMax;
  const QImage before = canvasImage();
  ASSERT_EQ(views.viewUndo().push(), 0);
  EXPECT_EQ(views.viewUndo().level(), start + 1);
  narrowWindow1();
  ASSERT_NE(window1().xMin, xMin);
  ASSERT_FALSE(canvasImage() == before) << "the change shows";

  views.viewUndo().pop(1);
  EXPECT_EQ(views.viewUndo().level(), start);
  EXPECT_EQ(views.runStatus().viewMode(), kViewScatter);
  EXPECT_EQ(window1().xMin, xMin);
  EXPECT_EQ(window1().xMax, xMax);
  const QImage undone = canvasImage();
  EXPECT_TRUE(undone == replotFromScratch()) << "the view is drawn whole as it was";
}

TEST_F(ViewUndoTest, EachUndoGoesBackOneLevel) {
  // Switching to the SCATTER layout took the first snapshot.
  ASSERT_EQ(views.viewUndo().level(), 0);
  views.viewUndo().reset();
  const float first = window1().xMin;
  ASSERT_EQ(views.viewUndo().push(), 0);
  narrowWindow1();
  const float second = window1().xMin;
  ASSERT_EQ(views.viewUndo().push(), 0);
  narrowWindow1();
  EXPECT_EQ(views.viewUndo().level(), 1);

  views.viewUndo().pop(0);
  EXPECT_EQ(views.viewUndo().level(), 0);
  EXPECT_EQ(window1().xMin, second);
  views.viewUndo().pop(0);
  EXPECT_EQ(views.viewUndo().level(), -1);
  EXPECT_EQ(window1().xMin, first);
  narrowWindow1();
  views.viewUndo().pop(1);
  EXPECT_EQ(views.viewUndo().level(), -1) << "nothing left to undo";
  EXPECT_NE(window1().xMin, first) << "and nothing undone";
}

TEST_F(ViewUndoTest, ASnapshotThatCannotBeWrittenIsNoLevel) {
  ASSERT_EQ(views.viewUndo().push(), 0);
  const int level = views.viewUndo().level();
  collection.paths.name = "no-such-folder/P16C";
  EXPECT_NE(views.viewUndo().push(), 0);
  EXPECT_EQ(views.viewUndo().level(), level);
  collection.paths.name = "P16C";
}

TEST_F(ViewUndoTest, OpeningACollectionForgetsTheSnapshots) {
  ASSERT_EQ(views.viewUndo().push(), 0);
  collection.close(true);
  openP16C();
  EXPECT_EQ(views.viewUndo().level(), -1);
}

}  // namespace
}  // namespace qel::test
