// Deleting in the Derived Variables and Iso-Surface Variables dialogs of the
// real main window, then Cancel, on the public P16C section: Cancel takes no
// deletion back, so the windows that showed the deleted variable are brought
// to the variables left and drawn, as after OK.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/collection/dialogs/defdrvvar.h"
#include "qelmp/collection/dialogs/defisovardlg.h"
#include "qelmp/collection/dialogs/identifyvar.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/dialogs/selaxvar.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/user_input.h"

namespace qel::test {
namespace {

constexpr int kDerivedVariables = cmd::DerivedVariables;
constexpr int kIsoSurfaceVariables = cmd::IsoSurfaceVariables;
constexpr int kXVariable = cmd::XVariable;

class DeletionCancelTest : public P16CWindowTest {
 protected:
  // Configuration > Derived Variables, Neutral Density chosen and added (its
  // depth, temperature and salinity identified as the section's), then OK.
  void addNeutralDensity() {
    prompter.onDialog([](QDialog& d) {
      auto& dialog = dynamic_cast<defdrvvarDlg&>(d);
      return execScripted(dialog, [&dialog] {
        clickRow(*dialog.Choices, rowStarting(*dialog.Choices, "Neutral Density"));
        clickWidget(*dialog.AddButton);
        clickWidget(*dialog.OKButton);
      });
    });
    for (const char* variable : {"DEPTH [M]", "TEMPERATURE [", "SALNTY ["})
      prompter.onDialog([variable](QDialog& d) {
        auto& identify = dynamic_cast<identifyvarDlg&>(d);
        return execScripted(identify, [&identify, variable] {
          clickRow(*identify.ListBox1, rowStarting(*identify.ListBox1, variable));
          clickWidget(*identify.PushButton1);
        });
      });
    chooseCommand(*window, MenuKey::Conf, kDerivedVariables);
    ASSERT_EQ(prompter.unusedAnswers(), 0u);
  }
  // Window n's X variable chosen from its menu's X-Variable dialog.
  void showInWindow(int n, const std::string& label) {
    pointAt(n);
    prompter.onDialog([label](QDialog& d) {
      auto& dialog = dynamic_cast<selaxvarDlg&>(d);
      dialog.ListBox1->setCurrentRow(rowStarting(*dialog.ListBox1, label));
      dialog.PushButton1->click();
      return 1;
    });
    dispatch(kXVariable);
  }
  // Whether a window of the view mode refers to a variable beyond the count.
  bool windowBeyond(int count) const {
    const ViewModel& model = viewModel();
    const int mode = window->session().runStatus.viewMode();
    for (int n = 1; n <= model.windowCounts[mode]; ++n) {
      const WindowSettings& w = model.window(mode, n);
      for (int v : {w.xVar, w.yVar, w.zVar})
        if (std::abs(v) > count) return true;
    }
    return false;
  }
};

TEST_F(DeletionCancelTest, ADerivedVariableDeletedThenCancelledLeavesNoWindowShowingIt) {
  openP16C("nd");
  const int stored = window->session().collection.variables().varCount;
  ASSERT_NO_FATAL_FAILURE(addNeutralDensity());
  ASSERT_EQ(window->session().collection.variables().varCount, stored + 1);
  ASSERT_EQ(std::strncmp(window->session().collection.variables().vars[stored + 1].label, "Neutral Density", 15), 0);
  showInWindow(1, "Neutral Density");
  ASSERT_EQ(viewModel().window(kViewStation, 1).xVar, stored + 1);

  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<defdrvvarDlg&>(d);
    return execScripted(dialog, [&dialog] {
      clickRow(*dialog.Defined, 0);
      clickWidget(*dialog.DeleteButton);
      EXPECT_EQ(dialog.Defined->count(), 0);
      clickWidget(*dialog.CancelButton);
    });
  });
  chooseCommand(*window, MenuKey::Conf, kDerivedVariables);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  EXPECT_EQ(window->session().collection.variables().varCount, stored) << "Cancel takes no deletion back";
  EXPECT_FALSE(windowBeyond(stored)) << "a window still shows the deleted variable";
  const WindowSettings& w = viewModel().window(kViewStation, 1);
  EXPECT_EQ(w.valid, 1);
  expectWindowFramesDrawn(grabCanvas());
}

// The SURFACE window shows the template's last iso-surface; that one
// deleted and Cancel: the window shows one that is left, drawn.
TEST_F(DeletionCancelTest, AnIsoSurfaceDeletedThenCancelledLeavesNoWindowShowingIt) {
  openP16C("iso");
  useTemplate(cmd::TemplateSurface1);  // SURFACE 1 Win
  RCollection& c = window->session().collection;
  const int count = c.variables().isoVarCount;
  ASSERT_GE(count, 6) << "the template's iso-surfaces";
  WindowSettings& w = viewModel().window(kViewSurface, 1);
  w.zVar = count - 1;
  w.redraw = 1;
  window->views().replot(0);
  ASSERT_EQ(w.valid, 1);

  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<defisovarDlg&>(d);
    return execScripted(dialog, [&dialog] {
      const int lines = dialog.ListBox1->count();
      clickRow(*dialog.ListBox1, lines - 1);
      clickWidget(*dialog.PushButton4);
      EXPECT_EQ(dialog.ListBox1->count(), lines - 1);
      clickWidget(*dialog.PushButton2);
    });
  });
  chooseCommand(*window, MenuKey::Conf, kIsoSurfaceVariables);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  EXPECT_EQ(c.variables().isoVarCount, count - 1) << "Cancel takes no deletion back";
  EXPECT_LT(w.zVar, c.variables().isoVarCount) << "the window still shows the deleted iso-surface";
  EXPECT_EQ(w.valid, 1);
  expectWindowFramesDrawn(grabCanvas());
}

}  // namespace
}  // namespace qel::test
