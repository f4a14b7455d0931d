// Changes of the variable set in the real main window on the public P16C
// section. Add/Delete Variables with a variable moved to the top that some
// stations lack asks first, telling how many stations would go: No leaves
// every file of the collection as it was, Yes deletes exactly the stations
// without it (counted from the header file as the test reads it). After any
// change (a reorder, a derived variable deleted while another has its
// label) every window shows the variable it showed, on a range that holds
// the current station's values of it, and is drawn at once: judged on the
// screen by the oracle of current_station_oracle.h.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/dialogs/colvardefdlg.h"
#include "qelmp/collection/dialogs/defdrvvar.h"
#include "qelmp/collection/dialogs/defexpression.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/dialogs/selaxvar.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/info/strip_text.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/folder_contents.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/profile_oracle.h"
#include "tests/qelmp/mainwin/window/user_input.h"
#include "tests/qelmp/mainwin/window/variable_list_answers.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

constexpr int kAddDeleteVariables = cmd::AddDeleteVariables;
constexpr int kDerivedVariables = cmd::DerivedVariables;
constexpr int kXVariable = cmd::XVariable;
constexpr char kChangeCaption[] = "Changing collection variable set ...";

// The stations of a header file (little-endian "QEL4.0", records of the 80
// header bytes and one int16 count per variable) as "cruise/station", and
// those among them with values of variable v.
struct HeaderFileStations {
  std::multiset<std::string> all, with;
};
HeaderFileStations headerFileStations(const std::string& hob, int variables, int v) {
  const std::string bytes = readFile(hob);
  const size_t record = 80 + 2 * static_cast<size_t>(variables);
  HeaderFileStations stations;
  for (size_t at = 6; at + record <= bytes.size(); at += record) {
    const std::string name = std::string(bytes.c_str() + at) + "/" + std::string(bytes.c_str() + at + 21);
    const size_t count = at + 80 + 2 * static_cast<size_t>(v - 1);
    const int values = static_cast<int16_t>(static_cast<uint8_t>(bytes[count]) | static_cast<uint8_t>(bytes[count + 1]) << 8);
    stations.all.insert(name);
    if (values > 0) stations.with.insert(name);
  }
  return stations;
}

// The labels of the variables on the axes of every window of the mode, by window.
using AxisLabels = std::map<int, std::vector<std::string>>;

class VariableSetChangeTest : public P16CWindowTest {
 protected:
  int variableNumber(const std::string& start) const {
    const RCollection& c = window->session().collection;
    for (int v = 1; v <= c.variables().varCount; ++v)
      if (std::string(c.variables().vars[static_cast<size_t>(v)].label).rfind(start, 0) == 0) return v;
    return 0;
  }
  AxisLabels axisLabels() const {
    const RCollection& c = window->session().collection;
    const int mode = window->session().runStatus.viewMode();
    AxisLabels labels;
    for (int n = 1; n <= viewModel().windowCounts[mode]; ++n) {
      const WindowSettings& w = viewModel().window(mode, n);
      for (const int v : {w.xVar, w.yVar})
        labels[n].push_back(std::abs(v) < kVariableSlots ? c.variables().vars[static_cast<size_t>(std::abs(v))].label
                                                         : "?");
    }
    return labels;
  }
  // Add/Delete Variables: the variable whose label starts with `label`
  // moved up to row `to` with the Up button, then OK.
  void moveUp(const std::string& label, int to) {
    answerVariableListEdit(prompter, label, to);
    chooseCommand(*window, MenuKey::Coll, kAddDeleteVariables);
    ASSERT_EQ(prompter.unusedAnswers(), 0u);
  }
  // Configure > Derived Variables: an Expression of the variable whose
  // label starts with `input`, under the label the dialog proposes.
  void defineExpression(const std::string& input, const std::string& formula) {
    prompter.onDialog([](QDialog& d) {
      auto& dialog = dynamic_cast<defdrvvarDlg&>(d);
      return execScripted(dialog, [&dialog] {
        clickRow(*dialog.Choices, rowStarting(*dialog.Choices, "Expression"));
        clickWidget(*dialog.AddButton);
        clickWidget(*dialog.OKButton);
      });
    });
    prompter.onDialog([input, formula](QDialog& d) {
      auto& expression = dynamic_cast<defexpressionDlg&>(d);
      EXPECT_EQ(expression.Label->text().toStdString(), "New Var [units]");
      expression.Choices->setCurrentRow(rowStarting(*expression.Choices, input));
      expression.AddButton->click();
      expression.Expression->setPlainText(QString::fromStdString(formula));
      expression.OKButton->click();
      return expression.result();
    });
    chooseCommand(*window, MenuKey::Conf, kDerivedVariables);
    ASSERT_EQ(prompter.unusedAnswers(), 0u);
  }
  // Every window of the view mode drawn, the current station shown where
  // its values lie, and each window's ranges holding most of them.
  void expectWindowsShowTheirData(const std::string& when) {
    expectWindowFramesDrawn(grabCanvas());
    EXPECT_EQ(currentStationFaults(*window), "") << when;
    const RStation& s = window->session().currentStation.station();
    const int limit = window->session().collection.selection.criteria.qualityLimit;
    const int mode = window->session().runStatus.viewMode();
    for (int n = 1; n <= viewModel().windowCounts[mode]; ++n) {
      const WindowSettings& w = viewModel().window(mode, n);
      int withValues = 0;
      for (int i = 0; i < s.count[1]; ++i)
        withValues += oracleValue(s, std::abs(w.xVar), i, limit) != bromlet::xmiss &&
                              oracleValue(s, std::abs(w.yVar), i, limit) != bromlet::xmiss
                          ? 1
                          : 0;
      const auto inRange = profileInWindow(s, limit, w).size();
      EXPECT_GE(inRange * 2, static_cast<size_t>(withValues))
          << when << ": window " << n << " holds " << inRange << " of the " << withValues
          << " samples of the current station in its ranges " << w.xMin << ".." << w.xMax << ", " << w.yMin << ".."
          << w.yMax;
    }
  }
};

TEST_F(VariableSetChangeTest, AVariableMovedToTheTopThatStationsLackAsksAndNoKeepsEveryFile) {
  openP16C("trit");
  showWholeCanvas(*window);
  const int tritium = variableNumber("TRITUM");
  ASSERT_GT(tritium, 1);
  const int variables = window->session().collection.variables().storedVarCount;
  const HeaderFileStations before = headerFileStations(root.file("trit.hob"), variables, tritium);
  ASSERT_EQ(before.all.size(), 107u);
  ASSERT_GT(before.with.size(), 0u);
  ASSERT_LT(before.with.size(), before.all.size());
  const FolderContents files = folderContents(root.path());
  const std::string told = platform::cformat("%zu of the %zu stations hold no value of TRITUM [TU]",
                                             before.all.size() - before.with.size(), before.all.size());

  prompter.answer("&No");
  ASSERT_NO_FATAL_FAILURE(moveUp("TRITUM", 0));
  ASSERT_EQ(prompter.captionCount(kChangeCaption), 1) << "no question before the stations go";
  EXPECT_NE(prompter.prompts().back().text.find(told), std::string::npos) << prompter.prompts().back().text;
  EXPECT_EQ(folderChanges(files, folderContents(root.path())), "") << "No changes no file of the collection";
  EXPECT_EQ(window->session().collection.stationCount, 107);
  EXPECT_EQ(variableNumber("TRITUM"), tritium);

  prompter.answer("&Yes");
  ASSERT_NO_FATAL_FAILURE(moveUp("TRITUM", 0));
  EXPECT_EQ(prompter.captionCount(kChangeCaption), 2);
  EXPECT_EQ(variableNumber("TRITUM"), 1);
  EXPECT_EQ(window->session().collection.stationCount, static_cast<int>(before.with.size()));
  const HeaderFileStations after = headerFileStations(root.file("trit.hob"), variables, 1);
  EXPECT_EQ(after.all, before.with) << "exactly the stations with tritium are left";
  EXPECT_EQ(after.with, before.with);
  EXPECT_EQ(window->session().collection.selection.validCount, static_cast<int>(before.with.size()));
  expectWindowsShowTheirData("after the stations without tritium went");
}

// SALNTY moved above TEMPERATURE: no station goes, nothing is asked, and
// every window of the STATION and the SCATTER layout shows what it showed.
TEST_F(VariableSetChangeTest, AReorderLeavesEveryWindowShowingItsVariable) {
  openP16C("order");
  showWholeCanvas(*window);
  const int temperature = variableNumber("TEMPERATURE");
  useTemplate(cmd::TemplateScatter2);  // SCATTER 2 Win
  const AxisLabels scatter = axisLabels();
  useTemplate(cmd::TemplateStation2);  // STATION 2 Win
  const AxisLabels station = axisLabels();

  ASSERT_NO_FATAL_FAILURE(moveUp("SALNTY", temperature - 1));
  EXPECT_EQ(prompter.captionCount(kChangeCaption), 0);
  EXPECT_EQ(variableNumber("TEMPERATURE"), temperature + 1);
  EXPECT_EQ(window->session().collection.stationCount, 107);
  EXPECT_EQ(axisLabels(), station);
  expectWindowsShowTheirData("STATION, after the reorder");
  useTemplate(cmd::TemplateScatter2);
  EXPECT_EQ(axisLabels(), scatter);
}

// OXYGEN moved to the top: the samples lie in the order of oxygen, yet
// each station's deepest depth stays the depth of its deepest sample (the
// largest of its depths as the test reads them), and the text strip shows
// it for the current station.
TEST_F(VariableSetChangeTest, AVariableOtherThanDepthAtTheTopLeavesTheDeepestDepths) {
  openP16C("oxtop");
  RCollection& c = window->session().collection;
  const int depth = variableNumber("DEPTH");
  ASSERT_EQ(depth, 1);
  std::map<std::string, float> deepest;
  const auto stationName = [](const RStation& s) {
    return platform::cformat("%s/%s at %.3f %.3f %d", s.header.cruise, s.header.station, s.header.lon, s.header.lat,
                             s.count[1]);
  };
  RStation s;
  for (int n = 1; n <= c.stationCount; ++n) {
    ASSERT_EQ(c.readStation(n, &s, 0), 0);
    float largest = 0.0f;
    for (int i = 0; i < s.count[1]; ++i) largest = std::max(largest, s.getValue(depth, i, 0.0f));
    deepest[stationName(s)] = largest;
  }

  ASSERT_NO_FATAL_FAILURE(moveUp("OXYGEN", 0));
  ASSERT_EQ(variableNumber("OXYGEN"), 1);
  ASSERT_EQ(c.stationCount, static_cast<int>(deepest.size())) << "every station holds oxygen";
  int checked = 0;
  for (int n = 1; n <= c.stationCount; ++n) {
    ASSERT_EQ(c.readStation(n, &s, 0), 0);
    ASSERT_EQ(deepest.count(stationName(s)), 1u);
    EXPECT_FLOAT_EQ(s.header.deepestDepth, deepest[stationName(s)]) << stationName(s);
    checked += s.header.deepestDepth > 1000.0f ? 1 : 0;
  }
  EXPECT_GT(checked, 10) << "deep stations, whose oxygen values lie far below their depths";
  const RStation& current = window->session().currentStation.station();
  const std::string shown = platform::cformat("  %dm/%dm  ", static_cast<int>(deepest[stationName(current)]),
                                              static_cast<int>(current.header.bottomDepth));
  EXPECT_NE(window->txtWin()->text().line1.find(shown), std::string::npos) << window->txtWin()->text().line1;
}

// An Expression in the usual notation is refused when it is defined, the
// message naming the token the language lacks; the same in postfix is
// taken.
TEST_F(VariableSetChangeTest, AnExpressionTokenOutsideTheLanguageIsRefused) {
  openP16C("infix");
  const int variables = window->session().collection.variables().varCount;
  ASSERT_NO_FATAL_FAILURE(defineExpression("TEMPERATURE", "#1*2"));
  ASSERT_EQ(prompter.captionCount("Invalid Expression ..."), 1);
  EXPECT_EQ(prompter.prompts().back().text,
            "\"#1*2\" is neither an input (#1, #2, ...), a number, an operand nor an operator.\n\n"
            "Postfix, blanks between tokens: operands first, then the operator (#1 2 *).");
  EXPECT_EQ(window->session().collection.variables().varCount, variables) << "no variable defined";
  EXPECT_EQ(window->session().collection.variables().macroVarCount, 0) << "no formula slot taken";

  ASSERT_NO_FATAL_FAILURE(defineExpression("TEMPERATURE", "#1 2 *"));
  EXPECT_EQ(prompter.captionCount("Invalid Expression ..."), 1);
  EXPECT_EQ(window->session().collection.variables().varCount, variables + 1);
}

// Two Expressions under the label the dialog proposes, the first shown by
// window 1 and the second by window 2; the first deleted: window 2 shows
// the second under its new number on its range, and window 1, whose
// variable is gone, is not taken for one showing the second: it finds its
// range anew from what it shows now.
TEST_F(VariableSetChangeTest, DeletingOneOfTwoVariablesOfOneLabelLeavesEachWindowItsData) {
  openP16C("twins");
  showWholeCanvas(*window);
  const int stored = window->session().collection.variables().varCount;
  for (const char* input : {"TEMPERATURE", "SALNTY"}) ASSERT_NO_FATAL_FAILURE(defineExpression(input, "#1"));
  ASSERT_EQ(window->session().collection.variables().varCount, stored + 2);
  for (const int n : {1, 2}) {
    pointAt(n);
    prompter.onDialog([n](QDialog& d) {
      auto& dialog = dynamic_cast<selaxvarDlg&>(d);
      int row = -1;
      for (int r = 0, seen = 0; r < dialog.ListBox1->count() && row < 0; ++r)
        if (dialog.ListBox1->item(r)->text().startsWith("New Var") && ++seen == n) row = r;
      dialog.ListBox1->setCurrentRow(row);
      dialog.PushButton1->click();
      return 1;
    });
    dispatch(kXVariable);
    ASSERT_EQ(viewModel().window(kViewStation, n).xVar, stored + n);
  }
  expectWindowsShowTheirData("both expressions shown");

  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<defdrvvarDlg&>(d);
    return execScripted(dialog, [&dialog] {
      clickRow(*dialog.Defined, 0);
      clickWidget(*dialog.DeleteButton);
      clickWidget(*dialog.OKButton);
    });
  });
  chooseCommand(*window, MenuKey::Conf, kDerivedVariables);
  ASSERT_EQ(window->session().collection.variables().varCount, stored + 1);
  EXPECT_EQ(viewModel().window(kViewStation, 2).xVar, stored + 1) << "window 2 follows its expression";
  expectWindowsShowTheirData("the first expression deleted");
}

}  // namespace
}  // namespace qel::test
