// Selection Criteria on the real main window: the dialog's fields change
// which stations the map draws, a polygon clicked on the map with QTest
// events restricts them to those inside it, a rectangle dragged there to
// those inside the box; the dialog as the domain step of an SD2 import;
// Define Patch writes the polygon clicked in a data window.
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/selection_criteria.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPoint>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/interactive.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/dialogs/selcriteriadlg.h"
#include "qelmp/collection/patch_definition.h"
#include "qelmp/collection/patch_files.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/nodc_readers.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"
#include "tests/qelmp/io/import/import_answers.h"
#include "tests/qelmp/io/import/import_inputs.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/map_tools_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class SelectionCriteriaTest : public MapToolsTest {
 protected:
  // The collection on the MAP mode's canvas.
  void openOnMap(const std::string& name) {
    open(name);
    dispatch(cmd::MapMode);
    ASSERT_EQ(window->session().collection.selection.validCount, 8);
  }
  // Runs command id with the dialog answered by answer and the tool it then
  // starts driven by steps.
  void dispatchWithDialog(int id, std::function<void(selcriteriaDlg&)> answer,
                          Steps steps = {}) {
    prompter.onDialog([answer](QDialog& d) {
      auto& dialog = dynamic_cast<selcriteriaDlg&>(d);
      answer(dialog);
      return dialog.result();
    });
    dispatchScripted(id, std::move(steps));
  }
  // The pixel of a position on the drawn map (default projection, the
  // domain's western limit negative).
  QPoint mapPixel(float lon, float lat) const {
    const MapSettings& m = viewModel().map;
    if (m.lonMin < 0.0f && lon > m.lonMax) lon -= 360.0f;
    return {m.pixelBox[0] + static_cast<int>((lon - m.projXMin) * m.xPixPerUser),
            m.pixelBox[3] + static_cast<int>((lat - m.projYMin) * m.yPixPerUser)};
  }
  std::function<void()> clickAt(float lon, float lat) {
    return
        [this, lon, lat] { QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier, mapPixel(lon, lat)); };
  }
  // Station numbers of the valid-station list, in order.
  std::vector<int> validStations() {
    std::vector<int> stations;
    for (int k = 1; k <= window->session().collection.selection.validCount; ++k) {
      StationListEntry e;
      if (window->session().collection.readValidStation(k, e)) stations.push_back(e.station);
    }
    return stations;
  }
  // Whether the map shows a dot of the map's dot colour at station n.
  bool dotShown(int n) const {
    const QImage image = window->canvas()->grab().toImage();
    const auto [lon, lat] = diagonalPosition(n);
    const QPoint p = mapPixel(lon, lat);
    const int c = viewModel().map.dotColor;
    const QColor dot(Vcolor[c][0], Vcolor[c][1], Vcolor[c][2]);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.pixelColor(p + QPoint(dx, dy)) == dot) return true;
    return false;
  }
};

// Internal numbers 3 to 6 typed into the dialog: the map draws those four.
TEST_F(SelectionCriteriaTest, DialogFieldsChangeWhichStationsTheMapDraws) {
  openOnMap("fields");
  dispatchWithDialog(cmd::EditSelectionCriteria, [](selcriteriaDlg& d) {
    d.numberFromEdit->setText("3");
    d.numberToEdit->setText("6");
    d.buttonOk->click();
  });
  EXPECT_EQ(validStations(), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(window->session().collection.selection.criteria.numberMin, 3);
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(dotShown(n), n >= 3 && n <= 6) << "station " << n;

  // Only the quality filter changed: a sample criterion, the map stays.
  dispatchWithDialog(cmd::EditSelectionCriteria, [](selcriteriaDlg& d) {
    d.cbAll->click();
    d.buttonOk->click();
  });
  EXPECT_EQ(window->session().collection.selection.criteria.qualityLimit, 8);
  EXPECT_EQ(window->session().collection.selection.criteria.sampleCriteriaChanged, 1);
  EXPECT_EQ(window->session().collection.selection.criteria.stationCriteriaChanged, 0);
  EXPECT_EQ(validStations(), (std::vector<int>{3, 4, 5, 6}));
}

// Cancel, and OK without a change, leave the criteria and the view as they were.
TEST_F(SelectionCriteriaTest, NothingChangedLeavesCriteriaAndView) {
  openOnMap("same");
  window->session().collection.selection.criteria.stationCriteriaChanged = 0;
  window->session().collection.selection.criteria.sampleCriteriaChanged = 0;
  const SelectionCriteria before = window->session().collection.selection.criteria;
  const int level = window->views().viewUndo().level();
  for (const bool ok : {false, true}) {
    dispatchWithDialog(cmd::EditSelectionCriteria, [ok](selcriteriaDlg& d) {
      d.numberFromEdit->setText("5");
      d.numberFromEdit->setText("1");
      (ok ? d.buttonOk : d.buttonCancel)->click();
    });
    EXPECT_FALSE(compareCriteria(before, window->session().collection.selection.criteria).station);
    EXPECT_EQ(window->session().collection.selection.criteria.stationCriteriaChanged, 0);
    EXPECT_EQ(window->views().viewUndo().level(), level) << "the snapshot taken back";
    EXPECT_EQ(window->session().collection.selection.validCount, 8);
  }
}

// A validation variable chosen in the dialog keeps the samples inside its
// range; "Relax Criteria" on the Sample Selection page switches it off for
// good, and every value of the current station is back.
TEST_F(SelectionCriteriaTest, RelaxingTheSampleSelectionSwitchesTheValidationOff) {
  openOnMap("validate");
  // Station 1 as the windows read it: with the sample criteria applied.
  const auto temperature = [this](int sample) {
    RStation st;
    EXPECT_EQ(window->session().collection.readStation(1, &st, 1), 0);
    return st.getValue(2, sample, bromlet::xmiss);
  };
  dispatchWithDialog(cmd::EditSelectionCriteria, [](selcriteriaDlg& d) {
    d.validateList->setCurrentRow(1);
    emit d.validateList->itemClicked(d.validateList->item(1));
    EXPECT_EQ(d.validateToEdit->text().toStdString(), "9999");
    d.validateFromEdit->setText("4.5");
    d.validateToEdit->setText("100");
    d.buttonOk->click();
  });
  EXPECT_EQ(window->session().collection.selection.criteria.validateVar, 2);
  EXPECT_FLOAT_EQ(window->session().collection.selection.criteria.validateMin, 4.5f);
  EXPECT_FLOAT_EQ(temperature(0), 5.0f);
  EXPECT_EQ(temperature(1), bromlet::xmiss) << "4.0 lies outside the range";

  dispatchWithDialog(cmd::EditSelectionCriteria, [](selcriteriaDlg& d) {
    EXPECT_EQ(d.validateList->currentRow(), 1);
    d.relaxSampleButton->click();
    EXPECT_EQ(d.validateList->currentRow(), -1);
    EXPECT_TRUE(d.validateFromEdit->text().isEmpty());
    d.buttonOk->click();
  });
  const SelectionCriteria& c = window->session().collection.selection.criteria;
  EXPECT_EQ(c.validateVar, 0);
  EXPECT_EQ(c.qualityLimit, 8);
  EXPECT_EQ(c.sampleCriteriaChanged, 1);
  EXPECT_FLOAT_EQ(temperature(0), 5.0f);
  EXPECT_FLOAT_EQ(temperature(1), 4.0f);

  // Opened again, the dialog shows no validation variable and OK keeps it off.
  dispatchWithDialog(cmd::EditSelectionCriteria, [](selcriteriaDlg& d) {
    EXPECT_EQ(d.validateList->currentRow(), -1);
    d.buttonOk->click();
  });
  EXPECT_EQ(window->session().collection.selection.criteria.validateVar, 0);
  EXPECT_FLOAT_EQ(temperature(1), 4.0f);
}

// A triangle clicked on the map holds stations 2 and 3; its bounding box
// would also hold 4 and 5. Three clicks and Enter close it.
TEST_F(SelectionCriteriaTest, PolygonClickedOnTheMapRestrictsTheDotsToThoseInside) {
  openOnMap("polygon");
  dispatchWithDialog(cmd::EditSelectionCriteria, [](selcriteriaDlg& d) { d.polygonButton->click(); },
                     {clickAt(-47, -35), clickAt(-25, -35), clickAt(-47, -13), typeKey(Qt::Key_Return)});
  const RCollection& c = window->session().collection;
  EXPECT_EQ(c.selection.criteria.usePolygon, 1);
  ASSERT_EQ(c.selection.polygon.count, 4) << "closed by the first point";
  EXPECT_EQ(c.selection.polygon.lon[3], c.selection.polygon.lon[0]);
  EXPECT_EQ(c.selection.polygon.lat[3], c.selection.polygon.lat[0]);
  const float perPixel = 1.0f / viewModel().map.xPixPerUser;
  EXPECT_NEAR(c.selection.polygon.lon[1], -25.0f, 2 * perPixel);
  EXPECT_NEAR(c.selection.criteria.lonMin, -47.0f, 2 * perPixel);
  EXPECT_NEAR(c.selection.criteria.latMax, -13.0f, 2 * perPixel);
  EXPECT_EQ(validStations(), (std::vector<int>{2, 3}));
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(dotShown(n), n == 2 || n == 3) << "station " << n;
  EXPECT_EQ(c.currentStation().picked().count(), 0);

  // A polygon whose last click lands on its first point is not closed again;
  // Escape leaves the criteria as they were.
  dispatchWithDialog(
      cmd::EditSelectionCriteria, [](selcriteriaDlg& d) { d.polygonButton->click(); },
      {clickAt(-60, -45), clickAt(-20, -45), clickAt(-40, 0), clickAt(-60, -45), typeKey(Qt::Key_Return)});
  EXPECT_EQ(c.selection.polygon.count, 4);
  EXPECT_EQ(validStations(), (std::vector<int>{1, 2, 3, 4}));
  dispatchWithDialog(cmd::EditSelectionCriteria, [](selcriteriaDlg& d) { d.polygonButton->click(); },
                     {clickAt(-50, -40), typeKey(Qt::Key_Escape)});
  EXPECT_EQ(validStations(), (std::vector<int>{1, 2, 3, 4}));
}

// Zoom on the Domain page: the box starts as the criteria's; its
// bottom-left corner dragged to (-40, -30) leaves stations 3 to 8.
TEST_F(SelectionCriteriaTest, RectangleDraggedOnTheMapBecomesTheCriteriaBox) {
  openOnMap("rectangle");
  const QPoint corner = mapPixel(-40.0f, -30.0f);
  Steps steps = dragSteps([] { return QPoint(VX.pixel(VX.umin), VY.pixel(VY.umin)); }, [=] { return corner; });
  steps.push_back(typeKey(Qt::Key_Return));
  dispatchWithDialog(
      cmd::EditSelectionCriteria, [](selcriteriaDlg& d) { d.zoomButton->click(); }, steps);
  const SelectionCriteria& k = window->session().collection.selection.criteria;
  const float perPixel = 1.0f / viewModel().map.xPixPerUser;
  EXPECT_NEAR(k.lonMin, -40.0f, 2 * perPixel);
  EXPECT_NEAR(k.latMin, -30.0f, 2 * perPixel);
  EXPECT_FLOAT_EQ(k.lonMax, viewModel().map.lonMax);
  EXPECT_EQ(k.usePolygon, 0);
  EXPECT_EQ(validStations(), (std::vector<int>{3, 4, 5, 6, 7, 8}));
}

// The quality boxes show the flags that pass; the validation list sets a
// wide range; the Date page's relaxing keeps 1900 to 2100; Zoom and
// Polygon need the map.
TEST_F(SelectionCriteriaTest, DialogControlsFollowTheirRules) {
  openOnMap("controls");
  DlgParamBlock.ptr1 = &window->session().collection;
  DlgParamBlock.mode = 0;
  selcriteriaDlg d(window);
  EXPECT_EQ(d.windowTitle(), "Selection Criteria");
  EXPECT_FALSE(d.zoomButton->isEnabled());
  EXPECT_FALSE(d.polygonButton->isEnabled());
  d.cbUnknown->click();
  EXPECT_TRUE(d.cbGood->isChecked());
  EXPECT_TRUE(d.cbUnknown->isChecked());
  EXPECT_FALSE(d.cbQuestionable->isChecked());
  d.cbAll->click();
  for (QCheckBox* b : {d.cbGood, d.cbUnknown, d.cbQuestionable, d.cbAll}) EXPECT_TRUE(b->isChecked());
  d.cbAll->click();  // a checked box sets its level again
  EXPECT_TRUE(d.cbAll->isChecked());
  EXPECT_EQ(d.criteria().qualityLimit, 8);

  d.validateList->setCurrentRow(1);
  emit d.validateList->itemClicked(d.validateList->item(1));
  EXPECT_EQ(d.validateFromEdit->text(), "0");
  EXPECT_EQ(d.validateToEdit->text(), "9999");
  EXPECT_EQ(d.criteria().validateVar, 2);

  d.yearFromEdit->setText("1776");
  d.relaxDateButton->click();
  EXPECT_EQ(d.yearFromEdit->text(), "1900");
  EXPECT_EQ(d.yearToEdit->text(), "2100");
  d.winterButton->click();
  EXPECT_TRUE(d.monthBoxes[0]->isChecked());
  EXPECT_FALSE(d.monthBoxes[3]->isChecked());

  d.yearToEdit->setText("not a year");
  d.buttonOk->click();
  EXPECT_EQ(DlgParamBlock.result, 1);
  const SelectionCriteria& k = window->session().collection.selection.criteria;
  EXPECT_EQ(k.yearMax, 2100) << "unreadable text keeps the value";
  EXPECT_EQ(k.validateVar, 2);
  EXPECT_EQ(k.sampleCriteriaChanged, 1);
  EXPECT_EQ(k.stationCriteriaChanged, 1);
  EXPECT_STREQ(k.months, "+++         ");
}

// The SD2 import asks for its domain with the selection dialog (here the
// latitudes 0 to 20) and stores only the station inside it; the user's
// criteria are back afterwards.
TEST_F(SelectionCriteriaTest, Sd2ImportStoresOnlyTheStationsInsideTheChosenDomain) {
  openOnMap("sd2");
  window->session().collection.selection.criteria.yearMin = 1234;
  const std::string path = root.file("d.sd2");
  writeFile(path, sd2Master() + sd2Second("south") + sd2Level("   10", "12345", '3') +
                      sd2Master("N10000W010000") + sd2Second("north") + sd2Level("   10", "12345", '3'));
  prompter.chooseFileResult(path);
  answerImportOptions(prompter);
  bool asked = false;
  prompter.onDialog([&](QDialog& d) {
    auto& dialog = dynamic_cast<selcriteriaDlg&>(d);
    asked = true;
    EXPECT_TRUE(dialog.zoomButton->isEnabled()) << "the map is there to pick on";
    dialog.latMinEdit->setText("0");
    dialog.latMaxEdit->setText("20");
    dialog.buttonOk->click();
    return 1;
  });
  prompter.answer("&OK");  // the summary
  dispatch(cmd::ImportSd2File);
  EXPECT_TRUE(asked);
  RCollection& c = window->session().collection;
  ASSERT_EQ(c.stationCount, 9);
  RStation st;
  ASSERT_EQ(c.readStation(9, &st, 0), 0);
  EXPECT_STREQ(st.header.station, "north");
  EXPECT_NEAR(st.header.lon, 350.0f, 1e-4);
  EXPECT_EQ(c.selection.criteria.yearMin, 1234);
}

// A WOA94 station at 30 W on a map from 60 W to 60 E: inside a domain of
// 40 W to 20 W chosen in the dialog, outside one of 0 to 20 E. The station
// files keep longitudes from 0 to 360.
TEST_F(SelectionCriteriaTest, Woa94DomainAcrossGreenwichTakesWesternStations) {
  openOnMap("woa");
  ASSERT_EQ(clampMapDomain(viewModel(), window->session().collection, -60.0f, -90.0f, 60.0f, 90.0f), 1);
  const std::string path = root.file("w.ol");
  writeFile(path, woaHeader("W", 10.0f, -30.0f, 1, 0, {1}) + woaValues({{10.0f, 0}, {12.5f, 0}}));
  const struct {
    const char *west, *east;
    int stored;
  } cases[] = {{"-40", "-20", 1}, {"0", "20", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.west);
    prompter.chooseFileResult(path);
    answerImportOptions(prompter);
    prompter.onDialog([&c](QDialog& d) {
      auto& dialog = dynamic_cast<selcriteriaDlg&>(d);
      dialog.lonMinEdit->setText(c.west);
      dialog.lonMaxEdit->setText(c.east);
      dialog.buttonOk->click();
      return 1;
    });
    prompter.answer("&OK");
    const int before = window->session().collection.stationCount;
    dispatch(cmd::ImportWoa94File);
    ASSERT_EQ(window->session().collection.stationCount, before + c.stored);
    if (c.stored == 0) continue;
    RStation st;
    ASSERT_EQ(window->session().collection.readStation(before + 1, &st, 0), 0);
    EXPECT_FLOAT_EQ(st.header.lon, 330.0f);
  }
}

TEST_F(SelectionCriteriaTest, CancelledImportDomainImportsNothing) {
  openOnMap("sd2none");
  const std::string path = root.file("n.sd2");
  writeFile(path, sd2Master("N10000W010000") + sd2Second("north") + sd2Level("   10"));
  prompter.chooseFileResult(path);
  answerImportOptions(prompter);
  prompter.onDialog([](QDialog& d) {
    dynamic_cast<selcriteriaDlg&>(d).buttonCancel->click();
    return 0;
  });
  dispatch(cmd::ImportSd2File);
  EXPECT_EQ(window->session().collection.stationCount, 8);
}

// Define Patch in a SCATTER window of salinity against temperature: three
// points clicked and a name give the closed polygon in that file.
TEST_F(SelectionCriteriaTest, DefinePatchWritesTheClickedPolygon) {
  openOnMap("patch");
  dispatch(cmd::ScatterMode);  // SCATTER mode
  WindowSettings& w = viewModel().window(kViewScatter, 1);
  w.xVar = 3;
  w.yVar = -2;
  w.xMin = 34.0f, w.xMax = 36.0f, w.yMin = 10.0f, w.yMax = 0.0f;
  w.redraw = 1;
  window->views().replot(0);
  const auto at = [&w](float s, float t) {
    return QPoint(w.pixelBox[0] + static_cast<int>((s - w.xMin) * w.xPixPerUser),
                  w.pixelBox[3] + static_cast<int>((t - w.yMin) * w.yPixPerUser));
  };
  movePointer(window->canvas(), at(35.0f, 5.0f));
  ASSERT_EQ(window->pointer().hitWindow, 1);
  prompter.onDialog([](QDialog& d) {
    auto& edit = dynamic_cast<smpleditDlg&>(d);
    EXPECT_EQ(edit.windowTitle(), "Enter Patch Name");
    edit.LineEdit1->setText("warm");
    edit.PushButton1->click();
    return 1;
  });
  RCanvas* canvas = window->canvas();
  const auto click = [&](float s, float t) {
    return [=] { QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at(s, t)); };
  };
  CanvasScript script({click(34.5f, 8.0f), click(35.5f, 8.0f), click(35.0f, 2.0f), typeKey(Qt::Key_Return)});
  dispatch(cmd::DefinePatch);
  ASSERT_TRUE(script.finished());
  PatchDefinition patch;
  std::snprintf(patch.fileName, sizeof patch.fileName, "warm.ptc");
  ASSERT_EQ(readPatchFile(window->session().collection.paths, patch), 0);
  EXPECT_EQ(patch.xVar, 3);
  EXPECT_EQ(patch.yVar, 2) << "the reversed axis as its variable";
  ASSERT_EQ(patch.pointCount, 4);
  EXPECT_NEAR(patch.x[0], 34.5f, 0.02f);
  EXPECT_NEAR(patch.y[2], 2.0f, 0.1f);
  EXPECT_EQ(patch.x[3], patch.x[0]);
  EXPECT_EQ(patch.y[3], patch.y[0]);
}

}  // namespace
}  // namespace qel::test
