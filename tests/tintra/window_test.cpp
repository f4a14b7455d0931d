// The editor's main window driven through its commands, keys and mouse with
// a scripted prompter: opening, editing, saving, closing, dialogs, menus and
// accelerators, scrolling.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QScrollBar>
#include <QShortcut>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "bromlet/axis_system.h"
#include "bromlet/colour_table.h"
#include "bromlet/host_window.h"
#include "bromlet/lifecycle.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "tests/support/test_paths.h"
#include "tests/tintra/window_fixture.h"
#include "tintra/colour_scale_fit.h"
#include "tintra/dialogs/control_points_dialog.h"
#include "tintra/editor_state.h"
#include "tintra/graph_window.h"
#include "tintra/palette_drawing.h"
#include "tintra/palette_file.h"
#include "tintra/palette_model.h"
#include "tintra/scroll_axis.h"
#include "tintra/status_bar.h"
#include "tintra/text_line_window.h"
#include "tintra/tintra_window.h"

namespace fs = std::filesystem;

namespace tintra::test {
namespace {

using qel::test::readFile;
using qel::test::writeFile;

// The status text expected whenever no palette is open, both after a cancelled dialog and after a
// file that gave no entry.
constexpr char kChooseFile[] = "Choose File->Open to open a palette file";

// Tests on this fixture begin with a shown but empty editor. They check results in the shared
// globals theEditor, thePalette and theFit, so a helper that edits or hovers needs a palette
// opened beforehand.
class MainWindowTest : public WindowTest {
 protected:
  // The base SetUp has to run first: makeWindow needs programDir and the started library, and the
  // globals must be reset before the window reads them.
  void SetUp() override {
    WindowTest::SetUp();
    makeWindow();
  }
  // The title as shown, in the bytes of the system's encoding (UTF-8), as
  // the paths the tests give.
  std::string title() const { return window->windowTitle().toUtf8().toStdString(); }
  // An edit: the curve of channel, chosen by its command, reshaped by
  // dragging its control point 6 up by 20 pixels with the mouse.
  void dragControlPoint(int command, int channel) {
    window->command(command);
    // Pending paints run before the point is turned into pixels, since VX and VY are shared axis
    // systems and must be those of the intensity plot here.
    QApplication::processEvents();
    // Points are stored as x, y pairs, so control point 6 starts at index 12.
    const float* p = &theFit.spline[channel].points[2 * 6];
    const int px = clientX(bromlet::VX.pixel(p[0])), py = clientY(bromlet::VY.pixel(p[1]));
    mouse(QEvent::MouseButtonPress, px, py, Qt::LeftButton, Qt::LeftButton);
    // Pixel rows grow downward, so py - 20 raises the point, and 20 pixels is well past the small
    // movement that a drag ignores. The release at the same spot adds no further step and ends the
    // drag.
    mouse(QEvent::MouseMove, px, py - 20, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, px, py - 20, Qt::LeftButton, Qt::NoButton);
  }
  std::string status() const { return window->statusPanel()->statusText(0); }
  // Hovers over the middle of entry e's cell.
  void hover(int e) {
    // A failed ASSERT here leaves only this helper; the calling test carries on with the failure
    // recorded.
    const RowGeometry* row = rowOfEntry(e);
    ASSERT_NE(row, nullptr) << e;
    const int k = e - row->first;
    // Half a cell is added by counting in half cells: in a row from 0 to 1000 with 10 entries, k =
    // 3 gives 7 * 1000 / 20 = 350, the middle of 300 to 400. Multiplying before dividing keeps the
    // rounding below one pixel.
    const int x = row->left + ((2 * k + 1) * (row->right - row->left)) / (2 * row->count);
    mouse(QEvent::MouseMove, clientX(x), clientY((row->top + row->bottom) / 2), Qt::NoButton, Qt::NoButton);
    // Checks that the editor's own hit test finds the same entry, so that later steps of a test
    // act on the cell they mean.
    ASSERT_EQ(theEditor.currentEntry, e);
  }
};

TEST_F(MainWindowTest, StartsEmptyWithItsMenusAndMenuHelp) {
  EXPECT_EQ(title(), "Palette Editor");
  EXPECT_EQ(theEditor.viewMode, kNoPalette);
  EXPECT_EQ(theFit.n, 15);
  // The library knows the windows by their HostWindow base, whose address can differ from that of
  // the Qt object, hence the casts before comparing.
  EXPECT_EQ(bromlet::hWnd, static_cast<bromlet::HostWindow*>(window.get()));
  EXPECT_EQ(bromlet::hWndClient, static_cast<bromlet::HostWindow*>(window->graphWindow()));
  EXPECT_EQ(bromlet::hWndClientText, static_cast<bromlet::HostWindow*>(window->textLine()));
  EXPECT_EQ(bromlet::hWndStatusBar, static_cast<bromlet::HostWindow*>(window->statusPanel()));
  ASSERT_NE(bromlet::hdcMem, nullptr);
  EXPECT_EQ(bromlet::VX.pageLength, 29.0f);
  // The back buffer is laid out as a page 29 units wide and 20.2 high; a buffer 1450 pixels wide
  // would give 50 pixels to the unit.
  EXPECT_FLOAT_EQ(bromlet::VX.pixPerPage, bromlet::Vbmp_size_cx / 29.0f);
  EXPECT_FLOAT_EQ(bromlet::VY.pixPerPage, bromlet::Vbmp_size_cy / 20.2f);
  EXPECT_EQ(bromlet::cyText, bromlet::cyStatus + 2);

  // Qt shows the part of an item's text after the tab in the shortcut column. It is a label only:
  // the shortcuts themselves are separate objects, and '#' has none but arrives as an ordinary key
  // press.
  const std::map<int, std::pair<std::string, std::string>> items = {
      {kCmdOpen, {"Open\tCtrl+O", "Open and process a palette file."}},
      {kCmdSaveAs, {"Save As\tCtrl+S", "Save palette in file."}},
      {kCmdExit, {"Exit", "Exit application."}},
      {kCmdRed, {"Red\tr", ""}},
      {kCmdGreen, {"Green\tg", ""}},
      {kCmdBlue, {"Blue\tb", ""}},
      {kCmdSynchronize, {"Synchronize RGB\ts", ""}},
      {kCmdControlPoints, {"# Control Pts.\t#", ""}},
      {kCmdHelpTopics, {"Help Topics", "Invoke application help."}},
      {kCmdVersion, {"Version", "Show application version."}},
  };
  for (const auto& [id, texts] : items) {
    QAction* a = window->action(id);
    ASSERT_NE(a, nullptr) << id;
    EXPECT_EQ(a->text().toStdString(), texts.first);
    EXPECT_EQ(a->statusTip().toStdString(), texts.second);
    // The command id must travel in the action's data, because chooseFromMenu in the program tests
    // finds its item by it.
    EXPECT_EQ(a->data().toInt(), id);
  }
  QStringList menus;
  for (QAction* m : window->menuBar()->actions()) menus << m->text();
  EXPECT_EQ(menus, QStringList({"File", "Edit", "Help"}));
}

TEST_F(MainWindowTest, AcceleratorsRunTheirCommands) {
  std::map<QString, QShortcut*> shortcuts;
  for (QShortcut* s : window->findChildren<QShortcut*>()) shortcuts[s->key().toString()] = s;
  // The map holds one shortcut for each key text, so seven entries together with the seven names
  // checked next mean exactly these keys and no others.
  EXPECT_EQ(shortcuts.size(), 7u);
  for (const char* k : {"Ctrl+O", "Ctrl+S", "R", "G", "B", "S", "F1"}) EXPECT_TRUE(shortcuts.count(k)) << k;
  ASSERT_EQ(openPalette(), 0);
  // Emitting activated runs the connected command directly, so neither keyboard focus nor the
  // window being active matters to the test.
  emit shortcuts["G"]->activated();
  EXPECT_EQ(theEditor.selectedChannel, kGreenCurve);
  emit shortcuts["B"]->activated();
  EXPECT_EQ(theEditor.selectedChannel, kBlueCurve);
  emit shortcuts["R"]->activated();
  EXPECT_EQ(theEditor.selectedChannel, kRedCurve);
  // Synchronize copies from the selected curve. R comes last of the three so that red is the
  // source here.
  emit shortcuts["S"]->activated();
  for (int e = kScaleFirst; e <= kScaleLast; ++e)
    ASSERT_EQ(thePalette.intensity[kBlue][e], thePalette.intensity[kGreen][e]) << "both copied from red, entry " << e;
  // An empty result stands for a cancelled file dialog. The request is still recorded, which is
  // enough to show that the command got as far as its dialog.
  prompter->chooseFileResult("");
  emit shortcuts["Ctrl+S"]->activated();
  ASSERT_EQ(prompter->fileRequests().size(), 1u);
  EXPECT_EQ(prompter->fileRequests()[0].caption, "Save Palette File");
  // Synchronize changed the palette and the save was cancelled, so this answer is queued for the
  // question about saving that comes ahead of the open dialog.
  prompter->answer("&No");
  prompter->chooseFileResult("");
  emit shortcuts["Ctrl+O"]->activated();
  ASSERT_EQ(prompter->fileRequests().size(), 2u);
  EXPECT_EQ(prompter->fileRequests()[1].caption, "Open Palette File");
}

TEST_F(MainWindowTest, CommandLinePathOpensWithoutADialogOnlyOnce) {
  // Only the quoted part is the path; the word after the closing quote must be dropped.
  theEditor.commandLineFile = "\"" + palettePath + "\" ignored";
  EXPECT_EQ(window->OpenPaletteFile(), 0);
  EXPECT_TRUE(prompter->fileRequests().empty());
  EXPECT_EQ(title(), "Palette Editor - " + palettePath);
  EXPECT_EQ(status(), "Ready");
  EXPECT_EQ(thePalette.count, 177);
  EXPECT_EQ(theEditor.viewMode, kPaletteShown);
  EXPECT_EQ(theEditor.selectedChannel, kNoChannel);
  // Opening makes the palette's folder the current one, which is why the fixture restores the
  // folder afterwards.
  EXPECT_EQ(fs::current_path(), fs::path(dir.path() + "/palettes"));
  // The two tables are indexed the other way round: the model by channel and then entry, the
  // library by entry and then channel. Both sides are the green byte of entry 2.
  EXPECT_EQ(thePalette.byte[kGreen][2], bromlet::kBuiltinPalette[2][1]);

  prompter->chooseFileResult("");
  // The first call used up the command-line path, so this one has to ask. It returns 1 because
  // nothing was opened, where 0 means a palette is on show.
  EXPECT_EQ(window->OpenPaletteFile(), 1);
  ASSERT_EQ(prompter->fileRequests().size(), 1u);
  const auto& request = prompter->fileRequests()[0];
  EXPECT_EQ(request.mode, qel::platform::FileDialogRequest::Mode::Open);
  EXPECT_EQ(request.caption, "Open Palette File");
  // The open dialog starts in the palettes folder under the home directory, even though the
  // current folder is now that of the palette opened before.
  EXPECT_EQ(request.directory, home + "qel_local/palettes/");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].description, "Palette Files (*.pal)");
  EXPECT_EQ(request.filters[0].patterns, "*.pal");
  EXPECT_EQ(request.filters[1].description, "All Files (*.*)");
  EXPECT_EQ(request.filters[1].patterns, "*.*");
  // Cancelled: the editor was emptied before the dialog.
  EXPECT_EQ(theEditor.viewMode, kNoPalette);
  EXPECT_EQ(thePalette.count, 0);
  EXPECT_EQ(title(), "Palette Editor");
  EXPECT_EQ(status(), kChooseFile);
}

// The editor stays empty, titled with no file, and says which file gave no
// entry and why.
TEST_F(MainWindowTest, AFileWithoutEntriesLeavesTheEditorEmpty) {
  writeFile(dir.file("empty.pal"), "not a palette\n");
  prompter->chooseFileResult(dir.file("empty.pal"));
  EXPECT_EQ(window->OpenPaletteFile(), 1);
  EXPECT_EQ(theEditor.viewMode, kNoPalette);
  EXPECT_EQ(status(), kChooseFile);
  EXPECT_EQ(title(), "Palette Editor");
  ASSERT_EQ(prompter->prompts().size(), 1u);
  // Path and cause are matched as one piece, which also fixes the blank line between them. The
  // search is for a part of the text because the message goes on to explain what an entry is.
  EXPECT_NE(prompter->prompts()[0].text.find(dir.file("empty.pal") + "\n\nits first line is no palette entry"),
            std::string::npos)
      << prompter->prompts()[0].text;
}

TEST_F(MainWindowTest, EditedPaletteIsSavedAndReadBackByTheLibrary) {
  ASSERT_EQ(openPalette(), 0);
  // A copy by value, since the drag changes thePalette in place.
  const PaletteModel opened = thePalette;
  dragControlPoint(kCmdRed, kRed);
  EXPECT_EQ(theEditor.selectedChannel, kRedCurve);
  EXPECT_EQ(thePalette.modified, 1) << "the reshaped curve replaces the red scale";
  // Moving one control point need not alter every entry of the scale, so the test counts the
  // differences and asks for at least one.
  int changed = 0;
  for (int e = kScaleFirst; e <= kScaleLast; ++e) changed += thePalette.intensity[kRed][e] != opened.intensity[kRed][e];
  EXPECT_GT(changed, 0);

  // The name is given without an extension; saving must add it, so the file to look for is
  // edited.pal.
  prompter->chooseFileResult(dir.file("edited"));
  EXPECT_EQ(window->SavePaletteFile(), 0);
  ASSERT_EQ(prompter->fileRequests().size(), 1u);
  const auto& request = prompter->fileRequests()[0];
  EXPECT_EQ(request.mode, qel::platform::FileDialogRequest::Mode::Save);
  // Unlike the open dialog, the save dialog starts in the folder of the open palette and offers
  // its name.
  EXPECT_EQ(request.directory, dir.path() + "/palettes/");
  EXPECT_EQ(request.fileName, "my palette.pal");
  const std::string saved = dir.file("edited.pal");
  EXPECT_EQ(title(), "Palette Editor - " + saved);
  EXPECT_EQ(thePalette.modified, 0);
  uint8_t table[kPaletteCapacity][3] = {};
  // Reads the file back with the library's reader, not the editor's, to show that both agree on
  // the format. Its table is indexed by entry first, hence the swapped subscripts in the
  // comparison.
  ASSERT_EQ(bromlet::readPaletteFile(saved.c_str(), table, kPaletteCapacity), 177);
  for (int e = 0; e < 177; ++e)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(table[e][c], thePalette.byte[c][e]) << e;
  EXPECT_TRUE(prompter->prompts().empty());
}

TEST_F(MainWindowTest, SavingOverAFileAsksFirst) {
  ASSERT_EQ(openPalette(), 0);
  writeFile(dir.file("there.pal"), "old\n");
  prompter->chooseFileResult(dir.file("there.pal"));
  prompter->answer("&No");
  // A refused overwrite counts as not saved: the result is 1, and the file's content and the
  // window title both stay as they were.
  EXPECT_EQ(window->SavePaletteFile(), 1);
  ASSERT_EQ(prompter->prompts().size(), 1u);
  EXPECT_EQ(prompter->prompts()[0].caption, "Confirm Overwrite ...");
  EXPECT_EQ(readFile(dir.file("there.pal")), "old\n");
  EXPECT_EQ(title(), "Palette Editor - " + palettePath);
}

TEST_F(MainWindowTest, AFailedSaveIsReportedAndChangesNothing) {
  ASSERT_EQ(openPalette(), 0);
  dragControlPoint(kCmdGreen, kGreen);
  // A folder with the target's name makes the write fail whatever rights the test runs with. It
  // also counts as existing, so the overwrite question comes first and the failure message is the
  // second prompt.
  fs::create_directory(dir.file("taken.pal"));
  prompter->chooseFileResult(dir.file("taken.pal"));
  prompter->answer("&Yes");  // overwrite
  EXPECT_EQ(window->SavePaletteFile(), 1);
  ASSERT_EQ(prompter->prompts().size(), 2u);
  EXPECT_EQ(prompter->prompts()[1].caption, "Save Palette File");
  EXPECT_EQ(prompter->prompts()[1].text, "Cannot write the palette file\n" + dir.file("taken.pal"));
  // The palette must stay marked as changed after a failed save, or closing would drop the edit
  // without asking.
  EXPECT_EQ(thePalette.modified, 1);
  EXPECT_EQ(title(), "Palette Editor - " + palettePath);
  EXPECT_EQ(status(), "Select a Palette File");
}

TEST_F(MainWindowTest, ClosingAModifiedPaletteAsksUntilItIsSavedOrGivenUp) {
  ASSERT_EQ(openPalette(), 0);
  dragControlPoint(kCmdBlue, kBlue);
  ASSERT_EQ(thePalette.modified, 1);
  // The script plays through the loop: Yes opens the save dialog, its cancel brings the question
  // back, and No lets the window close. That makes two prompts, one file request and no answer
  // left over.
  prompter->answer("&Yes");
  prompter->chooseFileResult("");  // the save dialog is cancelled: asked again
  prompter->answer("&No");
  window->close();
  ASSERT_EQ(prompter->prompts().size(), 2u);
  for (const auto& p : prompter->prompts()) {
    EXPECT_EQ(p.caption, "Closing Palette File ...");
    EXPECT_EQ(p.text, "Palette has been changed.\n\nSave now?");
    EXPECT_EQ(p.icon, qel::platform::MessageIcon::Warning);
  }
  EXPECT_EQ(prompter->fileRequests().size(), 1u);
  EXPECT_EQ(prompter->unusedAnswers(), 0u);
  // The library was shut down with the window.
  EXPECT_EQ(bromlet::hdcMem, nullptr);
  EXPECT_EQ(bromlet::hWnd, nullptr);
  EXPECT_EQ(bromlet::hWndClient, nullptr);
  EXPECT_EQ(bromlet::UTwrk, nullptr);
}

TEST_F(MainWindowTest, YesOnCloseSavesTheChangesOnce) {
  ASSERT_EQ(openPalette(), 0);
  dragControlPoint(kCmdRed, kRed);
  prompter->answer("&Yes");
  prompter->chooseFileResult(dir.file("kept.pal"));
  window->close();
  // A successful save clears the modified mark, so closing goes on without asking a second time.
  EXPECT_EQ(prompter->prompts().size(), 1u);
  PaletteModel kept;
  ASSERT_TRUE(readPaletteFile(dir.file("kept.pal"), kept));
  EXPECT_EQ(kept.count, 177);
}

TEST_F(MainWindowTest, ControlPointCountComesFromTheDialog) {
  ASSERT_EQ(openPalette(), 0);
  window->command(kCmdRed);
  // Builds a dialog handler that types text into the field and confirms. The inner lambda keeps
  // only the pointer, which is enough because each caller passes a string literal.
  auto enter = [](const char* text) {
    return [text](QDialog& d) {
      auto* field = d.findChild<QLineEdit*>("50012");
      // EXPECT with an explicit return, because ASSERT returns no value and cannot be used in a
      // function that gives an int.
      EXPECT_NE(field, nullptr);
      if (!field) return 0;
      field->setText(text);
      static_cast<ControlPointsDialog&>(d).processOK();
      return d.result();
    };
  };
  std::string shown;
  prompter->onDialog([&](QDialog& d) {
    // The text is read before enter replaces it, so it shows the count the dialog offers at first.
    shown = d.findChild<QLineEdit*>("50012")->text().toStdString();
    EXPECT_EQ(d.windowTitle().toStdString(), "Define No. of Control Points");
    return enter("2")(d);
  });
  key(Qt::Key_NumberSign, "#", Qt::ShiftModifier);
  EXPECT_EQ(shown, "15");
  EXPECT_EQ(theFit.n, 4) << "a cubic needs four control points";
  // Four control points of a cubic take eight knots, four at 0 and four at 1, so index 4 is the
  // first at 1. With more points it would be an inner knot below 1.
  EXPECT_EQ(theFit.spline[kRed].knots[4], 1.0f);

  prompter->onDialog(enter("60"));
  window->command(kCmdControlPoints);
  EXPECT_EQ(theFit.n, 49);

  // The fit is copied before the palette is altered behind its back. Any refit would then give
  // other points, so equal bytes prove that entering the current count of 49 leaves the curves
  // alone.
  const ColourScaleFit before = theFit;
  thePalette.change(kRed, 60, 0.0f);  // a refit would move the red control points
  prompter->onDialog(enter("49"));
  window->command(kCmdControlPoints);
  EXPECT_EQ(std::memcmp(before.spline, theFit.spline, sizeof before.spline), 0) << "the same count: no refit";
  prompter->onDialog([](QDialog&) { return 0; });  // Cancel
  window->command(kCmdControlPoints);
  EXPECT_EQ(theFit.n, 49);
}

// Leading blanks and trailing letters are passed over, and a number is held to 4 through 49, so -5
// gives 4 and 60 gives 49. Text without a number gives 0 and is not raised to 4. Long text is cut:
// the last case gives 4 and not 12 because reading ends after its 1, which is then raised to the
// lower limit.
TEST(ControlPointCount, TextIsReadAsANumberHeldToTheCubicRange) {
  const struct {
    const char* text;
    int count;
  } cases[] = {{"15", 15}, {" 17", 17}, {"2", 4}, {"3", 4}, {"4", 4}, {"60", 49}, {"49", 49},
               {"-5", 4},  {"abc", 0},  {"", 0}, {"12abc", 12}, {"123456789012", 49}, {"00000000012", 4}};
  for (const auto& c : cases) EXPECT_EQ(controlPointCountFromText(c.text), c.count) << "'" << c.text << "'";
}

TEST_F(MainWindowTest, SynchronizeIsGreyedUntilAChannelIsSelected) {
  ASSERT_EQ(openPalette(), 0);
  QAction* sync = window->action(kCmdSynchronize);
  QMenu* edit = nullptr;
  // The Edit menu is found through the action itself, as the menu among the objects the action has
  // been added to.
  for (QObject* o : sync->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o)) edit = m;
  ASSERT_NE(edit, nullptr);
  // The item's state is brought up to date when the menu is about to show, so the signal is
  // emitted again after each change of selection, before the state is looked at.
  emit edit->aboutToShow();
  EXPECT_FALSE(sync->isEnabled());
  window->command(kCmdGreen);
  emit edit->aboutToShow();
  EXPECT_TRUE(sync->isEnabled());
  key(Qt::Key_Escape, "\x1b");
  // Escape drops the selected curve but keeps the palette on show.
  EXPECT_EQ(theEditor.selectedChannel, kNoChannel);
  EXPECT_EQ(theEditor.viewMode, kPaletteShown);
  emit edit->aboutToShow();
  EXPECT_FALSE(sync->isEnabled());
}

TEST_F(MainWindowTest, EditingNeedsAPaletteOnShow) {
  window->command(kCmdRed);
  window->command(kCmdSynchronize);
  key(Qt::Key_Escape, "\x1b");
  EXPECT_EQ(theEditor.selectedChannel, kNoChannel);
  EXPECT_EQ(theEditor.viewMode, kNoPalette);
  EXPECT_EQ(thePalette.modified, 0);
  // Rows drawn for an earlier palette are no target once it is gone.
  ASSERT_EQ(openPalette(), 0);
  hover(40);
  prompter->chooseFileResult("");
  window->OpenPaletteFile();
  // The row rectangles keep their last values after the palette is gone, so they still give a
  // position that used to hit the scale. The hover had set the current entry to 40, so -1 also
  // shows that it was cleared.
  const RowGeometry& scale = theRows[kScaleRow];
  mouse(QEvent::MouseMove, clientX(scale.left + 10), clientY(scale.top + 5), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(theEditor.currentEntry, -1);
  window->command(kCmdBlue);
  EXPECT_EQ(thePalette.modified, 0) << "nothing to save on close";
}

TEST_F(MainWindowTest, HoverShowsTheEntryAndPOpensTheColourChooser) {
  ASSERT_EQ(openPalette(), 0);
  hover(140);
  EXPECT_EQ(entryLineText(140), qel::platform::cformat("140: (%6.3f,%6.3f,%6.3f) / (%d,%d,%d)",
                                                       thePalette.intensity[kRed][140], thePalette.intensity[kGreen][140],
                                                       thePalette.intensity[kBlue][140], thePalette.byte[kRed][140],
                                                       thePalette.byte[kGreen][140], thePalette.byte[kBlue][140]));
  EXPECT_EQ(entryLineText(-1), "");
  bool offered = true;
  QColor initial;
  prompter->onDialog([&](QDialog& d) {
    // The chooser's 16 custom colours stand for the entries from eight below the hovered one: slot
    // j is entry 132 + j, and the hovered 140 is slot 8.
    for (int j = 0; j < 16; ++j) {
      const QColor c = QColorDialog::customColor(j);
      const int e = 132 + j;
      offered = offered && c.red() == thePalette.byte[kRed][e] && c.green() == thePalette.byte[kGreen][e] &&
                c.blue() == thePalette.byte[kBlue][e];
    }
    initial = static_cast<QColorDialog&>(d).currentColor();
    // Slot 3 is entry 132 + 3 = 135, so accepting the dialog must turn that entry red, although
    // the hovered one was 140.
    QColorDialog::setCustomColor(3, QColor(255, 0, 0));
    return 1;
  });
  key(Qt::Key_P, "p");
  EXPECT_TRUE(offered) << "entries 132..147 as custom colours";
  EXPECT_EQ(initial, QColor(thePalette.byte[kRed][140], thePalette.byte[kGreen][140], thePalette.byte[kBlue][140]));
  EXPECT_EQ(thePalette.byte[kRed][135], 255);
  EXPECT_EQ(thePalette.byte[kGreen][135], 0);
  EXPECT_EQ(thePalette.modified, 1);
  EXPECT_EQ(theEditor.viewMode, kPaletteShown);
}

TEST_F(MainWindowTest, DoubleClickPicksOnlyFixedColours) {
  ASSERT_EQ(openPalette(), 0);
  window->command(kCmdRed);
  int dialogs = 0;
  // The handler counts its calls and then returns 0, which cancels the dialog.
  prompter->onDialog([&](QDialog&) { return ++dialogs, 0; });
  hover(100);
  // The hover left its client position in CM_Xpos and CM_Ypos, so the double click lands on the
  // same cell.
  mouse(QEvent::MouseButtonDblClick, bromlet::CM_Xpos, bromlet::CM_Ypos, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(theEditor.selectedChannel, kRedCurve);
  hover(150);
  // Entry 150 is a fixed colour and not part of the scale, so the dialog opens. The selected curve
  // is given up even though the dialog is cancelled.
  mouse(QEvent::MouseButtonDblClick, bromlet::CM_Xpos, bromlet::CM_Ypos, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(theEditor.selectedChannel, kNoChannel);
  EXPECT_EQ(theEditor.viewMode, kPaletteShown);
}

TEST_F(MainWindowTest, DraggingMovesTheControlPointByMoreThanThreePixels) {
  ASSERT_EQ(openPalette(), 0);
  window->command(kCmdGreen);
  QApplication::processEvents();
  const int j = 6;
  // p looks into the live fit and so follows the drag; x0 and y0 keep the starting position for
  // comparison.
  const float* p = &theFit.spline[kGreen].points[2 * j];
  const float x0 = p[0], y0 = p[1];
  const float xppu = bromlet::VX.pixPerUser, yppu = bromlet::VY.pixPerUser;
  const int px = clientX(bromlet::VX.pixel(x0)), py = clientY(bromlet::VY.pixel(y0));
  // The press is one pixel beside the point, which must still pick it. The offset also shows that
  // the drag counts from the press and does not jump the point to the mouse.
  mouse(QEvent::MouseButtonPress, px + 1, py, Qt::LeftButton, Qt::LeftButton);
  ASSERT_EQ(theEditor.viewMode, kDragging);
  ASSERT_EQ(theEditor.draggedPoint, j);
  // Two pixels right and one up from the press is too small a step, so the point must stay exactly
  // where it was.
  mouse(QEvent::MouseMove, px + 3, py - 1, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(p[0], x0);
  EXPECT_EQ(p[1], y0);
  // The ignored move does not shift the starting place: the step is still counted from px + 1,
  // giving none across and ten up. Intensity grows upward while pixels grow downward, so yppu is
  // negative; at -400 the point would rise by 0.025.
  mouse(QEvent::MouseMove, px + 1, py - 10, Qt::NoButton, Qt::LeftButton);
  EXPECT_NEAR(p[1], y0 - 10 / yppu, 1e-6);
  EXPECT_EQ(p[0], x0);
  // The release applies its own last step, however small.
  mouse(QEvent::MouseButtonRelease, px + 2, py - 12, Qt::LeftButton, Qt::NoButton);
  // The last step is one pixel right and two up, less than a move needs. Counted from the press,
  // the totals are 1 across and 12 up.
  EXPECT_NEAR(p[1], y0 - 12 / yppu, 1e-6);
  EXPECT_NEAR(p[0], x0 + 1 / xppu, 1e-6);
  EXPECT_EQ(theEditor.viewMode, kPaletteShown);
  EXPECT_EQ(thePalette.modified, 1);
  // A press far from every control point starts no drag.
  mouse(QEvent::MouseButtonPress, px, py + 200, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(theEditor.draggedPoint, -1);
  EXPECT_EQ(theEditor.viewMode, kPaletteShown);
  mouse(QEvent::MouseButtonRelease, px, py + 200, Qt::LeftButton, Qt::NoButton);
}

TEST_F(MainWindowTest, WindowShowsTheLowerPartOfTheBackBufferAndScrolls) {
  GraphWindow* graph = window->graphWindow();
  QApplication::processEvents();
  // A reference, so later checks see the axis as it is after each scroll; the position to compare
  // with has to be copied into before.
  const ScrollAxis& v = graph->vertical();
  EXPECT_EQ(bromlet::cyClient, graph->height());
  EXPECT_EQ(bromlet::cxClient, graph->width());
  // Without anything to scroll the steps below mean nothing, and the last check divides by lim.
  if (v.lim == 0) GTEST_SKIP() << "the window shows the whole back buffer";
  EXPECT_EQ(v.pos, std::min(v.lim, bromlet::cyClient)) << "a page down at start";
  EXPECT_EQ(bromlet::iVscrPos, v.pos);
  EXPECT_EQ(bromlet::iVscrollPos, v.offset);
  EXPECT_EQ(graph->verticalScrollBar()->value(), v.pos);
  const int before = v.pos;
  // A single step back is a line, five positions, and stops at 0.
  graph->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(v.pos, std::max(0, before - 5));
  EXPECT_EQ(graph->verticalScrollBar()->value(), v.pos);
  graph->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(v.pos, std::max(0, before - 5)) << "other requests do not scroll";
  graph->scrollTo(bromlet::ScrollBar::Vertical, 1);
  EXPECT_EQ(v.pos, 1);
  // The position is scaled to a pixel offset in whole numbers: with max 617 and lim 372, position
  // 1 gives an offset of 1.
  EXPECT_EQ(bromlet::iVscrollPos, v.max * 1 / v.lim);
}

TEST_F(MainWindowTest, StatusBarPartsFollowTheWindowWidth) {
  window->resize(900, 500);
  QApplication::processEvents();
  // The width is read back after the resize, as the window may not get exactly the size asked for.
  const int cx = window->width();
  const int ppu25 = static_cast<int>(2.5f * bromlet::VX.pixPerPage), ppu7 = static_cast<int>(7.0f * bromlet::VX.pixPerPage);
  // Parts are given by their right edges. At 900 pixels wide and 40 pixels to the unit, part 1
  // ends at max(450, 900 - 100) = 800 and part 0 at max(400, 800 - 280) = 520. The halves take
  // over in a narrow window, where the fixed widths would leave the left part too little room.
  const int part1 = std::max(cx / 2, cx - ppu25);
  EXPECT_EQ(bromlet::lpSBParts[1], part1);
  EXPECT_EQ(bromlet::lpSBParts[0], std::max(part1 / 2, part1 - ppu7));
  // An edge of -1 lets the last part run to the window's right border, as in Windows status bars.
  EXPECT_EQ(bromlet::lpSBParts[2], -1);
}

TEST_F(MainWindowTest, VersionBoxEndsWithOne) {
  int result = -1;
  prompter->onDialog([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Version");
    // Rejecting stands for Escape or the close button. The box must report 1 even then, not the 0
    // that a rejected QDialog gives by default.
    d.reject();
    result = d.result();
    return result;
  });
  window->command(kCmdVersion);
  EXPECT_EQ(result, 1);
}

}  // namespace
}  // namespace tintra::test
