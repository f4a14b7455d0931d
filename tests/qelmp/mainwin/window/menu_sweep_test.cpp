// Every command of the menus chosen as a user chooses it, in every view
// mode, one run of the main window per mode: the menu-bar menus and the
// canvas's context menus (background, map, first data window) opened, each
// item clicked in the open menu. A command that asks with a dialog runs
// three times: its dialogs cancelled, answered OK with nothing chosen in
// their lists, and answered OK after a change of their first choices
// (dialog_answers.h); its file dialogs cancelled, given no name, and given
// a new file (to write) or the newest file the sweep wrote of the kind (to
// read). Questions are closed unanswered, a canvas tool is left with Escape.
// After each run the display oracle (display_oracle.h) judges the screen:
// the current station where its samples lie, every drawn window's frame,
// nothing over its labels, the gazetteer's places (shown all along) on the
// maps only; the status bar names the collection and the view mode
// (status_bar_oracle.h); neighbouring tick labels of every axis differ
// (tick_label_oracle.h); a Cancel leaves the collection's files as they
// were, byte for byte, and no station leaves the collection without a
// question. While a box asks or tells (a question, a notice, the outlier
// scan's result) the screen is judged as after a command: the current
// station where its samples lie, every drawn frame. Besides the menus: a
// graphics object made with Ctrl+A and a click, exported, imported from its
// file and deleted; the outlier inspection, judged while it asks about a
// value; an iso-surface variable deleted from under a SURFACE window. Apart
// from P16C, a window of current arrows beside a time axis of hourly
// records, judged through Add/Delete Variables answered every way, a
// reorder and deletions. The redraws let events through (the map pass's
// abort check, progress); under the sanitizers a menu or dialog deleted
// under its own signal, or a command run inside another, ends the run.
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "platform/prompter.h"
#include "qelmp/collection/dialogs/defisovar.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/map/dialogs/mapdoptdlg.h"
#include "qelmp/views/map/dialogs/setgazetteerdlg.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/dialogs/gopannotation.h"
#include "qelmp/views/quality/dialogs/outlier.h"
#include "qelmp/views/quality/dialogs/outlieraction.h"
#include "qelmp/views/quality/dialogs/outlierresult.h"
#include "tests/qelmp/mainwin/window/arrow_oracle.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/current_records.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/dialog_answers.h"
#include "tests/qelmp/mainwin/window/display_oracle.h"
#include "tests/qelmp/mainwin/window/gazetteer_oracle.h"
#include "tests/qelmp/mainwin/window/gazetteer_shown.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/profile_oracle.h"
#include "tests/qelmp/mainwin/window/status_bar_oracle.h"
#include "tests/qelmp/mainwin/window/tick_label_oracle.h"
#include "tests/qelmp/mainwin/window/variable_list_answers.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {
namespace {

// An item reached from an open menu: the texts of the sub-menus on the way,
// then the item's own text.
using TextPath = std::vector<QString>;

QAction* actionNamed(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->text() == text) return a;
  return nullptr;
}

// Clicks path through the open menu, opening sub-menus on the way.
bool clickTexts(QMenu* open, const TextPath& path) {
  return clickSteps(open, path.size(), [&](QMenu* menu, size_t i) { return actionNamed(menu, path[i]); });
}

// Commands left out of the sweep: those that end the program or take the
// collection away (closing, replacing, moving or deleting it), those that
// leave the mode under test (templates and mode switches, run on their own
// below), and the palette editor, a program of its own that would outlive
// the test (and hold its output open).
bool leftOut(int id) {
  static const std::set<int> kIds = {cmd::Exit,
                                     cmd::NewCollection,
                                     cmd::OpenCollection,
                                     cmd::CloseCollection,
                                     cmd::RenameCollection,
                                     cmd::DeleteCollection,
                                     cmd::ExecuteBatchFile,
                                     cmd::PaletteEditor};
  if (kIds.count(id)) return true;
  if (id >= cmd::RecentFile && id < cmd::RecentFile + 8) return true;
  if (id >= cmd::TemplateStation2 && id <= cmd::TemplateSurface12) return true;
  return id >= cmd::MapMode && id <= cmd::SurfaceMode;
}

// The enabled command items under menu, as paths of texts.
void collectItems(QMenu* menu, TextPath prefix, std::vector<TextPath>& out) {
  // Sub-menus fill themselves as they are about to show.
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    TextPath path = prefix;
    path.push_back(a->text());
    if (a->menu()) {
      collectItems(a->menu(), path, out);
    } else if (a->isEnabled() && !leftOut(a->data().toInt())) {
      out.push_back(path);
    }
  }
}

std::string joined(const TextPath& path) { return QStringList(path.begin(), path.end()).join(" > ").toStdString(); }

// The files of the collection at base (its files "<base>.<extension>") and
// their contents' checksums.
std::map<std::string, QByteArray> collectionChecksums(const std::filesystem::path& base) {
  std::map<std::string, QByteArray> sums;
  const std::string prefix = base.filename().string() + ".";
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(base.parent_path())) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) != 0 || !e.is_regular_file()) continue;
    QFile file(QString::fromStdString(e.path().string()));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (file.open(QIODevice::ReadOnly)) hash.addData(&file);
    sums[name] = hash.result();
  }
  return sums;
}

// The extension of the first pattern of a file dialog's filter ("" for "*").
std::string filterExtension(const platform::FileDialogRequest& request) {
  if (request.filters.empty()) return "";
  const size_t i = std::min<size_t>(static_cast<size_t>(std::max(request.filterIndex, 0)), request.filters.size() - 1);
  const std::string& patterns = request.filters[i].patterns;
  const size_t dot = patterns.find("*.");
  if (dot == std::string::npos) return "";
  const std::string extension = patterns.substr(dot + 2, patterns.find_first_of("; )", dot) - dot - 2);
  return extension == "*" ? "" : extension;
}

// The entry of kModes for a view mode.
const ModeEntry& modeEntry(int viewMode) {
  return *std::find_if(std::begin(kModes), std::end(kModes), [&](const ModeEntry& m) { return m.viewMode == viewMode; });
}

// The marker colour of the gazetteer's places in the sweep (magenta).
constexpr int kPlaceColour = 13;

class MenuSweepTest : public UserWindowTest {
 protected:
  void SetUp() override {
    UserWindowTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::create_directories(sweepFolder());
    prompter.onEveryDialog([this](QDialog& dialog) {
      ++dialogsAsked_;
      if (dynamic_cast<outlierresultDlg*>(&dialog)) expectScreenWhileAsked("the outlier scan's result");
      return answerDialog(dialog, answer_, root.file("printed.pdf"));
    });
    prompter.onEveryAsk([this](const RecordedPrompt& shown) { expectScreenWhileAsked("\"" + shown.text + "\""); });
    prompter.onEveryFile([this](const platform::FileDialogRequest& request) {
      ++dialogsAsked_;
      return answerFile(request);
    });
  }

  std::string sweepFolder() const { return root.file("sweep/"); }

  // While a box is up the windows show what they showed before it: the
  // current station where its samples lie and every drawn frame.
  void expectScreenWhileAsked(const std::string& box) {
    EXPECT_EQ(screenFaultsWhileAsked(*window), "") << "while " << box << " is up";
  }

  // A file dialog answered as answer_ says: cancelled; OK without a name;
  // a new file of the filter's kind to write, or the newest file of that
  // kind the sweep wrote (a file not there when it wrote none) to read.
  platform::FileDialogResult answerFile(const platform::FileDialogRequest& request) {
    using Mode = platform::FileDialogRequest::Mode;
    if (answer_ == DialogAnswer::Cancel) return {};
    if (answer_ == DialogAnswer::NothingChosen) return {true, "", request.filterIndex};
    if (request.mode == Mode::Directory) return {true, sweepFolder(), request.filterIndex};
    const std::string extension = filterExtension(request);
    if (request.mode == Mode::Save)
      return {true, sweepFolder() + "written-" + std::to_string(++written_) + (extension.empty() ? "" : "." + extension),
              request.filterIndex};
    std::filesystem::path newest = sweepFolder() + "missing." + extension;
    std::filesystem::file_time_type newestTime{};
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(sweepFolder()))
      if (e.path().extension() == "." + extension && e.last_write_time() > newestTime) {
        newest = e.path();
        newestTime = e.last_write_time();
      }
    return {true, newest.string(), request.filterIndex};
  }

  // The items of the context menu opened by a right click at `at`.
  std::vector<TextPath> contextItems(QPoint at) {
    std::vector<TextPath> items;
    QTimer whileOpen;
    QObject::connect(&whileOpen, &QTimer::timeout, [&] {
      auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!open) return;
      whileOpen.stop();
      collectItems(open, {}, items);
      closePopups();
    });
    whileOpen.start(2);
    QTest::mouseMove(window->canvas(), at);
    QTest::mouseClick(window->canvas(), Qt::RightButton, Qt::NoModifier, at);
    QApplication::processEvents();
    return items;
  }
  bool chooseInContextMenu(QPoint at, const TextPath& path) {
    return clickInContextMenu(window->canvas(), at, [&](QMenu* open) { return clickTexts(open, path); });
  }
  bool chooseInMenuBar(int title, const TextPath& path) {
    QAction* titleAction = window->menuState().menuBar->actions().value(title);
    if (!titleAction || !titleAction->menu()) return false;
    QMenu* top = titleAction->menu();
    const QRect where = window->menuState().menuBar->actionGeometry(titleAction);
    if (where.isEmpty()) return false;
    QTest::mouseClick(window->menuState().menuBar, Qt::LeftButton, Qt::NoModifier, where.center());
    if (!pumpUntil([top] { return top->isVisible(); })) return false;
    const bool clicked = clickTexts(top, path);
    if (!clicked) closePopups();
    QApplication::processEvents();
    return clicked;
  }
  void enterMode(const ModeEntry& mode) {
    if (window->session().runStatus.viewMode() == mode.viewMode) return;
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), backgroundPoint(*window), {mode.item})) << mode.name;
    ASSERT_EQ(window->session().runStatus.viewMode(), mode.viewMode) << mode.name;
    expectCurrentStationShown(std::string("switched to ") + mode.name);
  }

  // The screen is judged once the refit a resize left pending has run and
  // the redraws it started are done, as the user sees it when it settles.
  // The verdict is the one on the screen last read: reading it once more
  // would only repeat the grab and the oracle on the same pixels.
  void expectCurrentStationShown(const std::string& where) {
    std::string faults;
    bool judgedLast = false;
    const auto judge = [&] { faults = displayFaults(*window, places_, paletteColour(kPlaceColour)); };
    pumpUntil([&] {
      judgedLast = !window->canvasFitPending() && mCGS.idle == 1;
      if (judgedLast) judge();
      return judgedLast && faults.empty();
    });
    if (!judgedLast) judge();
    EXPECT_EQ(faults, "") << where;
  }

  // The GEBCO gazetteer's places shown as a user shows them: Ctrl+G over
  // the station map (in the MAP mode where no other mode shows the map),
  // its settings' dialog answered here.
  void showPlaces() {
    const ModeEntry& before = modeEntry(window->session().runStatus.viewMode());
    if (viewModel().map.painted != 1) {
      ASSERT_NO_FATAL_FAILURE(enterMode(kModes[0]));
    }
    ASSERT_NO_FATAL_FAILURE(showGebcoPlaces(*window, prompter, kPlaceColour));
    ASSERT_NO_FATAL_FAILURE(enterMode(before));
  }
  // The places and the map's colour bar shown all along the sweep.
  void showPlacesAndColourBar() {
    ASSERT_NO_FATAL_FAILURE(showPlaces());
    places_ = singlePointPlaces(kP16CInstallTree + "include/gazetteers/GazetteerGEBCO.gzt");
    prompter.onDialog([](QDialog& d) {
      auto& dialog = dynamic_cast<mapdoptDlg&>(d);
      dialog.DrawColorBarCheck->setChecked(true);
      dialog.OKButton->click();
      return dialog.result();
    });
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 0), {cmd::DisplayOptions}));
    ASSERT_EQ(viewModel().map.drawColorBar, 1);
  }

  // After each command: it has returned, nothing waits, and the screen
  // shows the current station. The layout editor a command opened has its
  // own menu swept (once per mode) and is left with Cancel; a command that
  // left the mode (Undo of the switch to it) is followed by the switch back.
  void expectSettled(const ModeEntry& mode, const std::string& what, bool* layoutSwept) {
    const std::string where = std::string(mode.name) + ": " + what;
    EXPECT_EQ(mCGS.idle, 1) << where;
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << where;
    if (window->session().runStatus.runState() == kRunLayoutView) {
      if (layoutSwept && !*layoutSwept) {
        *layoutSwept = true;
        const QPoint at = backgroundPoint(*window);
        for (const TextPath& layoutPath : contextItems(at)) {
          if (layoutPath.back().startsWith("Accept") || layoutPath.back().startsWith("Cancel")) continue;
          runThreeWays(mode, "layout: " + joined(layoutPath), [&] { chooseInContextMenu(at, layoutPath); }, nullptr);
        }
      }
      EXPECT_TRUE(chooseFromContextMenu(*window, window->canvas(), backgroundPoint(*window), {cmd::CancelLayout}))
          << where;
    }
    EXPECT_EQ(window->session().runStatus.runState(), kRunIdle) << where;
    EXPECT_EQ(statusBarFaults(*window), "") << where;
    expectCurrentStationShown(where);
    EXPECT_EQ(tickLabels_.faults(*window), "") << where;
    if (judgeArrows_) {
      EXPECT_EQ(arrowWindowFaults(), "") << where;
    }
    enterMode(mode);
  }

  // Runs a command with its dialogs cancelled and, when it asked with a
  // dialog, once more with OK and nothing chosen and once with a change
  // (unless cancelOnly). A Cancel leaves the collection's files as they
  // were; no run takes a station away without asking.
  void runThreeWays(const ModeEntry& mode, const std::string& what, const std::function<void()>& choose,
                    bool* layoutSwept, bool cancelOnly = false) {
    const std::filesystem::path base = window->session().collection.paths.basePath;
    const auto files = collectionChecksums(base);
    const size_t questions = questionsAsked();
    dialogsAsked_ = 0;
    runOnce(mode, what, choose, layoutSwept);
    if (dialogsAsked_ > 0 || questionsAsked() > questions) {
      EXPECT_EQ(collectionChecksums(base), files) << mode.name << ": " << what << ": a Cancel changed the collection's files";
    }
    if (dialogsAsked_ == 0 || cancelOnly) return;
    for (const DialogAnswer answer : {DialogAnswer::NothingChosen, DialogAnswer::Change}) {
      answer_ = answer;
      runOnce(mode, what + " (" + answerName(answer) + ")", choose, layoutSwept);
    }
    answer_ = DialogAnswer::Cancel;
    ASSERT_NO_FATAL_FAILURE(showStationsAgain(mode, what));
    // A change that switched the places off: they are shown again, to be judged further.
    if (!window->display().gazetteerShown) {
      ASSERT_NO_FATAL_FAILURE(showPlaces());
    }
  }
  // After a change that leaves no station shown (a projection that turns
  // them away, criteria none passes), the map's projection and domain and
  // the criteria back to their defaults, with the screen judged once more.
  void showStationsAgain(const ModeEntry& mode, const std::string& after) {
    if (window->session().collection.selection.validCount > 0) return;
    prompter.onDialog([](QDialog& d) {
      auto& dialog = dynamic_cast<mapdoptDlg&>(d);
      dialog.ProjectionCombo->setCurrentIndex(0);
      dialog.FullDomainButton->click();
      dialog.OKButton->click();
      return dialog.result();
    });
    ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Conf, {subMenuStep(MenuKey::WinPr), cmd::WindowProperties}));
    if (window->session().collection.selection.validCount == 0) {
      RCollection& c = window->session().collection;
      setDefaultCriteria(c.selection.criteria, c.variables().storedVarCount, -180.0f, 360.0f, -90.0f, 90.0f);
      viewModel().map.redraw = 1;
      dispatch(cmd::Redraw);
    }
    ASSERT_GT(window->session().collection.selection.validCount, 0)
        << mode.name << ": no station to show again after " << after;
    expectSettled(mode, "the stations shown again after " + after, nullptr);
  }
  void runOnce(const ModeEntry& mode, const std::string& what, const std::function<void()>& choose,
               bool* layoutSwept) {
    const int stations = window->session().collection.stationCount;
    const size_t questions = questionsAsked();
    choose();
    const DialogAnswer answer = answer_;
    answer_ = DialogAnswer::Cancel;
    expectSettled(mode, what, layoutSwept);
    answer_ = answer;
    if (window->session().collection.stationCount < stations) {
      EXPECT_GT(questionsAsked(), questions) << mode.name << ": " << what << ": stations left the collection unasked";
    }
  }
  // The questions asked so far: prompts with more than one answer.
  size_t questionsAsked() const {
    return static_cast<size_t>(std::count_if(prompter.prompts().begin(), prompter.prompts().end(),
                                             [](const RecordedPrompt& p) { return p.buttons.size() > 1; }));
  }

  // Every command of the context menus and the menu bar in the mode.
  void sweepMenus(const ModeEntry& mode) {
    const ToolEnder toolEnder(*window);
    bool layoutSwept = false;
    // The context menus where a user opens them in this mode.
    std::vector<QPoint> places{backgroundPoint(*window)};
    if (mode.viewMode != kViewSurface) places.push_back(windowCentre(*window, 0));
    if (mode.viewMode >= kViewStation) places.push_back(windowCentre(*window, 1));
    for (const QPoint at : places)
      for (const TextPath& path : contextItems(at)) {
        runThreeWays(mode, joined(path), [&] { chooseInContextMenu(at, path); }, &layoutSwept);
        ASSERT_FALSE(HasFatalFailure());
      }
    // The dialogs of the files, imports, exports and help act alike in
    // every mode: answered every way once, in the MAP mode, and cancelled
    // in the others.
    const std::set<QMenu*> alike{window->menu(MenuKey::File), window->menu(MenuKey::Imp), window->menu(MenuKey::Exp),
                                 window->menu(MenuKey::Help)};
    for (int title = 0; title < window->menuState().menuBar->actions().size(); ++title) {
      QMenu* menu = window->menuState().menuBar->actions()[title]->menu();
      if (!menu) continue;
      const bool cancelOnly = mode.viewMode != kViewMap && alike.count(menu) > 0;
      std::vector<TextPath> items;
      collectItems(menu, {}, items);
      for (const TextPath& path : items) {
        runThreeWays(mode, joined(path), [&] { chooseInMenuBar(title, path); }, &layoutSwept, cancelOnly);
        ASSERT_FALSE(HasFatalFailure());
      }
    }
  }

  // The current station moved off the first, which a full map pass makes current.
  void stepToAnotherStation() {
    if (window->session().currentStation.cursor().index == 1) QTest::keyClick(window.data(), Qt::Key_Right);
    ASSERT_GT(window->session().currentStation.cursor().index, 1);
  }

  // A text placed with Ctrl+A and a click at `at` (the pointer resting
  // there first, so that the window under it owns the text), exported with
  // its context menu, imported from that file over the background and
  // deleted with its context menu: none of it changes the current station,
  // and the screen shows it after each step.
  void graphicsObjectCommands(const ModeEntry& mode, QPoint at) {
    ASSERT_NO_FATAL_FAILURE(stepToAnotherStation());
    const StationCursor current = window->session().currentStation.cursor();
    const auto expectKept = [&](const std::string& step) {
      const std::string where = std::string(mode.name) + ": " + step;
      EXPECT_EQ(window->session().currentStation.cursor().index, current.index) << where;
      EXPECT_EQ(window->session().currentStation.cursor().sample, current.sample) << where;
      EXPECT_EQ(window->session().runStatus.runState(), kRunIdle) << where;
      expectCurrentStationShown(where);
    };
    const int objects = gobjectTable().count();
    // The keys go to the main window once it is the active one again (a
    // text window a command opened may be).
    window->activateWindow();
    ASSERT_TRUE(pumpUntil([this] { return window->isActiveWindow(); }));
    movePointer(window->canvas(), at);
    prompter.onDialog([](QDialog& d) {
      auto& dialog = dynamic_cast<gopannotation&>(d);
      dialog.LineEdit1->setText("Note");
      dialog.PushButton5->click();
      return dialog.result();
    });
    {
      const CanvasScript click({[&] { QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier, at); }});
      QTest::keyClick(window.data(), Qt::Key_A, Qt::ControlModifier);
      ASSERT_TRUE(pumpUntil([] { return mCGS.idle == 1; }, 20000));
    }
    ASSERT_EQ(gobjectTable().count(), objects + 1) << mode.name << ": the text made";
    expectKept("Ctrl+A, click, text, OK");
    // A point inside the text's box: its outline starts at the click.
    const QPoint onText = at + QPoint(4, -3);
    const std::string file = root.file(std::string("note-") + mode.name + ".gob");
    prompter.chooseFileResult(file);
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), onText, {cmd::ExportObject}))
        << mode.name << ": Export Object";
    ASSERT_TRUE(std::filesystem::exists(file));
    expectKept("Export Object");
    prompter.chooseFileResult(file);
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), backgroundPoint(*window),
                                      {subMenuStep(MenuKey::GObjAdd), cmd::ImportObjects}))
        << mode.name << ": Add Graphics Object > Import from File";
    EXPECT_EQ(gobjectTable().count(), objects + 2) << mode.name << ": the text imported";
    expectKept("Add Graphics Object > Import from File");
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), onText, {cmd::DeleteObject}))
        << mode.name << ": Delete Object";
    EXPECT_EQ(gobjectTable().count(), objects + 1) << mode.name << ": one text deleted";
    expectKept("Delete Object");
  }

  // Utilities > Find Outliers on the salinity below 34.6 with its
  // inspection: while the dialog asks about the first value, the screen
  // shows that value's station with the sample marked; Cancel ends it.
  void inspectOutliers(const ModeEntry& mode) {
    const std::string where = std::string(mode.name) + ": Find Outliers, inspecting";
    int salinity = 0;
    for (int v = 1; v <= window->session().collection.variables().varCount && !salinity; ++v)
      if (std::string(window->session().collection.variables().vars[static_cast<size_t>(v)].label).rfind("SALNTY", 0) ==
          0)
        salinity = v;
    ASSERT_GT(salinity, 0);
    prompter.onDialog([](QDialog& d) {
      auto& range = dynamic_cast<outlierDlg&>(d);
      for (int row = 0; row < range.ListBox1->count(); ++row)
        if (range.ListBox1->item(row)->text().startsWith("SALNTY")) range.ListBox1->setCurrentRow(row);
      range.LineEdit1->setText("34.6");
      range.LineEdit2->setText("40");
      range.PushButton1->click();
      return range.result();
    });
    prompter.onDialog([this](QDialog& d) {
      expectScreenWhileAsked("the outlier scan's result");
      auto& result = dynamic_cast<outlierresultDlg&>(d);
      result.CBView->setChecked(false);
      result.CBInspect->setChecked(true);
      result.PushButton1->click();
      return result.result();
    });
    bool asked = false;
    prompter.onDialog([&](QDialog& d) {
      asked = true;
      EXPECT_EQ(window->session().runStatus.runState(), kRunOutliers) << where;
      const int sample = window->session().currentStation.cursor().sample;
      EXPECT_LT(window->session().currentStation.station().getValue(salinity, sample, 99.0f), 34.6f)
          << where << ": the sample marked";
      expectCurrentStationShown(where);
      dynamic_cast<outlieractionDlg&>(d).PBCancel->click();
      return 0;
    });
    ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Util, {cmd::FindOutliers})) << where;
    EXPECT_TRUE(asked) << where;
    EXPECT_EQ(window->session().runStatus.runState(), kRunIdle) << where;
    expectCurrentStationShown(std::string(mode.name) + ": Find Outliers, inspected");
  }

  // The "Top" value of a variable at each valid station: its first sample's.
  std::vector<float> topValues(int variable) {
    RCollection& c = window->session().collection;
    std::vector<float> values;
    RStation s;
    for (int k = 1; k <= c.selection.validCount; ++k) {
      StationListEntry e;
      if (!c.readValidStation(k, e) || c.readStation(e.station, &s, 0) != 0) continue;
      const float v = s.getValue(variable, 0, bromlet::xmiss);
      if (v != bromlet::xmiss) values.push_back(v);
    }
    return values;
  }

  // SURFACE 1 Win on the temperature at the top; Iso-Surface Variables,
  // the window's variable deleted, then Cancel (what was deleted stays
  // deleted) and once more with OK: the window shows the next variable over
  // that variable's values at the top, each time.
  void deleteIsoSurfaceVariables() {
    ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Conf, {subMenuStep(MenuKey::Template), cmd::TemplateSurface1}));
    const WindowSettings& w = viewModel().window(kViewSurface, 1);
    RCollection& c = window->session().collection;
    for (const bool ok : {false, true}) {
      const int z = std::abs(w.zVar);
      ASSERT_GE(z, 4);
      const int next = c.variables().isoVars[static_cast<size_t>(z) + 1].variable;
      const std::string where = std::string("Iso-Surface Variables, ") +
                                c.variables().isoVars[static_cast<size_t>(z)].plainLabel + " deleted, " +
                                (ok ? "OK" : "Cancel");
      prompter.onDialog([&](QDialog& d) {
        auto& dialog = dynamic_cast<defisovar&>(d);
        dialog.ListBox1->item(z - 4)->setSelected(true);
        dialog.PushButton4->click();
        (ok ? dialog.PushButton1 : dialog.PushButton2)->click();
        return dialog.result();
      });
      ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Conf, {cmd::IsoSurfaceVariables})) << where;
      ASSERT_EQ(c.variables().isoVars[static_cast<size_t>(std::abs(w.zVar))].variable, next) << where;
      const std::vector<float> values = topValues(next);
      ASSERT_GT(values.size(), 30u);
      const auto inRange = std::count_if(values.begin(), values.end(), [&](float v) { return withinRange(v, w.zMin, w.zMax); });
      EXPECT_GE(inRange, static_cast<long>(values.size()) * 9 / 10)
          << where << ": the colour range " << w.zMin << " .. " << w.zMax << " holds " << inRange << " of "
          << values.size() << " values";
      EXPECT_EQ(window->session().runStatus.runState(), kRunIdle) << where;
      expectCurrentStationShown(where);
    }
  }

  // The number of the variable labelled `label`, 0 when there is none.
  int variableLabelled(const std::string& label) {
    const RCollection& c = window->session().collection;
    for (int v = 1; v <= c.variables().varCount; ++v)
      if (label == c.variables().vars[static_cast<size_t>(v)].label) return v;
    return 0;
  }

  // The current records in SCATTER 2 Win: window 1 the arrows of U and V,
  // window 2 the temperature over the six hours of the records.
  void showCurrents() {
    makeCurrentCollection(temp, root.file("cm"));
    ASSERT_EQ(window->session().collection.openFile(root.file("cm.var")), 0);
    showWholeCanvas(*window);
    dispatch(cmd::ScatterMode);
    prompter.answer("&No");  // the configuration the mode switch changed is not saved
    dispatch(cmd::TemplateScatter2);
    ASSERT_EQ(viewModel().windowCounts[kViewScatter], 2);
    showArrowsIn(viewModel().window(kViewScatter, 1), variableLabelled("U [cm s-1]"), variableLabelled("V [cm s-1]"));
    WindowSettings& timed = viewModel().window(kViewScatter, 2);
    timed.xVar = variableLabelled("Time [days]");
    timed.yVar = variableLabelled("Temperature [~$d~#C]");
    timed.xMin = kFirstRecordDay;
    timed.xMax = kFirstRecordDay + 6.0f * kHour;
    timed.yMin = 3.0f;
    timed.yMax = 6.0f;
    timed.redraw = 1;
    dispatch(cmd::Redraw);
    judgeArrows_ = true;
    expectSettled(modeEntry(kViewScatter), "the current records shown", nullptr);
  }
  // The arrows of window 1 where the components' values put them while
  // both components are there; else neither arrows nor unit arrow.
  std::string arrowWindowFaults() {
    const WindowSettings& w = viewModel().window(kViewScatter, 1);
    const QImage screen = screenPixels(*window, window->canvas()->rect());
    if (variableLabelled("U [cm s-1]") > 0 && variableLabelled("V [cm s-1]") > 0)
      return arrowFaults(screen, w) +
             (unitArrows(1) == std::vector<std::string>{kUnitArrowText} ? "" : "no unit arrow of its own; ");
    std::string faults;
    if (const int pixels = arrowHuePixels(screen, w); pixels > 0)
      faults += std::to_string(pixels) + " pixels of arrows without their component; ";
    if (!unitArrows(1).empty()) faults += "a unit arrow without its component; ";
    return faults;
  }

 private:
  DialogAnswer answer_ = DialogAnswer::Cancel;
  int dialogsAsked_ = 0;
  int written_ = 0;
  std::vector<GazetteerPlace> places_;
  TickLabelJudge tickLabels_;
  bool judgeArrows_ = false;
};

class DialogSweepTest : public MenuSweepTest, public ::testing::WithParamInterface<ModeEntry> {};

TEST_P(DialogSweepTest, EveryCommandAndDialogOfTheMenusLeavesTheScreenTrueInItsMode) {
  const ModeEntry& mode = GetParam();
  openP16C("p16c");
  // The whole canvas in view: the oracle reads the screen.
  showWholeCanvas(*window);
  ASSERT_NO_FATAL_FAILURE(showPlacesAndColourBar());
  ASSERT_NO_FATAL_FAILURE(enterMode(mode));
  ASSERT_NO_FATAL_FAILURE(sweepMenus(mode));
  // The text over the first data window where one is drawn, else over the map.
  const bool windowDrawn = mode.viewMode >= kViewStation && viewModel().window(mode.viewMode, 1).painted == 1;
  ASSERT_NO_FATAL_FAILURE(graphicsObjectCommands(mode, windowCentre(*window, windowDrawn ? 1 : 0)));
  ASSERT_NO_FATAL_FAILURE(inspectOutliers(mode));
  if (mode.viewMode == kViewSurface) deleteIsoSurfaceVariables();
  // Every command chosen reached a command group that runs it.
  for (const RecordedPrompt& shown : prompter.prompts())
    EXPECT_EQ(shown.text.find("not yet implemented"), std::string::npos) << shown.text;
}

// Add/Delete Variables from the menu over a window of current arrows:
// answered every way the sweep answers a dialog, then V moved above U, a
// variable listed before them deleted, and V deleted; the arrows (and the
// time axis beside them) judged after each.
TEST_F(MenuSweepTest, ArrowsFollowTheirComponentsThroughAddDeleteVariables) {
  ASSERT_NO_FATAL_FAILURE(showCurrents());
  const ModeEntry& mode = modeEntry(kViewScatter);
  const auto choose = [this] { chooseFromMenuBar(*window, MenuKey::Coll, {cmd::AddDeleteVariables}); };
  ASSERT_NO_FATAL_FAILURE(runThreeWays(mode, "Add/Delete Variables", choose, nullptr));
  const struct Change {
    const char* label;
    int to;
    const char* what;
  } changes[] = {{"V [", 2, "V moved above U"},
                 {"Temperature", -1, "a variable before U and V deleted"},
                 {"V [", -1, "V deleted"}};
  for (const Change& change : changes) {
    answerVariableListEdit(prompter, change.label, change.to);
    ASSERT_NO_FATAL_FAILURE(runOnce(mode, std::string("Add/Delete Variables, ") + change.what, choose, nullptr));
    EXPECT_EQ(prompter.unusedAnswers(), 0u) << change.what;
  }
  EXPECT_EQ(variableLabelled("V [cm s-1]"), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, DialogSweepTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// The right press that opens a context menu is released inside the
// menu: the point entry its Add Graphics Object items start still takes
// Escape.
TEST_F(MenuSweepTest, EscapeEndsAPointEntryStartedFromAContextMenu) {
  openP16C("p16c");
  enterMode(kModes[1]);
  const int objects = gobjectTable().count();
  const MenuPath annotation{subMenuStep(MenuKey::MapExtras), subMenuStep(MenuKey::GObjAdd), cmd::AddAnnotation};
  const MenuPath backgroundAnnotation{subMenuStep(MenuKey::GObjAdd), cmd::AddAnnotation};
  for (const bool overWindow : {false, true}) {
    const QPoint at = overWindow ? windowCentre(*window, 0) : backgroundPoint(*window);
    bool waited = false, clicked = false;
    QTimer keys;
    QElapsedTimer clock;
    QObject::connect(&keys, &QTimer::timeout, [&] {
      if (mCGS.idle != 0) return;
      waited = true;
      QTest::keyClick(window.data(), Qt::Key_Escape);
      // A point entry deaf to Escape is ended by a click, so that the test ends.
      if (clock.elapsed() > 2000 && !clicked) {
        clicked = true;
        QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier, at + QPoint(3, 3));
      }
    });
    clock.start();
    keys.start(5);
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), at, overWindow ? annotation : backgroundAnnotation));
    EXPECT_TRUE(waited) << "the point entry ran";
    EXPECT_FALSE(clicked) << "Escape did not end the point entry";
    EXPECT_EQ(mCGS.idle, 1);
    EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
    EXPECT_EQ(gobjectTable().count(), objects) << "an entry left with Escape adds nothing";
  }
}

}  // namespace
}  // namespace qel::test
