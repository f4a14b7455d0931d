// The keyboard focus walking through the dialogs of the real main window
// chooses nothing: each dialog is opened from the menus on a copy of the
// public P16C section, Tab goes round it (and Space tries every button that
// acts on a chosen item where the focus lands on it), the dialog looks as
// it did when it opened, and OK leaves the data as they were.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QListWidgetItem>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/qelmp/mainwin/window/user_input.h"
#include "tests/qelmp/mainwin/window/whp_rows.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// More presses than any dialog has controls: the focus goes round it.
constexpr int kTabPresses = 40;
// The data window menu's choice of the Z variable.
constexpr int kZVariableCommand = cmd::ZVariable;

// What a dialog shows that a choice could change: the selected rows of its
// lists, the texts of its line edits, the items its combo boxes show, and
// which of its buttons are checked and enabled.
struct DialogFace {
  std::vector<std::vector<int>> selectedRows;
  std::vector<std::string> texts;
  std::vector<int> comboItems;
  std::vector<std::string> checkedButtons, enabledButtons;
};

DialogFace faceOf(const QWidget& dialog) {
  DialogFace face;
  for (const QListWidget* list : dialog.findChildren<QListWidget*>()) {
    std::vector<int> rows;
    for (const QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
    std::sort(rows.begin(), rows.end());
    face.selectedRows.push_back(rows);
  }
  for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>()) face.texts.push_back(edit->text().toStdString());
  for (const QComboBox* combo : dialog.findChildren<QComboBox*>()) face.comboItems.push_back(combo->currentIndex());
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    if (button->isChecked()) face.checkedButtons.push_back(button->text().toStdString());
    if (button->isEnabled()) face.enabledButtons.push_back(button->text().toStdString());
  }
  return face;
}

void expectSameFace(const DialogFace& opened, const DialogFace& walked) {
  EXPECT_EQ(walked.selectedRows, opened.selectedRows) << "selected rows of the lists";
  EXPECT_EQ(walked.texts, opened.texts) << "texts of the line edits";
  EXPECT_EQ(walked.comboItems, opened.comboItems) << "items of the combo boxes";
  EXPECT_EQ(walked.checkedButtons, opened.checkedButtons) << "buttons checked";
  EXPECT_EQ(walked.enabledButtons, opened.enabledButtons) << "buttons enabled";
}

QPushButton* buttonCalled(const QDialog& dialog, const QString& text) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text().remove('&') == text) return b;
  return nullptr;
}

// Tab pressed round the dialog; where the focus lands on a button named in
// `tried`, Space presses it, as a user does who tries it.
void walkRound(const std::vector<QString>& tried) {
  for (int k = 0; k < kTabPresses; ++k) {
    pressKey(Qt::Key_Tab);
    const auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (button && std::count(tried.begin(), tried.end(), button->text().remove('&'))) pressKey(Qt::Key_Space);
  }
}

// The variable whose label begins with text; 0 when none does.
int variableLabelled(const RCollection& c, const std::string& text) {
  for (int v = 1; v <= c.variables().varCount; ++v)
    if (std::string(c.variables().vars[static_cast<size_t>(v)].label).rfind(text, 0) == 0) return v;
  return 0;
}

std::vector<std::string> variableLabels(const RCollection& c) {
  std::vector<std::string> labels;
  for (int v = 1; v <= c.variables().varCount; ++v)
    labels.emplace_back(c.variables().vars[static_cast<size_t>(v)].label);
  return labels;
}

class FocusChoiceTest;

// One dialog: the state it opens on and the answers of the dialogs around
// the walked ones (`prepare`, which queues the walks too), the command that
// opens it, and what the user must get after OK (`check`).
struct FocusCase {
  const char* name;
  std::function<void(FocusChoiceTest&)> prepare;
  MenuKey menu;
  MenuPath path;
  std::function<void(FocusChoiceTest&)> check;
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class FocusChoiceTest : public UserWindowTest, public ::testing::WithParamInterface<FocusCase> {
 public:
  using UserWindowTest::prompter;
  using UserWindowTest::sectionMode;
  using UserWindowTest::window;

  // The next dialog walked round with Tab, `tried` pressed where the focus
  // lands on them, then OK clicked: the walk must leave it as it opened.
  void walkThenOk(std::vector<QString> tried = {}) {
    prompter.onDialog([tried](QDialog& d) {
      return execScripted(d, [&d, tried] {
        const DialogFace opened = faceOf(d);
        walkRound(tried);
        SCOPED_TRACE(d.metaObject()->className());
        expectSameFace(opened, faceOf(d));
        QPushButton* ok = buttonCalled(d, "OK");
        ASSERT_NE(ok, nullptr);
        clickWidget(*ok);
      });
    });
  }
  // The next dialog clicked: the row beginning with `row` in its list that
  // holds one, then the buttons in order.
  void clickThrough(const char* row, std::vector<QString> buttons) {
    prompter.onDialog([=](QDialog& d) {
      return execScripted(d, [&d, row, buttons] {
        QListWidget* list = nullptr;
        for (QListWidget* l : d.findChildren<QListWidget*>())
          if (!list && rowStarting(*l, row) >= 0) list = l;
        ASSERT_NE(list, nullptr) << row;
        clickRow(*list, rowStarting(*list, row));
        for (const QString& text : buttons) {
          QPushButton* b = buttonCalled(d, text);
          ASSERT_NE(b, nullptr) << text.toStdString();
          clickWidget(*b);
        }
      });
    });
  }
  // Any dialog after the walked ones: nothing more may be asked.
  void askNothingMore() {
    prompter.onDialog([](QDialog& d) {
      ADD_FAILURE() << "asked " << d.metaObject()->className();
      return 0;
    });
  }
  RCollection& collection() { return window->session().collection; }
  WindowSettings& sectionWindow() { return viewModel().window(kViewSection, 1); }
  std::string idFile() const { return window->session().collection.paths.basePath + ".idv"; }
  std::string p16cFile() const { return sharedDataFile(kP16CFile); }
  // A new, empty collection of the WHP bottle variables, opened.
  void openEmptyCollection() {
    makeEmptyWhpBottleCollection(temp, root.file("fresh"));
    ASSERT_EQ(window->session().collection.openFile(root.file("fresh.var")), 0);
  }
  std::vector<std::string> labelsBefore;
  int variablesBefore = 0;
  size_t promptsBefore = 0;
};

// The collection's temperatures, station by station.
StationTemperatures storedTemperatures(RCollection& c) {
  StationTemperatures t;
  const int v = variableLabelled(c, "TEMPERATURE [");
  for (int n = 1; n <= c.stationCount; ++n) {
    RStation st;
    EXPECT_EQ(c.readStation(n, &st, 0), 0) << "station " << n;
    std::vector<double>& values = t[st.header.station];
    for (int i = 0; i < st.count[1]; ++i)
      if (const float x = st.getValue(v, i, bromlet::xmiss); x != bromlet::xmiss) values.push_back(x);
  }
  for (auto& [station, values] : t) std::sort(values.begin(), values.end());
  return t;
}

const FocusCase kCases[] = {
    {"FindOutliers",
     [](FocusChoiceTest& t) {
       t.walkThenOk();
       t.askNothingMore();
     },
     MenuKey::Util,
     {cmd::FindOutliers},
     [](FocusChoiceTest& t) {
       ASSERT_EQ(t.prompter.prompts().size(), t.promptsBefore) << "a scan ran: " << t.prompter.prompts().back().text;
     }},
    {"ZVariableOfASectionWindow",
     [](FocusChoiceTest& t) {
       t.sectionMode();
       // The window's X is the section coordinate and it has no Z variable:
       // the list offers no item for it.
       WindowSettings& w = t.sectionWindow();
       w.xVar = 0;
       w.zVar = 0;
       w.plotMode = 0;
       w.redraw = 1;
       t.window->views().replot(0);
       t.walkThenOk();
     },
     MenuKey::DatWin,
     {kZVariableCommand},
     [](FocusChoiceTest& t) {
       EXPECT_EQ(t.sectionWindow().zVar, 0);
       EXPECT_EQ(t.sectionWindow().xVar, 0);
     }},
    {"IdentifyInDerivedVariables",
     [](FocusChoiceTest& t) {
       t.clickThrough("Depth(Press)", {"Add", "OK"});
       t.walkThenOk();
       t.askNothingMore();
     },
     MenuKey::Conf,
     {cmd::DerivedVariables},
     [](FocusChoiceTest& t) {
       EXPECT_EQ(t.collection().variables().varCount, t.variablesBefore) << "a variable made of inputs nobody chose";
       EXPECT_EQ(readFile(t.idFile()).find("Pressure [db]"), std::string::npos) << "an answer nobody gave was kept";
     }},
    {"ComposePatches",
     [](FocusChoiceTest& t) {
       writeFile(t.collection().paths.directory + "warm.ptc",
                 "3 SALNTY [PSS-78]\n2 TEMPERATURE\n4\n34.5 2.0\n35.5 2.0\n35.5 30.0\n34.5 2.0\n");
       t.clickThrough("Patches", {"Add", "OK"});
       t.walkThenOk({"Add", "Delete"});
     },
     MenuKey::Conf,
     {cmd::DerivedVariables},
     [](FocusChoiceTest& t) {
       EXPECT_EQ(t.collection().variables().varCount, t.variablesBefore) << "patches nobody chose";
     }},
    {"AddDeleteVariables",
     [](FocusChoiceTest& t) {
       t.walkThenOk({"Delete", "Edit", "Up", "Down"});
     },
     MenuKey::Coll,
     {cmd::AddDeleteVariables},
     [](FocusChoiceTest& t) { EXPECT_EQ(variableLabels(t.collection()), t.labelsBefore); }},
    {"ImportWhpBottleFile",
     [](FocusChoiceTest& t) {
       t.openEmptyCollection();
       t.prompter.chooseFileResult(t.p16cFile());
       t.walkThenOk();                        // which variable is the salinity
       t.walkThenOk({"Associate", "Undo"});  // the import options
       t.askNothingMore();
       t.prompter.answer("&OK");  // the summary
     },
     MenuKey::Imp,
     {subMenuStep(importSubMenu(0)), cmd::ImportWhpBottleFile},
     [](FocusChoiceTest& t) {
       EXPECT_EQ(readFile(t.idFile()).find("Salinity"), std::string::npos) << "an answer nobody gave was kept";
       const StationTemperatures expected = fileTemperatures(WhpRows(t.p16cFile()));
       const StationTemperatures stored = storedTemperatures(t.collection());
       ASSERT_EQ(stored.size(), expected.size()) << "stations";
       for (const auto& [station, values] : expected) {
         const auto found = stored.find(station);
         ASSERT_NE(found, stored.end()) << "station " << station;
         ASSERT_EQ(found->second.size(), values.size()) << "station " << station;
         for (size_t i = 0; i < values.size(); ++i)
           EXPECT_NEAR(found->second[i], values[i], 5e-4) << "station " << station;
       }
     }},
};

TEST_P(FocusChoiceTest, WalkingTheDialogWithTabChoosesNothing) {
  const FocusCase& c = GetParam();
  if (p16cFile().empty()) GTEST_SKIP() << "the public P16C sample is not available";
  openP16C("walk");
  ASSERT_NO_FATAL_FAILURE(showMainWindow(*window));
  labelsBefore = variableLabels(collection());
  variablesBefore = collection().variables().varCount;
  promptsBefore = prompter.prompts().size();
  ASSERT_NO_FATAL_FAILURE(c.prepare(*this));
  const size_t queued = prompter.unusedAnswers();
  const bool chosen = c.menu == MenuKey::DatWin
                          ? chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 1), c.path)
                          : chooseFromMenuBar(*window, c.menu, c.path);
  ASSERT_TRUE(chosen) << "the command was not chosen";
  EXPECT_LT(prompter.unusedAnswers(), queued) << "the dialog did not open";
  c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FocusChoiceTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

// The keys that select choose as a click does: the focus tabbed into the
// list of a section window's Z variable (which starts with no item), then
// Space takes the row the focus stands on and Down the row below it.
struct KeyChoiceCase {
  const char* name;
  Qt::Key key;
  int zVariable;
};

void PrintTo(const KeyChoiceCase& c, std::ostream* os) { *os << c.name; }

class KeyChoiceTest : public UserWindowTest, public ::testing::WithParamInterface<KeyChoiceCase> {};

const KeyChoiceCase kKeyCases[] = {
    {"SpaceTakesTheFocusedRow", Qt::Key_Space, 1},
    {"DownTakesTheNextRow", Qt::Key_Down, 2},
};

TEST_P(KeyChoiceTest, TheKeysThatSelectChooseTheZVariable) {
  const KeyChoiceCase& c = GetParam();
  if (sharedDataFile(kP16CFile).empty()) GTEST_SKIP() << "the public P16C sample is not available";
  openP16C("keys");
  ASSERT_NO_FATAL_FAILURE(showMainWindow(*window));
  sectionMode();
  WindowSettings& w = viewModel().window(kViewSection, 1);
  w.xVar = 0;
  w.zVar = 0;
  w.plotMode = 0;
  w.redraw = 1;
  window->views().replot(0);
  prompter.onDialog([key = c.key](QDialog& d) {
    return execScripted(d, [&d, key] {
      for (int k = 0; k < kTabPresses && !qobject_cast<QListWidget*>(QApplication::focusWidget()); ++k)
        pressKey(Qt::Key_Tab);
      ASSERT_NE(qobject_cast<QListWidget*>(QApplication::focusWidget()), nullptr) << "the list took no focus";
      pressKey(key);
      QPushButton* ok = buttonCalled(d, "OK");
      ASSERT_NE(ok, nullptr);
      clickWidget(*ok);
    });
  });
  ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 1), MenuPath{kZVariableCommand}));
  EXPECT_EQ(w.zVar, c.zVariable);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyChoiceTest, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyChoiceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qel::test
