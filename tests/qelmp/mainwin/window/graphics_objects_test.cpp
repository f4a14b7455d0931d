// Graphics objects in the real main window: every kind made with its tool
// by clicks on the canvas lands where it was clicked, a dragged object moves
// by the drag, the topmost object is hit and deleting it puts the canvas
// back, every kind travels through ".gob" files, and the layout view.
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "bromlet/projection.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/dialogs/gopannotationdlg.h"
#include "qelmp/views/objects/dialogs/goppathdlg.h"
#include "qelmp/views/objects/dialogs/gopsymboldlg.h"
#include "qelmp/views/objects/dialogs/gopsymbolsetdlg.h"
#include "qelmp/views/objects/dialogs/selsymbsetdlg.h"
#include "qelmp/views/objects/gob_file.h"
#include "qelmp/views/objects/gobject_outline.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/graphics_objects_fixture.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// The dialog answer is queued before the tool runs, because the annotation dialog opens inside the
// dispatched command. When runTool returns, the click and the dialog are both done and the table
// can be read.
TEST_F(GraphicsObjectsTest, AnAnnotationStandsWhereItWasClicked) {
  openScatter("label");
  const QPoint at = pixelOf(35.0f, 10.0f);
  answer<gopannotationDlg>([](gopannotationDlg& d) { d.LineEdit1->setText("Front"); });
  runTool(cmd::AddAnnotation, at, {[&] { click(at); }});
  // The checks rely on a new object being the last entry of the table. Reading the table before
  // the tool has run would give an older object.
  const GObject& o = lastObject();
  ASSERT_EQ(o.type, GO_ANNOTATION);
  const auto& a = std::get<GOAnnotation>(o.body);
  EXPECT_STREQ(a.Text, "Front");
  EXPECT_EQ(a.owner, -1);
  EXPECT_EQ(a.iParentWin, 1);
  // pixelOf cuts the position to whole pixels, so the click can lie a little off 35.0 and 10.0.
  // The tolerances allow for that: 0.02 is one percent of the salinity range of 2, and 0.15 is
  // under one percent of the temperature range of 20.
  EXPECT_NEAR(a.x, 35.0f, 0.02f);
  EXPECT_NEAR(a.y, 10.0f, 0.15f);
  // Aligned at its lower left: the text box starts at the clicked pixel.
  EXPECT_NEAR(o.outlineX[0], at.x(), 1);
  EXPECT_NEAR(o.outlineY[0], at.y(), 1);
  // Canvas rows count downwards, so -6 looks above the clicked pixel, inside a text box that
  // extends right and up from its lower left corner.
  EXPECT_TRUE(colourNear(canvas(), at + QPoint(12, -6), paletteColour(0), 6)) << "black text right of the click";
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
}

TEST_F(GraphicsObjectsTest, ACancelledOrEmptyAnnotationLeavesNothing) {
  openScatter("nolabel");
  // Both values are taken before the first attempt, so one comparison at the end covers both ways
  // of giving up. The undo level is included because an abandoned annotation must not leave a step
  // that undoes nothing.
  const int objects = gobjectTable().count(), level = window->views().viewUndo().level();
  const QPoint at = pixelOf(35.0f, 10.0f);
  // Returning 0 without processOK plays the Cancel button. The second attempt does accept, but
  // with the text left empty, so it goes through the OK path and must still create nothing.
  prompter.onDialog([](QDialog&) { return 0; });
  runTool(cmd::AddAnnotation, at, {[&] { click(at); }});
  answer<gopannotationDlg>();  // OK with no text
  runTool(cmd::AddAnnotation, at, {[&] { click(at); }});
  EXPECT_EQ(gobjectTable().count(), objects);
  EXPECT_EQ(window->views().viewUndo().level(), level);
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
}

TEST_F(GraphicsObjectsTest, SymbolsAndLinesAreDrawnAtTheClickedPixels) {
  openScatter("marks");
  const QPoint s = pixelOf(34.5f, 15.0f);
  answer<gopsymbolDlg>();
  runTool(cmd::AddSymbol, s, {[&] { click(s); }});
  ASSERT_EQ(lastObject().type, GO_SYMBOL);
  // The expected colour is read from the new object, so the check does not depend on which fill
  // colour the dialog offers first.
  EXPECT_TRUE(colourNear(canvas(), s, paletteColour(std::get<GOSymbol>(lastObject().body).FillColor)));

  const QPoint a = pixelOf(34.3f, 3.0f), b = pixelOf(35.7f, 6.0f);
  answer<goppathDlg>();
  // The script holds just the two clicks. If the line tool waited for more input,
  // script.finished() alone would not show it, but runTool's time-out check would.
  runTool(cmd::AddLine, a, {[&] { click(a); }, [&] { click(b); }});
  ASSERT_EQ(lastObject().type, GO_LINE);
  EXPECT_EQ(std::get<GOPath>(lastObject().body).nPts, 2) << "the line ends at its second click";
  // The midpoint lies well away from both clicked ends, so a hit there shows that the stroke was
  // drawn and not merely its end points.
  EXPECT_TRUE(colourNear(canvas(), (a + b) / 2, paletteColour(0)));

  const QPoint c = pixelOf(35.2f, 18.0f);
  answer<goppathDlg>();
  // Unlike the line, a polyline has no fixed number of points, so the Return key ends it. The key
  // adds no point of its own, which is why three clicks give exactly three points.
  runTool(cmd::AddPolyline, a,
          {[&] { click(a); }, [&] { click(c); }, [&] { click(b); }, [&] { typeKey(Qt::Key_Return); }});
  ASSERT_EQ(lastObject().type, GO_POLYLINE);
  EXPECT_EQ(std::get<GOPath>(lastObject().body).nPts, 3);
  // Neither midpoint lies on the line drawn earlier from a to b. The first is near 34.75 and 10.5,
  // where that line is at about 4; the second is near 35.45 and 12, where it is at about 5.5.
  EXPECT_TRUE(colourNear(canvas(), (a + c) / 2, paletteColour(0)));
  EXPECT_TRUE(colourNear(canvas(), (c + b) / 2, paletteColour(0)));
}

TEST_F(GraphicsObjectsTest, APolygonIsClosedAndFilled) {
  openScatter("area");
  const QPoint a = pixelOf(34.2f, 2.0f), b = pixelOf(35.0f, 2.0f), c = pixelOf(34.6f, 8.0f);
  // The list index is one higher than the colour it selects: index 5 gives FillColor 4 below, just
  // as index 11 gives colour 10 in the edit test.
  answer<goppathDlg>([](goppathDlg& d) { d.FillColor->setCurrentIndex(5); });
  runTool(cmd::AddPolygon, a,
          {[&] { click(a); }, [&] { click(b); }, [&] { click(c); }, [&] { typeKey(Qt::Key_Return); }});
  ASSERT_EQ(lastObject().type, GO_POLYGON);
  const auto& p = std::get<GOPath>(lastObject().body);
  // Three clicks give four points, since the outline is closed by repeating the first one. The
  // count is asserted because the next lines read index 3.
  ASSERT_EQ(p.nPts, 4);
  // The coordinates are compared exactly, without a tolerance, because the closing point has to
  // equal the first one and not just lie near it.
  EXPECT_EQ(p.x[3], p.x[0]);
  EXPECT_EQ(p.y[3], p.y[0]);
  EXPECT_EQ(p.FillColor, 4);
  // The mean of the corners, at about 34.6 and 4, is inside any triangle and here far from its
  // outline, so a single pixel can be compared exactly with the fill colour.
  EXPECT_EQ(canvas().pixel((a + b + c) / 3), paletteColour(4));
}

// Accepted at once, the rubber band is the middle fifth of the window.
TEST_F(GraphicsObjectsTest, RectanglesAndEllipsesFollowTheRubberBand) {
  openScatter("boxes");
  const QPoint middle = pixelOf(35.0f, 10.0f);
  for (int id : {cmd::AddRectangle, cmd::AddEllipse}) {
    SCOPED_TRACE(id);
    // Index 0 comes before the entry of colour 0, so neither shape is given a palette colour as
    // its fill.
    answer<goppathDlg>([](goppathDlg& d) { d.FillColor->setCurrentIndex(0); });
    runTool(id, middle, {[&] { typeKey(Qt::Key_Return); }});
    const GObject& o = lastObject();
    const auto& p = std::get<GOPath>(o.body);
    ASSERT_EQ(o.type, GO_POLYGON);
    // Both tools store a GO_POLYGON, so the type cannot tell them apart. The owner and the number
    // of points do.
    EXPECT_EQ(p.owner, id == cmd::AddRectangle ? 13 : 14);
    // A rectangle has its four corners plus the repeated first one. The ellipse is approximated by
    // 50 points, of which the last again equals the first.
    ASSERT_EQ(p.nPts, id == cmd::AddRectangle ? 5 : 50);
    EXPECT_EQ(p.x.back(), p.x.front());
    // A fifth of the salinity range of 2 is 0.4, so the band reaches 0.2 to each side of 35.0. A
    // fifth of the temperature range of 20 is 4, so it reaches from 8 to 12.
    const float rightEdge = 35.2f, top = 12.0f;
    EXPECT_NEAR(*std::max_element(p.x.begin(), p.x.end()), rightEdge, 0.01f);
    EXPECT_NEAR(*std::max_element(p.y.begin(), p.y.end()), top, 0.1f);
    EXPECT_TRUE(colourNear(canvas(), pixelOf(rightEdge, 10.0f), paletteColour(0)));
  }
}

TEST_F(GraphicsObjectsTest, ASymbolSetMarksTheChosenSamples) {
  openScatter("sets");
  const QPoint middle = pixelOf(35.0f, 10.0f);
  // This tool opens two dialogs one after the other, first the choice of samples and then the look
  // of the symbols, so the answers must be queued in that order.
  prompter.onDialog([](QDialog& d) {
    auto& choice = dynamic_cast<selsymbsetDlg&>(d);
    choice.processAdd();
    choice.processOK();
    return 1;
  });
  answer<gopsymbolsetDlg>();
  // The script is empty because the samples come from the dialog and no click on the canvas is
  // needed.
  runTool(cmd::AddSymbolSet, middle, {});
  int sets = 0, legends = 0;
  for (int i = 0; i < gobjectTable().count(); ++i) {
    sets += gobjectTable().at(i).type == GO_SYMBOLSET;
    legends += gobjectTable().at(i).type == GO_LEGENDSET;
  }
  ASSERT_EQ(sets, 1);
  EXPECT_EQ(legends, 1) << "the window's legend lists it";
  // The set is looked up by its type, since the legend is an object in the same table and
  // lastObject() need not be the set.
  const GObject* set = nullptr;
  for (int i = 0; i < gobjectTable().count(); ++i)
    if (gobjectTable().at(i).type == GO_SYMBOLSET) set = &gobjectTable().at(i);
  const auto& s = std::get<GOSymbolSet>(set->body);
  EXPECT_EQ(s.nPts, samplesInCollection());
  // Each sample is marked, except where the legend at the window's upper
  // left covers it.
  for (const ProfileSpec& p : stations())
    for (size_t i = 0; i < p.depth.size(); ++i) {
      const QPoint at = pixelOf(p.salinity[i], p.temperature[i]);
      // The hit test returns a negative object number where nothing lies, so that is ruled out
      // before the table is indexed. The first sample, 34.4 and 17, sits near the upper left
      // corner, where the legend can hide it.
      const GObjectHit hit = gobjectAt(at.x(), at.y());
      if (hit.object >= 0 && gobjectTable().at(hit.object).type == GO_LEGENDSET) continue;
      EXPECT_TRUE(colourNear(canvas(), at, paletteColour(s.FillColor), 2)) << p.salinity[i] << " " << p.temperature[i];
    }
}

// The selection composes the points entry by entry; removing an entry takes
// its points out and moves the later entries' points down.
TEST_F(GraphicsObjectsTest, TheSymbolSetSelectionAddsAndRemovesEntries) {
  openScatter("choice");
  std::vector<float> x(100), y(100);
  RStation scratch;
  // The parameter block is global and could still carry values of an earlier dialog. It is cleared
  // first and filled before the dialog is constructed, and the buffers it points to are declared
  // earlier so that they outlive the dialog.
  resetDlgParamBlock();
  DlgParamBlock.ptr1 = &window->session().collection;
  DlgParamBlock.ptr2 = x.data();
  DlgParamBlock.ptr3 = y.data();
  DlgParamBlock.ptr4 = &scratch;
  DlgParamBlock.window = 1;
  DlgParamBlock.mode = 100;
  selsymbsetDlg dialog(viewModel(), window->session().currentStation.picked(), kViewScatter);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Symbol Set - Selection");
  ASSERT_EQ(dialog.LBCruises->count(), 1);
  ASSERT_EQ(dialog.LBStations->count(), 3) << "the stations of the one cruise, all chosen";
  EXPECT_EQ(dialog.LBSamples->item(0)->text().toStdString(), "All Samples");
  // One station at a time: its samples are listed, the entry named after it.
  const auto chooseStation = [&](int row) {
    // All three stations start out selected, so the old selection has to be cleared; otherwise
    // selecting a row would change nothing.
    dialog.LBStations->clearSelection();
    dialog.LBStations->item(row)->setSelected(true);
    dialog.selStations();
  };
  for (int row : {0, 1, 2}) {
    chooseStation(row);
    ASSERT_EQ(dialog.LBSamples->count(), 3);
    // The middle entry gets two samples and its neighbours three. With unequal sizes, a removal
    // that took out the wrong number of points would show up in the values checked below.
    if (row == 1) dialog.LBSamples->item(2)->setSelected(false);
    if (row == 1) dialog.selSamples();
    dialog.processAdd();
  }
  ASSERT_EQ(dialog.LBSelected->count(), 3);
  const std::string cruise = dialog.LBCruises->item(0)->text().toStdString();
  // rfind with start position 0 can match only at the beginning, so this tests that the entry's
  // label starts with the cruise name.
  EXPECT_EQ(dialog.LBSelected->item(0)->text().toStdString().rfind(cruise + ": ", 0), 0u);
  EXPECT_NE(dialog.LBSelected->item(0)->text().toStdString().find(" <B>"), std::string::npos);
  // The entries hold 3, 2 and 3 points, at indices 0 to 2, 3 to 4 and 5 to 7. Removing the middle
  // one leaves 6, and the third station's points move from index 5 down to index 3.
  dialog.LBSelected->item(1)->setSelected(true);
  dialog.processRemove();
  dialog.processOK();
  ASSERT_EQ(DlgParamBlock.result, 6) << "three samples of the first and of the third station";
  const std::vector<ProfileSpec> list = stations();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(x[static_cast<size_t>(i)], list[0].salinity[static_cast<size_t>(i)], 1e-4);
    // After the move, indices 3 to 5 must hold the third station: salinities 34.8, 35.2 and 35.6
    // with temperatures 15, 9 and 3.
    EXPECT_NEAR(x[static_cast<size_t>(i + 3)], list[2].salinity[static_cast<size_t>(i)], 1e-4);
    EXPECT_NEAR(y[static_cast<size_t>(i + 3)], list[2].temperature[static_cast<size_t>(i)], 1e-4);
  }
  // After the removal, row 1 of the list is the third station's entry, which had been row 2.
  EXPECT_EQ(std::string(DlgParamBlock.text), dialog.LBSelected->item(1)->text().toStdString())
      << "the label of the entry added last";
}

TEST_F(GraphicsObjectsTest, EditObjectRedrawsItInItsNewLook) {
  openScatter("edit");
  const QPoint at = pixelOf(35.0f, 10.0f);
  answer<gopsymbolDlg>([](gopsymbolDlg& d) { d.LESize->setText("5"); });
  runTool(cmd::AddSymbol, at, {[&] { click(at); }});
  const int index = gobjectTable().count() - 1;
  // EditObject works on the object last hit by the pointer, so a hit test has to come before the
  // command.
  window->hitTestCanvas(at.x(), at.y());
  ASSERT_EQ(window->pointer().hitObject, index);
  // The level is read after the symbol was added, so that only the effect of the edit is measured.
  const int level = window->views().viewUndo().level();
  prompter.onDialog([](QDialog&) { return 0; });
  dispatch(cmd::EditObject);
  EXPECT_EQ(window->views().viewUndo().level(), level) << "a cancelled edit takes its snapshot back";
  answer<gopsymbolDlg>([](gopsymbolDlg& d) { d.BackgroundColor->setCurrentIndex(11); });
  // The pointer is placed again so that the second edit starts from a fresh hit, whatever state
  // the cancelled one left.
  window->hitTestCanvas(at.x(), at.y());
  dispatch(cmd::EditObject);
  EXPECT_EQ(std::get<GOSymbol>(gobjectTable().at(index).body).FillColor, 10);
  EXPECT_TRUE(colourNear(canvas(), at, paletteColour(10)));
}

TEST_F(GraphicsObjectsTest, DraggingMovesAnObjectByTheDragDistance) {
  openScatter("drag");
  const QPoint at = pixelOf(35.0f, 10.0f);
  answer<gopsymbolDlg>([](gopsymbolDlg& d) { d.LESize->setText("5"); });
  runTool(cmd::AddSymbol, at, {[&] { click(at); }});
  const int index = gobjectTable().count() - 1;
  // s refers to the object in the table and shows its new place after the drag, while x and y are
  // copies that keep the old one.
  const auto& s = std::get<GOSymbol>(gobjectTable().at(index).body);
  const float x = s.x, y = s.y;
  const QPoint by(40, -25);
  window->hitTestCanvas(at.x(), at.y());
  ASSERT_EQ(window->pointer().hitObject, index);
  // The script must exist before the button is pressed: the drag runs in a loop inside the press,
  // and only these steps move the pointer and release the button to end it.
  CanvasScript script({[&] { QTest::mouseMove(window->canvas(), at + by / 2); },
                       [&] { QTest::mouseMove(window->canvas(), at + by); },
                       [&] { QTest::mouseRelease(window->canvas(), Qt::LeftButton, Qt::NoModifier, at + by); }});
  QTest::mousePress(window->canvas(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_TRUE(script.finished());
  const WindowSettings& w = viewModel().window(kViewScatter, 1);
  EXPECT_NEAR(s.x, x + static_cast<float>(by.x()) / w.xPixPerUser, 1e-3);
  // pixelOf adds the scaled temperature to the window's lower edge, so yPixPerUser is negative.
  // Dragging up by 25 pixels therefore raises the temperature.
  EXPECT_NEAR(s.y, y + static_cast<float>(by.y()) / w.yPixPerUser, 1e-2);
  EXPECT_TRUE(colourNear(canvas(), at + by, paletteColour(s.FillColor)));
  EXPECT_FALSE(colourNear(canvas(), at, paletteColour(s.FillColor), 2)) << "gone from where it was";
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
}

TEST_F(GraphicsObjectsTest, TheTopmostObjectIsHitAndDeletingItPutsTheCanvasBack) {
  openScatter("delete");
  const QPoint at = pixelOf(35.0f, 10.0f);
  answer<gopsymbolDlg>([](gopsymbolDlg& d) { d.LESize->setText("6"); });
  runTool(cmd::AddSymbol, at, {[&] { click(at); }});
  // canvas() refers to the live image, which later drawing changes, so a separate copy is kept for
  // the comparison.
  const QImage before = canvas().copy();
  const QPoint beside = at + QPoint(5, 0);
  answer<gopsymbolDlg>([](gopsymbolDlg& d) {
    d.LESize->setText("6");
    d.BackgroundColor->setCurrentIndex(3);
  });
  runTool(cmd::AddSymbol, beside, {[&] { click(beside); }});
  // Without this, a second symbol that was not drawn at all would let the comparison after the
  // deletion pass.
  ASSERT_NE(canvas(), before);
  // The point is 2 pixels from the first symbol's centre and 3 from the second's. Hitting the
  // second one shows that drawing order decides, not distance.
  window->hitTestCanvas(at.x() + 2, at.y());
  EXPECT_EQ(window->pointer().hitObject, gobjectTable().count() - 1) << "the later one lies on top";
  dispatch(cmd::DeleteObject);
  const WindowSettings& w = viewModel().window(kViewScatter, 1);
  const QRect inside(QPoint(w.pixelBox[0], w.pixelBox[1]), QPoint(w.pixelBox[2], w.pixelBox[3]));
  EXPECT_EQ(canvas().copy(inside), before.copy(inside)) << "every pixel of the window as it was before the symbol";
  window->hitTestCanvas(at.x() + 2, at.y());
  // The table is one shorter now, so the same expression names the first symbol.
  EXPECT_EQ(window->pointer().hitObject, gobjectTable().count() - 1) << "now the first symbol";
}

// Export each object (40822), delete all (40824), import the files (40811):
// the same objects come back.
TEST_F(GraphicsObjectsTest, EveryKindTravelsThroughObjectFiles) {
  openScatter("files");
  placeOneOfEachKind();
  const int count = gobjectTable().count();
  // Appended, not "o" + ...: GCC 12 takes that for an overlapping copy (-Wrestrict).
  const auto objectFile = [&](int i) { return root.file(std::string("o").append(std::to_string(i)).append(".gob")); };
  std::vector<std::string> sections;
  std::vector<int> kinds;
  for (int i = 0; i < count; ++i) {
    const GObject& o = gobjectTable().at(i);
    // Automatic objects and those with an empty section are passed over here and in the later
    // collecting loop, so both lists cover the same sort of object.
    if (isAutomaticGObject(o) || gobjectSection(o, false, -2, -2).empty()) continue;
    sections.push_back(gobjectSection(o, false, -2, -2));
    // A line is expected back as a polyline, so its kind is translated before the comparison.
    kinds.push_back(o.type == GO_LINE ? GO_POLYLINE : o.type);
    // The object is chosen by its index instead of by a hit test, so it does not matter whether
    // another object covers it.
    window->pointer().hitObject = i;
    prompter.chooseFileResult(objectFile(i));
    prompter.onDialog([](QDialog& d) {
      dynamic_cast<smpleditDlg&>(d).processOK();
      return 1;
    });
    dispatch(cmd::ExportObject);
  }
  // Six is the number placed by the fixture: annotation, symbol, line, polyline, polygon and
  // symbol set. The legend is not among them.
  ASSERT_EQ(sections.size(), 6u);
  EXPECT_EQ(prompter.fileRequests().back().caption, "Select Graphics Object File ...");
  dispatch(cmd::DeleteAllObjects);
  for (int i = 0; i < gobjectTable().count(); ++i)
    EXPECT_TRUE(isAutomaticGObject(gobjectTable().at(i))) << "only the axis titles of the new plot";
  for (int i = 0; i < count; ++i) {
    const std::string file = objectFile(i);
    // The files are named by table index, so skipped objects leave gaps. Importing in rising order
    // keeps the sequence, which the comparison of the lists depends on.
    if (!fs::exists(file)) continue;
    window->hitTestCanvas(pixelOf(35.0f, 10.0f).x(), pixelOf(35.0f, 10.0f).y());
    prompter.chooseFileResult(file);
    dispatch(cmd::ImportObjects);
  }
  std::vector<std::string> back;
  std::vector<int> backKinds;
  for (int i = 0; i < gobjectTable().count(); ++i) {
    const GObject& o = gobjectTable().at(i);
    if (isAutomaticGObject(o) || gobjectSection(o, false, -2, -2).empty()) continue;
    back.push_back(gobjectSection(o, false, -2, -2));
    backKinds.push_back(o.type);
  }
  EXPECT_EQ(back, sections);
  EXPECT_EQ(backKinds, kinds);
  // An answer left over would mean that some export or import did not ask for its file or its
  // text.
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
}

TEST_F(GraphicsObjectsTest, TheLayoutViewFramesTheWindowsAndCancelKeepsTheLayout) {
  openScatter("layout");
  const int count = viewModel().windowCounts[kViewScatter];
  dispatch(cmd::GraphicsLayout);
  ASSERT_EQ(window->session().runStatus.runState(), kRunLayoutView);
  // Vertical grid lines every half centimetre, seen in the canvas's top row.
  const int ppc = static_cast<int>(VX.pixPerPage);
  int lines = 0, expected = 0;
  for (int k = 1; k <= 1 + static_cast<int>(2.0f * VX.pageLength); ++k) {
    // Multiplying before halving keeps the rounding below one pixel. With 35 pixels per
    // centimetre, the tenth line is at 175, whereas ten steps of a halved 17 would end at 170.
    const int column = k * ppc / 2;
    if (column >= canvas().width()) break;
    // Only columns that fall on the canvas are counted, so the expected number follows the canvas
    // width.
    ++expected;
    lines += colourNear(canvas(), {column, 1}, paletteColour(7), 1) ? 1 : 0;
  }
  EXPECT_EQ(lines, expected);
  const WindowSettings& w = viewModel().window(kViewScatter, 1);
  EXPECT_EQ(w.painted, 1);
  EXPECT_TRUE(colourNear(canvas(), {w.pixelBox[0], (w.pixelBox[1] + w.pixelBox[3]) / 2}, paletteColour(0)));
  // A twin of window 1, then Cancel: the layout as it was.
  window->hitTestCanvas((w.pixelBox[0] + w.pixelBox[2]) / 2, (w.pixelBox[1] + w.pixelBox[3]) / 2);
  // CreateTwin acts on the window under the pointer, so the test first makes sure that this is
  // window 1.
  ASSERT_EQ(window->pointer().menuWindow, 1);
  dispatch(cmd::CreateTwin);
  EXPECT_EQ(viewModel().windowCounts[kViewScatter], count + 1);
  EXPECT_EQ(window->session().runStatus.runState(), kRunLayoutView);
  dispatch(cmd::CancelLayout);
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
  EXPECT_EQ(viewModel().windowCounts[kViewScatter], count);
  // Again with Accept: the twin stays and is plotted.
  dispatch(cmd::GraphicsLayout);
  window->hitTestCanvas((w.pixelBox[0] + w.pixelBox[2]) / 2, (w.pixelBox[1] + w.pixelBox[3]) / 2);
  dispatch(cmd::CreateTwin);
  dispatch(cmd::AcceptLayout);
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
  ASSERT_EQ(viewModel().windowCounts[kViewScatter], count + 1);
  // The twin takes the number after the existing windows, so count + 1 addresses it.
  EXPECT_EQ(viewModel().window(kViewScatter, count + 1).painted, 1);
}


// Canvas texts are set in the font of the settings at their own size times
// the settings' font factor, on every machine alike: an annotation's filled
// box grows with its size and with the factor of General Settings.
TEST_F(GraphicsObjectsTest, AnnotationsTakeTheirSizeAndTheFontFactorOfTheSettings) {
  openScatter("fonts");
  const auto generalSettings = [this](const char* factor) {
    prompter.onDialog([factor](QDialog& d) {
      auto& dialog = dynamic_cast<generalsettingsDlg&>(d);
      dialog.LineEdit1->setText(factor);
      dialog.accept();
      dialog.processOK();
      return 1;
    });
    dispatch(cmd::GeneralSettings);
    // Events still waiting after the settings change are handled here, before the test goes on to
    // measure.
    QCoreApplication::processEvents();
  };
  // Accepted as shown first, so that the font family stays the dialog's own.
  generalSettings("1.00");
  GObject* label = gobjectTable().create(GO_ANNOTATION, -1, 1, 1, 1, 0, 0);
  auto& a = std::get<GOAnnotation>(label->body);
  std::strcpy(a.Text, "Front");
  a.x = 34.3f;
  a.y = 12.0f;
  // The box is filled with a colour that can be counted, which makes its area measurable.
  a.bckgrdColor = 7;
  const auto boxPixels = [this, label](int size) {
    std::get<GOAnnotation>(label->body).ptSize = size;
    // The new size shows only after a redraw. The flag is set before the replot, and the outline
    // is read after it.
    viewModel().window(kViewScatter, 1).redraw = 1;
    window->views().replot(0);
    const GObject& o = *label;
    const auto [left, right] = std::minmax_element(o.outlineX.begin(), o.outlineX.end());
    const auto [top, bottom] = std::minmax_element(o.outlineY.begin(), o.outlineY.end());
    int pixels = 0;
    for (int y = *top; y <= *bottom; ++y)
      for (int x = *left; x <= *right; ++x) pixels += canvas().pixel(x, y) == paletteColour(7) ? 1 : 0;
    return pixels;
  };
  const int small = boxPixels(10), large = boxPixels(20);
  // A lower bound on the small box keeps the next check meaningful, since three times zero would
  // be passed by almost anything.
  EXPECT_GT(small, 50);
  // Width and height both double, so the area grows about fourfold. Asking for more than threefold
  // leaves room for the text pixels, which are not counted.
  EXPECT_GT(large, 3 * small) << "twice the size, four times the box";
  generalSettings("2.00");
  EXPECT_FLOAT_EQ(window->session().settings.font.fontScaleFac, 2.0f);
  // 10 times 2 equals 20 times 1, so the areas should agree. A fifth of the larger area is allowed
  // for differences in rounding and glyph shapes.
  EXPECT_NEAR(boxPixels(10), large, large / 5) << "size 10 at factor 2 as size 20 at factor 1";
}

}  // namespace
}  // namespace qel::test
