// Keys on the Selection Criteria dialog of the real main window with the
// public P16C section: the keyboard focus walking through every page chooses
// nothing, so OK keeps every sample in the windows and in a command file's
// export; a validation variable chosen with the keys gets the range a click
// gives it.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRgb>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "qelmp/collection/dialogs/selcriteriadlg.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/scatter_windows.h"
#include "tests/qelmp/mainwin/window/user_input.h"
#include "tests/qelmp/mainwin/window/whp_rows.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

constexpr int kSelectionCriteria = cmd::EditSelectionCriteria;
constexpr int kExecuteBatchFile = cmd::ExecuteBatchFile;
// More presses than any page has controls: the focus goes round it.
constexpr int kTabPresses = 40;

// The spreadsheet's: the column headed by the temperature's label.
StationTemperatures exportedTemperatures(const std::string& text) {
  StationTemperatures t;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> names;
  auto fields = [](const std::string& l) {
    std::vector<std::string> out;
    std::istringstream cells(l);
    std::string cell;
    while (std::getline(cells, cell, '\t')) out.push_back(cell);
    return out;
  };
  if (!std::getline(in, line)) return t;
  names = fields(line);
  const size_t column = static_cast<size_t>(
      std::find_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("TEMPERATURE [", 0) == 0; }) -
      names.begin());
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = fields(line);
    if (column < cells.size() && !cells[column].empty()) t[cells[1]].push_back(std::stod(cells[column]));
  }
  for (auto& [station, values] : t) std::sort(values.begin(), values.end());
  return t;
}

class SelectionKeysTest : public P16CWindowTest {
 protected:
  // Each page's tab clicked, the keyboard focus walked round it with Tab,
  // then OK clicked.
  static void tabThroughEveryPage(selcriteriaDlg& d) {
    QTabBar* tabs = d.tabWidget->tabBar();
    for (int page = 0; page < d.tabWidget->count(); ++page) {
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
      ASSERT_EQ(d.tabWidget->currentIndex(), page);
      for (int k = 0; k < kTabPresses; ++k) pressKey(Qt::Key_Tab);
    }
    clickWidget(*d.buttonOk);
  }
  // The spreadsheet a command file's export_data writes, the file run from
  // File > Execute Batch File.
  std::string exportFromCommandFile(const std::string& name) {
    const std::string commands = root.file(name + ".cmd"), spreadsheet = root.file(name + ".txt");
    writeFile(commands, "export_data " + spreadsheet + "\n");
    prompter.chooseFileResult(commands);
    chooseCommand(*window, MenuKey::File, kExecuteBatchFile);
    return readFile(spreadsheet);
  }
};

// Tab through every page and OK: no validation variable is set, every
// temperature-salinity pair of the file is a dot of the SCATTER window, and
// the export holds every temperature of the file, station by station.
TEST_F(SelectionKeysTest, TabbingThroughEveryPageKeepsEverySample) {
  const WhpRows rows(sharedDataFile(kP16CFile));
  ASSERT_GT(rows.size(), 1000u);
  openP16C("tabs");
  useTemplate(cmd::TemplateScatter2);  // SCATTER 2 Win
  WindowSettings& w = temperatureSalinityWindow(1);
  w.xMin = 33.5f, w.xMax = 36.5f, w.yMin = 0.0f, w.yMax = 30.0f;
  w.dotColor = 4;
  window->views().replot(0);
  const SelectionCriteria before = window->session().collection.selection.criteria;

  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<selcriteriaDlg&>(d);
    return execScripted(dialog, [&dialog] { tabThroughEveryPage(dialog); });
  });
  chooseCommand(*window, MenuKey::Conf, kSelectionCriteria);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  const SelectionCriteria& after = window->session().collection.selection.criteria;
  EXPECT_EQ(after.validateVar, 0);
  EXPECT_FALSE(compareCriteria(before, after).sample);
  EXPECT_FALSE(compareCriteria(before, after).station);

  ASSERT_EQ(w.painted, 1);
  const QImage& canvas = *window->canvas()->pixmap;
  const QRgb dot = paletteColour(w.dotColor);
  int pairs = 0, shown = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    const double s = rows.value(r, "SALNTY"), t = rows.value(r, "CTDTMP");
    if (rows.text(r, "SALNTY_FLAG_W") != "2" || s == -999.0 || t == -999.0) continue;
    ++pairs;
    if (colourNear(canvas, windowPixel(w, static_cast<float>(s), static_cast<float>(t)), dot)) ++shown;
  }
  ASSERT_GT(pairs, 1000);
  EXPECT_EQ(shown, pairs) << "temperature-salinity pairs of the file without their dot";

  const StationTemperatures expected = fileTemperatures(rows);
  const StationTemperatures exported = exportedTemperatures(exportFromCommandFile("tabs"));
  ASSERT_EQ(exported.size(), expected.size()) << "stations with temperatures";
  for (const auto& [station, values] : expected) {
    const auto found = exported.find(station);
    ASSERT_NE(found, exported.end()) << "station " << station;
    ASSERT_EQ(found->second.size(), values.size()) << "station " << station;
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(found->second[i], values[i], 5e-4) << "station " << station;
  }
}

// On the Sample Selection page the keys choose a validation variable only
// as a click does: with the range 0 to 9999, never the empty 0 to 0.
TEST_F(SelectionKeysTest, KeysChooseAValidationVariableAsAClickDoes) {
  openP16C("keys");
  showMainWindow(*window);
  const struct {
    const char* keys;  // pressed after Tab brought the focus into the list
    std::vector<Qt::Key> presses;
    int validateVar;
    float min, max;
  } cases[] = {
      {"none", {}, 0, 0.0f, 0.0f},
      {"Down", {Qt::Key_Down}, 2, 0.0f, 9999.0f},
      {"Space", {Qt::Key_Space}, 1, 0.0f, 9999.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    window->session().collection.resetSelectionCriteria(window->session().collection.selection.criteria);
    DlgParamBlock.ptr1 = &window->session().collection;
    DlgParamBlock.mode = 1;
    selcriteriaDlg dialog(window);
    execScripted(dialog, [&] {
      QTabBar* tabs = dialog.tabWidget->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                        tabs->tabRect(dialog.tabWidget->indexOf(dialog.SelCritSample)).center());
      tabs->setFocus(Qt::TabFocusReason);  // where Tab goes on to the page
      pressKey(Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), dialog.validateList);
      for (Qt::Key key : c.presses) pressKey(key);
      clickWidget(*dialog.buttonOk);
    });
    const SelectionCriteria& k = window->session().collection.selection.criteria;
    EXPECT_EQ(k.validateVar, c.validateVar);
    EXPECT_FLOAT_EQ(k.validateMin, c.min);
    EXPECT_FLOAT_EQ(k.validateMax, c.max);
  }
}

}  // namespace
}  // namespace qel::test
