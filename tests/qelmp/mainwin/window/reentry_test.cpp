// Commands chosen as a user chooses them, through the menus' own items, while
// the redraws they cause let events through (the station map's abort check
// and progress): no command runs inside another, and the menus a command
// replaces are replaced only once it has returned. Under the sanitizers a
// menu deleted under its own signal would end the run.
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/nested_events.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/programsettings.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"

namespace qel::test {
namespace {

class ReentryTest : public UserWindowTest {
 protected:

  QPoint backgroundPoint() const { return test::backgroundPoint(*window); }
  QPoint windowCentre(int n) const { return test::windowCentre(*window, n); }
  bool fromBar(MenuKey key, const MenuPath& path) { return chooseFromMenuBar(*window, key, path); }
  bool fromCanvas(QPoint at, const MenuPath& path) {
    return chooseFromContextMenu(*window, window->canvas(), at, path);
  }

  void enterMode(const ModeEntry& mode) {
    if (window->session().runStatus.viewMode() == mode.viewMode) return;  // the menu offers only the other modes
    ASSERT_TRUE(fromCanvas(backgroundPoint(), {mode.item})) << mode.name;
    ASSERT_EQ(window->session().runStatus.viewMode(), mode.viewMode) << mode.name;
  }

  // General Settings answered with Italics switched and OK clicked; the
  // menus are made anew once the command has returned.
  void generalSettingsOk() {
    prompter.onDialog([](QDialog& d) {
      auto& dialog = dynamic_cast<generalsettingsDlg&>(d);
      dialog.CheckBox1->toggle();
      dialog.buttonOk->click();
      return dialog.result();
    });
    const QPointer<QMenu> before = window->menu(MenuKey::Conf);
    // The run state when the old menu goes: a long operation (the redraw's
    // map pass) while the command still runs, idle once it has returned.
    int stateWhenDeleted = -1;
    QObject::connect(before, &QObject::destroyed, [&] { stateWhenDeleted = window->session().runStatus.runState(); });
    ASSERT_TRUE(fromBar(MenuKey::Conf, {cmd::GeneralSettings}));
    ASSERT_TRUE(pumpUntil([&] { return before.isNull(); })) << "the menus are made anew";
    ASSERT_EQ(stateWhenDeleted, kRunIdle) << "the menus were replaced inside the command";
    ASSERT_NE(window->menu(MenuKey::Conf), nullptr);
  }
};

TEST_F(ReentryTest, GeneralSettingsOkAfterATemplateOrALoadedConfiguration) {
  openP16C("p16c");
  ASSERT_TRUE(fromBar(MenuKey::Conf, {subMenuStep(MenuKey::Template), cmd::TemplateScatter2}));
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewScatter);
  generalSettingsOk();
  EXPECT_EQ(window->session().runStatus.viewMode(), kViewScatter);
  expectWindowFramesDrawn(grabCanvas());

  const std::string cfg = root.file("scatter.cfg");
  prompter.chooseFileResult(cfg);
  ASSERT_TRUE(fromBar(MenuKey::Conf, {cmd::SaveConfigurationAs}));
  ASSERT_TRUE(std::filesystem::exists(cfg));
  prompter.chooseFileResult(cfg);
  ASSERT_TRUE(fromBar(MenuKey::Conf, {cmd::LoadConfiguration}));
  generalSettingsOk();
  EXPECT_EQ(window->session().runStatus.viewMode(), kViewScatter);
  expectWindowFramesDrawn(grabCanvas());
}

// Three stations in open water on a small map keep each round's full
// redraw short.
TEST_F(ReentryTest, GeneralSettingsOkSurvivesAHundredRoundsInEveryMode) {
  makeCollection(temp, root.file("small"), 3);
  ASSERT_EQ(window->session().collection.openFile(root.file("small.var")), 0);
  clampMapDomain(viewModel(), window->session().collection, -32.0f, -20.0f, -24.0f, -14.0f);
  for (const ModeEntry& mode : kModes) {
    enterMode(mode);
    for (int round = 0; round < 100; ++round) {
      generalSettingsOk();
      ASSERT_EQ(window->session().runStatus.viewMode(), mode.viewMode) << mode.name << " round " << round;
      ASSERT_EQ(window->session().runStatus.runState(), kRunIdle) << mode.name << " round " << round;
    }
  }
}

// While the map's zoom waits for its rectangle (letting events through),
// neither a context menu nor a menu-bar command starts; Escape ends the zoom.
TEST_F(ReentryTest, ACommandChosenWhileAnotherRunsIsRefused) {
  openP16C("p16c");
  enterMode(kModes[1]);
  bool tried = false, contextMenuRan = true;
  QTimer meanwhile;
  QObject::connect(&meanwhile, &QTimer::timeout, [&] {
    if (mCGS.idle != 0) return;
    if (!tried) {
      tried = true;
      contextMenuRan = fromCanvas(backgroundPoint(), {cmd::Redraw});
      fromBar(MenuKey::Conf, {cmd::GeneralSettings});
    }
    QTest::keyClick(window.data(), Qt::Key_Escape);
  });
  meanwhile.start(5);
  ASSERT_TRUE(fromCanvas(windowCentre(0), {cmd::Zoom}));
  EXPECT_TRUE(tried) << "the zoom waited for its rectangle";
  EXPECT_FALSE(contextMenuRan);
  EXPECT_TRUE(prompter.prompts().empty()) << prompter.lastText();
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
  EXPECT_EQ(mCGS.idle, 1);
}

}  // namespace
}  // namespace qel::test
