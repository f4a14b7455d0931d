#pragma once
// The real main window with a collection of eight stations along a
// diagonal, for the tests that drive the canvas tools through commands:
// a command runs while a CanvasScript feeds its tool QTest events.
#include <QPoint>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/draw/canvas.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {

class MapToolsTest : public MainWindowTest {
 protected:
  using Steps = std::vector<std::function<void()>>;

  // Station n (1..8) at longitude 302.5 + 6.3 n, latitude -44.3 + 5.9 n,
  // off the graticule lines.
  static std::pair<float, float> diagonalPosition(int n) { return {302.5f + 6.3f * n, -44.3f + 5.9f * n}; }

  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->session().paths.coastDir = sourceDir() + "/data/coast/";
    window->display().canvasScrollable = 0;
  }
  void open(const std::string& name) {
    makeCollection(temp, root.file(name), 8, {}, diagonalPosition);
    ASSERT_EQ(window->session().collection.openFile(root.file(name + ".var")), 0);
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  // Runs command id while the steps drive the tool it starts.
  void dispatchScripted(int id, Steps steps) {
    CanvasScript script(std::move(steps));
    dispatch(id);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.timedOut());
  }
  // Steps dragging with the left button from one pixel to another; the
  // pixels are taken when the steps run.
  Steps dragSteps(std::function<QPoint()> from, std::function<QPoint()> to) {
    RCanvas* c = window->canvas();
    return {[=] { movePointer(c, from()); }, [=] { QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, from()); },
            [=] { QTest::mouseMove(c, to()); },
            [=] { QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, to()); }};
  }
  std::function<void()> typeKey(Qt::Key key) {
    return [this, key] { QTest::keyClick(window.data(), key); };
  }
};

}  // namespace qel::test
