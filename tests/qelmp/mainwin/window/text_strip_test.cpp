// The station text strip and the popup window of the real main window: the
// pointer resting on a part of the strip opens the popup on that part, the
// strip's context menu reaches Edit Header, a new current station closes
// the popup, 'Y' toggles it, and a gazetteer feature under the pointer on
// the map is named and highlighted.
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "bromlet/gazetteer.h"
#include "bromlet/interactive.h"
#include "qelmp/collection/dialogs/defvarsettingsdlg.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/info/popup_content.h"
#include "qelmp/views/info/rpopupwin.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/info/strip_text.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/paint_counter.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/timeouts.h"

namespace qel::test {
namespace {

std::vector<ProfileSpec> stripStations() {
  std::vector<ProfileSpec> stations;
  for (int n = 0; n < 3; ++n) {
    ProfileSpec s;
    s.lon = 200.0f + 20.0f * n;
    s.lat = -30.0f + 20.0f * n;
    s.depth = {10.0f, 100.0f, 300.0f};
    s.temperature = {18.0f - n, 12.0f - n, 6.0f - n};
    s.salinity = {34.5f, 34.7f, 34.9f};
    stations.push_back(s);
  }
  return stations;
}

class TextStripTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->session().paths.coastDir = sourceDir() + "/data/coast/";
    window->createMenuBar();
    mCGS.idle = 1;
    bromlet::KBInitialize();
    makeProfileCollection(temp, root.file("strip"), stripStations());
    ASSERT_EQ(window->session().collection.openFile(root.file("strip.var")), 0);
    window->session().currentStation.select(window->session().collection, 2, 1);
  }
  void TearDown() override {
    mCGS.idle = 1;
    bromlet::GazetteerFree(&currentGazetteer());
    MainWindowTest::TearDown();
  }

  RTxtWin& strip() { return *window->txtWin(); }
  void hover(QWidget* widget, QPoint p) {
    QCursor::setPos(widget->mapToGlobal(p));
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(widget->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }
  // The middle of column range [from, to) on line 1, or on lines 2 and 3.
  QPoint lineOne(int from, int to) { return {(from + to) * strip().charWidth() / 2, strip().firstLineBottom() / 2}; }
  QPoint field(int k) {
    const auto& fields = strip().text().fields;
    const int end = fields[static_cast<size_t>(k)].endColumn;
    return {(end - 1) * strip().charWidth(), (strip().firstLineBottom() + strip().height()) / 2};
  }
  // Rests the pointer at p of the strip until the popup opens.
  RPopupWin* restOn(QPoint p) {
    hover(window->txtWin(), p);
    return QTest::qWaitFor([&] { return window->popupWin() != nullptr; }, kWaitMs) ? window->popupWin() : nullptr;
  }
  std::string label(int v) { return window->session().collection.variables().vars[static_cast<size_t>(v)].plainLabel; }
  static std::string rowText(const RPopupWin& popup, const std::string& label) {
    for (const PopupRow& row : popup.rows())
      if (row.label == label) return row.value;
    return "(none)";
  }
};

TEST_F(TextStripTest, RestingOnTheSampleColumnShowsEveryValueOfTheSample) {
  RPopupWin* popup = restOn(field(0));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->kind(), kPopupSample);
  EXPECT_EQ(popup->heading(), "Data for level: 2/3");
  // Station 2's second sample: 100 m, 11 degrees, 34.7; all flagged good.
  EXPECT_EQ(rowText(*popup, label(1) + ":"), "100");
  EXPECT_EQ(rowText(*popup, label(2) + ":"), "11");
  EXPECT_EQ(rowText(*popup, label(3) + ":"), "34.7");
  for (const PopupRow& row : popup->rows()) EXPECT_EQ(row.colour, 2) << row.label;
  // A framed yellow window inside the main window.
  EXPECT_TRUE(window->rect().contains(popup->geometry()));
  const QImage shown = popup->grab().toImage();
  EXPECT_EQ(shown.pixelColor(shown.width() / 2, 3), QColor(255, 255, 200));
  EXPECT_EQ(shown.pixelColor(0, shown.height() / 2), QColor(Qt::black));

  // On to the temperature field: its value with its quality.
  hover(window->txtWin(), field(2));
  EXPECT_EQ(window->popupWin(), nullptr) << "a new field closes the popup at once";
  EXPECT_EQ(window->pointer().hoverVariable, 2);
  popup = restOn(field(2));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->kind(), kPopupValue);
  EXPECT_EQ(popup->text(), "2: " + label(2) + "= 11    QF= good");
}

// The value fields round to the variable's decimals: 8.786 with two shows
// 8.79, 34.9876 with three 34.988 (not the digits cut off after them).
TEST_F(TextStripTest, ValueFieldsShowTheValuesRounded) {
  RStation st;
  ASSERT_EQ(window->session().collection.readStation(2, &st, 0), 0);
  st.values[static_cast<size_t>(st.start[2] + 1)] = 8.786f;
  st.values[static_cast<size_t>(st.start[3] + 1)] = 34.9876f;
  ASSERT_EQ(window->session().collection.writeStation(2, &st, 0), 0);
  window->session().currentStation.select(window->session().collection, 2, 1);
  const StripText& t = strip().text();
  const auto shown = [&](int v) {
    for (const StripField& f : t.fields)
      if (f.variable == v) {
        const int width = window->session().collection.variables().vars[static_cast<size_t>(v)].width;
        return t.line3.substr(static_cast<size_t>(f.endColumn - width), static_cast<size_t>(width));
      }
    return std::string("(none)");
  };
  EXPECT_EQ(shown(2), "   8.79") << t.line3;
  EXPECT_EQ(shown(3), " 34.988") << t.line3;
}

// In the SURFACE layout the strip's fields show iso-surface variables:
// Variables Settings opens on the variable behind the field pointed at.
TEST_F(TextStripTest, VariablesSettingsOpensOnTheVariableOfASurfaceField) {
  window->getSelectedID(cmd::TemplateSurface4);  // SURFACE 4 Win
  window->processMenuItem();
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewSurface);
  ASSERT_TRUE(viewModel().isoSurfaces.valid);
  const StripText& t = strip().text();
  ASSERT_GE(t.fields.size(), 2u);
  hover(window->txtWin(), field(1));
  const int iso = t.fields[1].variable;
  ASSERT_EQ(window->pointer().hoverVariable, iso);
  const int behind = window->session().collection.variables().isoVars[static_cast<size_t>(iso)].variable;
  ASSERT_NE(behind, iso) << "the field's own index would open another variable";
  int shown = -1;
  prompter.onDialog([&shown](QDialog& d) {
    shown = dynamic_cast<defvarsettingsDlg&>(d).ComboBox1->currentIndex() + 1;
    return 0;
  });
  window->getSelectedID(cmd::VariableSettings);
  window->processMenuItem();
  EXPECT_EQ(shown, behind);
}

// Moving on from one field to the next waits 200 ms; coming into the fields
// from elsewhere or leaving them 500 ms.
TEST_F(TextStripTest, TheHoverTimerWaitsLessFromFieldToField) {
  QTimer& timer = strip().hoverTimer();
  const struct {
    QPoint at;
    int interval;
  } moves[] = {{lineOne(0, 1), 0}, {field(1), 500}, {field(2), 200}, {field(0), 200}, {lineOne(0, 1), 500}};
  hover(window->txtWin(), lineOne(0, 1));  // off every field and area
  for (const auto& m : moves) {
    timer.stop();
    hover(window->txtWin(), m.at);
    EXPECT_EQ(timer.isActive(), m.interval != 0) << m.at.x() << "," << m.at.y();
    if (m.interval) {
      EXPECT_EQ(timer.interval(), m.interval);
    }
  }
}

// A popup that would reach beyond the main window moves back inside it.
TEST_F(TextStripTest, APopupStaysInsideTheMainWindow) {
  window->resize(300, 220);
  RPopupWin* popup = restOn(lineOne(strip().text().stationStart, strip().text().stationEnd));
  ASSERT_NE(popup, nullptr);
  const QRect shown = popup->geometry();
  EXPECT_GE(shown.left(), 0);
  EXPECT_GE(shown.top(), 0);
  EXPECT_TRUE(shown.right() < window->width() || shown.left() == 0) << shown.x() << " " << shown.width();
  EXPECT_TRUE(shown.bottom() < window->height() || shown.top() == 0) << shown.y() << " " << shown.height();
  EXPECT_GT(shown.width(), 0);
}

TEST_F(TextStripTest, LineOneOpensCriteriaCruiseAndVariables) {
  const StripText& text = strip().text();
  RPopupWin* popup = restOn(lineOne(1, text.headerEnd));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->kind(), kPopupSelectionCriteria);
  EXPECT_EQ(rowText(*popup, "Domain:"), "Map Domain");
  EXPECT_EQ(rowText(*popup, "Data quality filter:"), "good/unkn");

  window->closePopupWindow();
  popup = restOn(lineOne(text.cruiseStart, text.cruiseEnd));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->kind(), kPopupCruise);
  EXPECT_EQ(rowText(*popup, "Label:"), "P16");
  EXPECT_EQ(rowText(*popup, "# Stations:"), "3");
  EXPECT_EQ(rowText(*popup, "Time:"), "Sep/03/1991 - Sep/03/1991");

  window->closePopupWindow();
  popup = restOn(lineOne(text.stationStart, text.stationEnd));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->kind(), kPopupVariables);
  ASSERT_EQ(popup->availability().size(), 3u);
  EXPECT_EQ(popup->availability()[1].station, "100");
}

TEST_F(TextStripTest, ANewCurrentStationClosesThePopupWithoutAMove) {
  ASSERT_NE(restOn(field(0)), nullptr);
  QTest::keyPress(window, Qt::Key_Right);
  EXPECT_EQ(window->popupWin(), nullptr);
  EXPECT_EQ(window->session().currentStation.cursor().index, 3);
  EXPECT_EQ(strip().text().line1.substr(0, 13), "[3/3]  3: P16");
}

// 'Y' opens the key toggle's popup, which shows nothing, in place of an
// open one, and closes it again.
TEST_F(TextStripTest, YTogglesThePopupWindow) {
  window->resize(800, 600);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  ASSERT_NE(restOn(field(0)), nullptr);
  QTest::keyRelease(window, Qt::Key_Y);
  EXPECT_EQ(window->popupWin(), nullptr) << "the open popup closes";
  QTest::keyRelease(window, Qt::Key_Y);
  ASSERT_NE(window->popupWin(), nullptr);
  EXPECT_EQ(window->popupWin()->kind(), kPopupNone);
  EXPECT_EQ(window->popupWin()->geometry(), QRect(0, 0, 0, 0));
  // Going, it repaints the canvas: the highlight of a feature goes with it.
  int paints = 0;
  PaintCounter counter(window->canvas(), paints);
  QTest::keyRelease(window, Qt::Key_Y);
  EXPECT_EQ(window->popupWin(), nullptr);
  EXPECT_GE(paints, 1);
}

// A right click on the strip opens its menu; Edit Header edits the current
// station, Edit Data the variable of the field under the pointer.
TEST_F(TextStripTest, TheContextMenuReachesEditHeaderAndEditData) {
  const struct {
    int field, id;
    std::string title;
  } cases[] = {{1, cmd::EditHeader, "Edit Station Header"}, {2, cmd::EditData, "Edit Data - " + label(2)}};
  for (const auto& k : cases) {
    hover(window->txtWin(), field(k.field));
    bool enabled = false;
    QTimer::singleShot(0, [&] {
      auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(open, nullptr);
      EXPECT_EQ(open, window->menu(MenuKey::TxtWin));
      QAction* item = findAction(open, k.id);
      enabled = item->isEnabled();
      if (!enabled) {
        open->close();
        return;
      }
      open->setActiveAction(item);
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(open, &enter);
    });
    QString dialogShown;
    prompter.onDialog([&](QDialog& dialog) {
      dialogShown = dialog.windowTitle();
      return 0;
    });
    QTest::mouseClick(window->txtWin(), Qt::RightButton, Qt::NoModifier, field(k.field));
    EXPECT_TRUE(enabled) << k.id;
    EXPECT_EQ(dialogShown.toLatin1().toStdString(), k.title);
    EXPECT_EQ(window->menuState().selectedId, kNoCommand);
  }
}

TEST_F(TextStripTest, WhileAToolWaitsClicksGoToTheKeyRing) {
  mCGS.idle = 0;
  bool menuOpened = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* open = QApplication::activePopupWidget()) {
      menuOpened = true;
      open->close();
    }
  });
  QTest::mouseClick(window->txtWin(), Qt::RightButton, Qt::NoModifier, QPoint(30, 20));
  QTest::mouseClick(window->txtWin(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 21));
  const int expected[4][3] = {{bromlet::kRightPressed, 30, 20},
                              {bromlet::kRightReleased, 30, 20},
                              {bromlet::kLeftPressed, 40, 21},
                              {bromlet::kLeftReleased, 40, 21}};
  for (const auto& e : expected) {
    ASSERT_FALSE(bromlet::KBEmpty);
    int type = 0, one = 0, two = 0;
    bromlet::KBGetKey(&type, &one, &two);
    EXPECT_EQ(type, e[0]);
    EXPECT_EQ(one, e[1]);
    EXPECT_EQ(two, e[2]);
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(menuOpened);
}

// A gazetteer feature near the resting pointer is named in a popup and
// drawn over the map in the marker colour; moving on closes the popup.
TEST_F(TextStripTest, AGazetteerFeatureUnderThePointerIsNamedAndHighlighted) {
  bromlet::Gazetteer& gz = currentGazetteer();
  gz.colour = 6;
  gz.markerSize = 0.8f;
  ASSERT_GT(bromlet::GazetteerLoad((sourceDir() + "/data/include/gazetteers/GazetteerGEBCO.gzt").c_str(), &gz), 0);
  window->display().gazetteerShown = true;
  viewModel().map.redraw = 1;
  window->views().replot(0);
  ASSERT_GT(gz.markCount, 10);
  // A mark with no other mark within 30 pixels.
  int chosen = -1;
  for (int k = 0; k < gz.markCount && chosen < 0; ++k) {
    bool alone = true;
    for (int j = 0; j < gz.markCount && alone; ++j) {
      const int dx = gz.markX[j] - gz.markX[k], dy = gz.markY[j] - gz.markY[k];
      alone = j == k || gz.markFeature[j] == gz.markFeature[k] || dx * dx + dy * dy > 900;
    }
    if (alone) chosen = k;
  }
  ASSERT_GE(chosen, 0);
  const QPoint mark(gz.markX[chosen], gz.markY[chosen]);
  const int feature = gz.markFeature[chosen];
  hover(window->canvas(), mark + QPoint(2, 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->popupWin() != nullptr; }, kWaitMs));
  EXPECT_EQ(window->popupWin()->kind(), kPopupGazetteer);
  EXPECT_EQ(window->popupWin()->text(), bromlet::gazetteerName(gz, feature));
  EXPECT_EQ(window->popupWin()->feature(), feature);
  const QColor highlight(Vcolor[12][0], Vcolor[12][1], Vcolor[12][2]);
  EXPECT_EQ(window->canvas()->grab().toImage().pixelColor(mark), highlight);
  EXPECT_NE(window->canvas()->pixmap->pixelColor(mark), highlight) << "the image itself is untouched";

  hover(window->canvas(), mark + QPoint(6, 1));
  EXPECT_EQ(window->popupWin(), nullptr) << "more than 3 pixels away";
  EXPECT_NE(window->canvas()->grab().toImage().pixelColor(mark), highlight);
}

}  // namespace
}  // namespace qel::test
