// The general settings dialog, driven through its slots, and the command
// that runs it on the main window.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QTabWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/programsettings.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/user_input.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// The family the default settings name for Arial: Arial itself where it is
// installed, else the family the machine's font matcher draws for it.
std::string familyStandingInForArial() {
  // A QFont only records the family asked for; QFontInfo tells which one the matcher really
  // supplies on this machine.
  const QString matched = QFontInfo(QFont("Arial")).family();
  // The matcher may answer with a name that is not in the installed list. The first listed family
  // then serves instead, and value(0) gives an empty string rather than failing if the list is
  // empty.
  return QFontDatabase::families().contains(matched) ? matched.toStdString()
                                                     : QFontDatabase::families().value(0).toStdString();
}

// Gives each test a fresh collection and known settings. The dialog takes the font settings by
// reference, but reaches the collection and the print flag through the global DlgParamBlock, so
// that block must be filled before a dialog is constructed.
class GeneralSettingsDialog : public ::testing::Test {
 protected:
  GeneralSettingsDialog() : host(dir.path()), collection(host, host.currentStation()) {
    resetDlgParamBlock();
    DlgParamBlock.ptr1 = &collection;
    // Carries the print flag in and out: 1 shows as a checked CheckBox3, and OK writes the box's
    // state back.
    DlgParamBlock.index = 1;
    // An arbitrary value, there only to show that the dialog hands the field back as it got it.
    DlgParamBlock.mode = 7;
    // The family must be one the list can show. Otherwise the dialog would open on another one,
    // and OK without edits could count as a font change.
    fonts.fontName = QFontDatabase::families().value(0).toStdString();
    fonts.fontScaleFac = 1.0f;
    // An index into the weight list light, normal, medium, bold, so 3 is bold.
    fonts.fontWeight = 3;
    fonts.fontItalic = 0;
    fonts.fontUnderline = 0;
    fonts.txtFontPtSize = 8;
    // Both commands are globals that tests here overwrite, so they are set again before each test.
    gBrowserCommand = "firefox";
    gViewerCommand = "mousepad";
  }

  // The order of these members matters: the host is built from the directory's path and the
  // collection from the host, and destruction runs the other way round.
  TempDir dir;
  HeadlessCollectionHost host;
  RCollection collection;
  FontSettings fonts;
};

TEST_F(GeneralSettingsDialog, FormHoldsItsTabsAndCaption) {
  generalsettingsDlg dialog(fonts);
  EXPECT_EQ(dialog.objectName().toStdString(), "generalsettings");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "General Settings");
  ASSERT_EQ(dialog.tabWidget->count(), 4);
  const char* tabs[] = {"Font", "Print", "Good Coverage Criteria", "Program Locations"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.tabWidget->tabText(i).toStdString(), tabs[i]);
  ASSERT_EQ(dialog.ComboBox2->count(), 4);
  EXPECT_EQ(dialog.ComboBox2->itemText(2).toStdString(), "medium");
  // Compared with the machine's own font list, since a fixed count would hold on one installation
  // only.
  EXPECT_EQ(dialog.ComboBox1->count(), QFontDatabase::families().size());
}

// The scale factor is shown with two decimals, while the criteria drop trailing zeros (0.5, 175).
// The criteria are those of a newly constructed collection, as the fixture sets none of them.
TEST_F(GeneralSettingsDialog, ShowsTheValuesInTheirFormats) {
  generalsettingsDlg dialog(fonts);
  EXPECT_EQ(dialog.LineEdit1->text().toStdString(), "1.00");
  EXPECT_EQ(dialog.LineEdit2->text().toStdString(), "8");
  EXPECT_EQ(dialog.LineEdit3->text().toStdString(), "4");
  EXPECT_EQ(dialog.LineEdit4->text().toStdString(), "60");
  EXPECT_EQ(dialog.LineEdit5->text().toStdString(), "175");
  EXPECT_EQ(dialog.LineEdit6->text().toStdString(), "0.5");
  EXPECT_EQ(dialog.LineEdit7->text().toStdString(), "700");
  EXPECT_EQ(dialog.ComboBox2->currentIndex(), 3);
  EXPECT_TRUE(dialog.CheckBox3->isChecked());
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_EQ(dialog.LEBrowser->text().toStdString(), "firefox");
  EXPECT_EQ(dialog.LEViewer->text().toStdString(), "mousepad");
  // Opening the dialog reports nothing; a change is reported only once OK is processed.
  EXPECT_EQ(DlgParamBlock.result, 0);
}

TEST_F(GeneralSettingsDialog, OkWithoutChangesReportsNone) {
  const FontSettings before = fonts;
  generalsettingsDlg dialog(fonts);
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_EQ(DlgParamBlock.index, 1);
  EXPECT_EQ(DlgParamBlock.mode, 7) << "handed through untouched";
  EXPECT_EQ(fonts.fontName, before.fontName);
  // The PostScript name is derived when the font changes, so an OK without changes must leave it
  // alone.
  EXPECT_EQ(fonts.PSFontName, before.PSFontName);
}

// Entries that are no numbers keep their values and count as no change.
TEST_F(GeneralSettingsDialog, EntriesThatAreNoNumbersKeepTheirValues) {
  generalsettingsDlg dialog(fonts);
  dialog.LineEdit1->setText("abc");
  dialog.LineEdit2->setText("");
  dialog.LineEdit3->setText("4x");
  dialog.LineEdit6->setText("half");
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_FLOAT_EQ(fonts.fontScaleFac, 1.0f);
  EXPECT_EQ(fonts.txtFontPtSize, 8);
  EXPECT_EQ(collection.coverage.minCoverageLevels, 4);
  EXPECT_FLOAT_EQ(collection.coverage.gapFactor, 0.5f);
}

TEST_F(GeneralSettingsDialog, FontDefaultsOnlyReachTheSettingsOnOk) {
  {
    // The inner scope destroys the cancelled dialog before a second one opens on the same
    // settings.
    generalsettingsDlg dialog(fonts);
    dialog.PushButton1->click();
    EXPECT_EQ(dialog.LineEdit2->text().toStdString(), "10");
    dialog.reject();
  }
  EXPECT_EQ(fonts.fontWeight, 3) << "Cancel keeps everything";
  EXPECT_EQ(fonts.txtFontPtSize, 8);

  generalsettingsDlg dialog(fonts);
  // Calls the slot directly, where the cancelled dialog above went through the button.
  dialog.dfltFont();
  dialog.processOK();
  // Weight 3 to 2, italic 0 to 1 and size 8 to 10 each differ from the fixture's values, so OK
  // reports a change.
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_FLOAT_EQ(fonts.fontScaleFac, 1.0f);
  EXPECT_EQ(fonts.fontWeight, 2);
  EXPECT_EQ(fonts.fontItalic, 1);
  EXPECT_EQ(fonts.fontUnderline, 0);
  EXPECT_EQ(fonts.txtFontPtSize, 10);
  EXPECT_EQ(fonts.fontName, familyStandingInForArial());
}

// A changed font gives the PostScript font of its family and style: a
// family that is neither Times nor Courier prints in Helvetica, the bold
// weight (the last of the list) and italic adding their names.
TEST_F(GeneralSettingsDialog, FontChangeDerivesThePostScriptFont) {
  // The Liberation Serif row covers two rules at once: medium is not bold, and a serif family not
  // named Times still gives plain Helvetica.
  const struct {
    const char* family;
    int weight;  // light, normal, medium, bold
    bool italic;
    const char* postScript;
  } cases[] = {
      {"Liberation Sans", 3, true, "Helvetica-BoldOblique"}, {"Liberation Sans", 1, true, "Helvetica-Oblique"},
      {"Liberation Sans", 3, false, "Helvetica-Bold"},       {"Liberation Serif", 2, false, "Helvetica"},
      {"DejaVu Sans Mono", 0, true, "Helvetica-Oblique"},
  };
  for (const auto& c : cases) {
    // A marker that no row expects, so a name left over from the row before cannot pass for a
    // derived one.
    fonts.PSFontName = "unset";
    // The name is derived only on a change, so the starting weight must differ from the row's: a
    // row with 3 starts at 0, the others start at 3.
    fonts.fontWeight = c.weight == 3 ? 0 : 3;  // a change to make
    generalsettingsDlg dialog(fonts);
    dialog.ComboBox1->setCurrentText(c.family);
    dialog.ComboBox2->setCurrentIndex(c.weight);
    dialog.CheckBox1->setChecked(c.italic);
    dialog.processOK();
    EXPECT_EQ(DlgParamBlock.result, 1) << c.postScript;
    EXPECT_EQ(fonts.PSFontName, c.postScript) << c.family << " " << c.weight << " " << c.italic;
  }
}

TEST_F(GeneralSettingsDialog, ProgramLocationsAreTakenOverWithoutCountingAsChange) {
  generalsettingsDlg dialog(fonts);
  dialog.LEBrowser->setText("chromium --new-window");
  // Longer than a command may be: of the 300 characters the first 255 are kept.
  dialog.LEViewer->setText(QString(300, 'v'));
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_EQ(gBrowserCommand, "chromium --new-window");
  EXPECT_EQ(gViewerCommand, std::string(255, 'v')) << "a command holds 255 characters";
}

TEST_F(GeneralSettingsDialog, PrintFlagAndCriteriaAreReturned) {
  generalsettingsDlg dialog(fonts);
  dialog.CheckBox3->setChecked(false);
  dialog.LineEdit3->setText("6");
  dialog.LineEdit7->setText("650.5");
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 1);
  // The fixture passed 1 in; the unchecked box comes back as 0 in the same field.
  EXPECT_EQ(DlgParamBlock.index, 0);
  EXPECT_EQ(collection.coverage.minCoverageLevels, 6);
  EXPECT_FLOAT_EQ(collection.coverage.gapMax, 650.5f);
  EXPECT_EQ(collection.coverage.minCoveragePercent, 60);
}

TEST_F(GeneralSettingsDialog, CriteriaDefaultsRestoreTheStandardValues) {
  // Values off the standard, so that the button has something to restore and OK sees 9 become 4
  // and 10 become 175.
  collection.coverage.minCoverageLevels = 9;
  collection.coverage.gapBase = 10.0f;
  generalsettingsDlg dialog(fonts);
  dialog.PushButton2->click();
  EXPECT_EQ(dialog.LineEdit3->text().toStdString(), "4");
  EXPECT_EQ(dialog.LineEdit5->text().toStdString(), "175");
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(collection.coverage.minCoverageLevels, 4);
  EXPECT_FLOAT_EQ(collection.coverage.gapBase, 175.0f);
}

// Runs the command on a real main window with a small collection open. A test first queues its
// answer to the dialog with the prompter, then calls run().
class GeneralSettingsCommand : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    makeCollection(temp, root.file("c1"), 2);
    ASSERT_EQ(window->session().collection.openFile(root.file("c1.var")), 0);
    // With no settings file at the start, its presence after the command proves that the command
    // wrote it.
    std::filesystem::remove(home + ".qel_lx");
    // A family that is installed, so that the dialog shows it unchanged.
    window->session().settings.font.fontName = QFontDatabase::families().value(0).toStdString();
  }
  void run() {
    // processMenuItem takes no argument, so the command must be selected first.
    window->getSelectedID(cmd::GeneralSettings);
    window->processMenuItem();
    QCoreApplication::processEvents();
  }
};

TEST_F(GeneralSettingsCommand, AChangeIsSavedAndTheMenusRebuilt) {
  prompter.onDialog([](QDialog& d) {
    // The cast to a reference throws if the command opens any other dialog, so it also checks
    // which one came up.
    auto& dialog = dynamic_cast<generalsettingsDlg&>(d);
    dialog.CheckBox3->setChecked(false);
    dialog.LineEdit2->setText("11");
    dialog.accept();
    dialog.processOK();
    return 1;
  });
  window->session().settings.printStamp = 1;
  // A QPointer turns null when its menu is deleted. A plain pointer would dangle and could even
  // equal the address of the new menu.
  const QPointer<QMenu> before = window->menu(MenuKey::File);
  run();
  // An answer left over would mean that the dialog never opened.
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  EXPECT_EQ(window->session().settings.printStamp, 0);
  ASSERT_TRUE(std::filesystem::exists(home + ".qel_lx"));
  ProgramSettings reread;
  // Reads the file into separate settings, so the check covers what was saved and not just what
  // the window holds in memory.
  readSettings(reread, viewModel().gazetteer, home + ".qel_lx");
  EXPECT_EQ(reread.font.txtFontPtSize, 11);
  EXPECT_NE(window->menu(MenuKey::File), nullptr) << "the menus made anew";
  EXPECT_TRUE(before.isNull()) << "in place of the old ones";
}

TEST_F(GeneralSettingsCommand, ANewTextSizeResizesTheTextStripAndTheCanvas) {
  // A window whose view holds the page at a legible scale: the canvas fills the view.
  window->resize(1000, 900);
  // Lays the window out for size 8 first, so that the heights taken below belong to a known text
  // size.
  window->session().settings.font.txtFontPtSize = 8;
  window->computeCanvasLayout(8);
  window->applyCanvasLayout();
  const int stripBefore = window->txtWin()->height();
  const QSize canvasBefore = window->canvas()->pixmap->size();
  // The height comparison needs a canvas shown in full from the start, with widget and image equal
  // in size.
  ASSERT_EQ(window->canvas()->size(), canvasBefore);
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<generalsettingsDlg&>(d);
    dialog.LineEdit2->setText("20");
    dialog.accept();
    dialog.processOK();
    return 1;
  });
  run();
  // Three text lines and a margin: the strip grows with the line spacing,
  // and the canvas below it gives up the same height.
  const int spacing = QFontMetrics(QFont("courier", 20, QFont::Normal)).lineSpacing();
  // The spacing is measured because it depends on the machine's font: a spacing of 30 would give a
  // strip of 3 * 30 + 16 = 106 pixels.
  EXPECT_EQ(window->txtWin()->height(), 3 * spacing + 16);
  EXPECT_GT(window->txtWin()->height(), stripBefore);
  const QSize canvasAfter = window->canvas()->pixmap->size();
  EXPECT_EQ(canvasAfter.width(), canvasBefore.width());
  EXPECT_EQ(canvasAfter.height(), canvasBefore.height() - (window->txtWin()->height() - stripBefore));
  EXPECT_EQ(window->canvas()->size(), canvasAfter) << "the widget shows the whole new image";
  EXPECT_EQ(window->canvasLayout().canvasHeight, canvasAfter.height());
  EXPECT_EQ(window->txtWin()->font().pointSize(), 20);
}

// The font tab's Default Settings, clicked in the dialog the menu opens,
// name the installed family that stands in for Arial and the program's text
// takes it on OK.
using GeneralSettingsMenuTest = P16CWindowTest;

TEST_F(GeneralSettingsMenuTest, DefaultFontSettingsNameTheFamilyStandingInForArial) {
  openP16C("p16c");
  // Another installed family, so that the default must be chosen anew.
  window->session().settings.font.fontName = QFontDatabase::families().value(0).toStdString();
  ASSERT_NE(window->session().settings.font.fontName, familyStandingInForArial());
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<generalsettingsDlg&>(d);
    dialog.PushButton1->click();
    // Clicks the real button, so its connection to the dialog's OK handling is tested too;
    // result() then passes on what the click left.
    dialog.buttonOk->click();
    return dialog.result();
  });
  chooseCommand(*window, MenuKey::Conf, cmd::GeneralSettings);
  EXPECT_EQ(window->session().settings.font.fontName, familyStandingInForArial());
  EXPECT_EQ(window->session().settings.font.txtFontPtSize, 10);
  // The new family must reach the application's own font, not only the stored settings.
  EXPECT_EQ(QApplication::font().family().toStdString(), familyStandingInForArial());
  ProgramSettings reread;
  readSettings(reread, viewModel().gazetteer, home + ".qel_lx");
  EXPECT_EQ(reread.font.fontName, familyStandingInForArial());
}

TEST_F(GeneralSettingsCommand, NoChangeWritesNoSettings) {
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<generalsettingsDlg&>(d);
    // Edits only a program location, which takes effect without counting as a change, so the
    // command has no reason to write the file.
    dialog.LEBrowser->setText("lynx");
    dialog.accept();
    dialog.processOK();
    return 1;
  });
  run();
  EXPECT_EQ(gBrowserCommand, "lynx") << "in use at once";
  EXPECT_FALSE(std::filesystem::exists(home + ".qel_lx"));
}

}  // namespace
}  // namespace qel::test
