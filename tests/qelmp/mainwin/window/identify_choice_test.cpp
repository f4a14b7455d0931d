// Every Identify dialog the program opens, from each import and each
// derived variable that asks one, on the public P16C section (whose
// salinity and temperature labels match no role, so that nothing is chosen
// when the dialog opens): OK is offered only once a row is chosen, so that
// OK never ends a command in silence; Cancel ends it with no word and no
// change, the current station where it was.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/dialogs/defdrvvar.h"
#include "qelmp/collection/dialogs/identifyvar.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

constexpr int kDerivedVariablesMenuItem = cmd::DerivedVariables;

class IdentifyChoiceTest : public P16CMenuTest {
 protected:
  void SetUp() override {
    P16CMenuTest::SetUp();
    if (IsSkipped()) return;
    // The user steps to the fifth station of the map.
    for (int k = 0; k < 4; ++k) QTest::keyClick(window.data(), Qt::Key_Right);
    current_ = window->session().currentStation.station().number;
    ASSERT_GT(current_, 1);
  }

  // Looks at an Identify dialog as it opens: what it has chosen, and, when
  // nothing, what a click on OK does; it is left by Cancel.
  int lookAndCancel(QDialog& d) {
    auto* identify = dynamic_cast<identifyvarDlg*>(&d);
    if (!identify) return 0;  // another question of the command: cancelled too
    Seen seen{identify->windowTitle().toStdString()};
    seen.chosenAtOpen = !identify->ListBox1->selectedItems().isEmpty();
    if (!seen.chosenAtOpen) {
      seen.okWithoutChoice = identify->PushButton1->isEnabled();
      identify->show();
      identify->PushButton1->click();
      seen.endedByOk = !identify->isVisible();
    }
    seen_.push_back(seen);
    identify->reject();
    return 0;
  }

  struct Seen {
    std::string caption;
    bool okWithoutChoice = false;  // OK could be pressed with nothing chosen
    bool endedByOk = false;        // pressing it ended the dialog
    bool chosenAtOpen = false;
  };
  std::vector<Seen> seen_;
  int current_ = 0;
};

TEST_F(IdentifyChoiceTest, OkIsOfferedOnlyWithAChosenRowAndCancelChangesNothing) {
  struct Route {
    std::string what;
    std::function<void()> run;
  };
  const std::string bottle = root.file("nitrate_hy1.csv");
  writeFile(bottle,
            "BOTTLE,20000101X\n"
            "EXPOCODE,SECT_ID,STNNBR,DATE,TIME,LATITUDE,LONGITUDE,CTDPRS,CTDTMP,SALNTY,NITRAT\n"
            ",,,,,,,DBAR,ITS-90,PSS-78,UMOL/KG\n"
            "E,AB,1,20000101,0930,10.0,-30.0,10,5.0,35.0,20.5\n"
            "END_DATA\n");
  std::vector<Route> routes = {
      {"WOCE WHP CTD import",
       [&] {
         prompter.chooseFileResult(root.file("ctd.zip"));
         chooseFromMenu(*window, importSubMenu(1), cmd::ImportWhpCtdFile);
       }},
      {"WOCE WHP bottle import",
       [&] {
         prompter.chooseFileResult(bottle);
         chooseFromMenu(*window, importSubMenu(0), cmd::ImportWhpBottleFile);
       }},
  };
  for (int row = 0; row < kDerivedVarChoiceCount; ++row)
    routes.push_back({std::string("Derived Variables > ") + DerivedVarChoices[static_cast<size_t>(row)].label, [&, row] {
                        prompter.onDialog([&, row](QDialog& d) {
                          auto& overview = dynamic_cast<defdrvvarDlg&>(d);
                          overview.Choices->setCurrentRow(row);
                          overview.AddButton->click();
                          return 0;
                        });
                        chooseFromMenu(*window, MenuKey::Conf, kDerivedVariablesMenuItem);
                      }});
  prompter.onEveryDialog([this](QDialog& d) { return lookAndCancel(d); });
  std::set<std::string> captions;
  for (const Route& route : routes) {
    SCOPED_TRACE(route.what);
    seen_.clear();
    const size_t told = prompter.prompts().size();
    const int variables = window->session().collection.variables().varCount;
    const int current = window->session().currentStation.station().number;
    route.run();
    for (const Seen& s : seen_) {
      captions.insert(s.caption);
      EXPECT_FALSE(s.okWithoutChoice) << s.caption << ": OK offered with no row chosen";
      EXPECT_FALSE(s.endedByOk) << s.caption << ": OK ended the dialog with nothing chosen";
    }
    // Cancelled at an Identify, the variable is not added.
    if (!seen_.empty()) {
      EXPECT_EQ(window->session().collection.variables().varCount, variables);
    }
    EXPECT_EQ(window->session().currentStation.station().number, current)
        << "a command that did nothing moved the current station";
    if (window->session().currentStation.station().number != current_)
      for (int k = 0; k < 4; ++k) QTest::keyClick(window.data(), Qt::Key_Right);
    for (size_t k = told; k < prompter.prompts().size(); ++k)
      std::fprintf(stderr, "[%s] %s: %s\n", route.what.c_str(), prompter.prompts()[k].caption.c_str(),
                   prompter.prompts()[k].text.c_str());
  }
  for (const std::string& c : captions) std::fprintf(stderr, "identify: %s\n", c.c_str());
  EXPECT_GE(captions.size(), 5u) << "the routes reach the Identify dialogs";
}

}  // namespace
}  // namespace qel::test
