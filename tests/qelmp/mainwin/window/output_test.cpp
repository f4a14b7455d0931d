// Print, Save As and picture files: the resolution dialog, pictures decoded
// and compared by pixels, the drawing state put back, and the views' part
// through a recording stand-in.
#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPoint>
#include <QPrinter>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSpinBox>
#include <QString>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colour_table.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/dialogs/bmresolution.h"
#include "qelmp/views/layout_output.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

TEST(ResolutionDialog, StartsAtTheScreenResolution) {
  resetDlgParamBlock();
  // A value the dialog does not use itself, so the 0 found below must have been set by its
  // constructor.
  DlgParamBlock.result = 7;
  bmresolutionDlg dialog(96);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Set Graphics Resolution");
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_EQ(dialog.SpinBox1->value(), 96);
  EXPECT_FALSE(dialog.SpinBox1->isEnabled());
  EXPECT_TRUE(dialog.CheckBox1->isChecked());
  EXPECT_EQ(dialog.SpinBox1->minimum(), 30);
  EXPECT_EQ(dialog.SpinBox1->maximum(), 499);
  EXPECT_EQ(dialog.SpinBox1->singleStep(), 5);

  dialog.CheckBox1->setChecked(false);
  EXPECT_TRUE(dialog.SpinBox1->isEnabled());
  dialog.SpinBox1->setValue(300);
  // Checking the box again discards the 300 typed before and returns to the 96 passed to the
  // constructor.
  dialog.CheckBox1->setChecked(true);
  EXPECT_EQ(dialog.SpinBox1->value(), 96) << "back to the screen's";
  dialog.CheckBox1->setChecked(false);
  dialog.SpinBox1->setValue(300);
  dialog.processOK();
  // The caller learns the outcome from the shared block: result 1 for OK and the chosen resolution
  // in index.
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(DlgParamBlock.index, 300);
}

// What the views would do, recorded.
class RecordingLayout : public LayoutOutput {
 public:
  void completeScreen() override {}
  void saveViewState() override { calls.push_back("save"); }
  void restoreViewState() override { calls.push_back("restore"); }
  void markForRedraw(int window) override { marked.push_back(window); }
  // Notes the global drawing state at the moment of the call, because the window puts it back
  // afterwards and a test could not see it any more. The blue fill makes what was drawn here
  // recognisable in the finished picture.
  void drawLayout(QPainter& painter, int window, bool stamp) override {
    calls.push_back("draw");
    drawnWindow = window;
    drawnStamp = stamp;
    deviceSize = QSize(painter.device()->width(), painter.device()->height());
    extentDuringDraw = QSize(VX.pixExtent, VY.pixExtent);
    printingDuringDraw = mCGSCanvas.printing;
    pixPerPageDuringDraw = VX.pixPerPage;
    painter.fillRect(QRect(QPoint(0, 0), deviceSize), Qt::blue);
  }
  QRectF layoutExtent(QSize, bool) override { return {}; }
  // Only window 3 has a rectangle that a test can change, for example to move it to the canvas
  // edge; other numbers get a fixed 200 by 100 at the origin.
  QRect windowRect(int window) const override { return window == 3 ? rect3 : QRect(0, 0, 200, 100); }
  // Reports success without writing a file, so a test can check only that the call arrived, with
  // which name and window.
  int writePostScript(const std::string& file, int window) override {
    calls.push_back("eps " + file + " " + std::to_string(window));
    return 1;
  }
  void redrawScreen() override { calls.push_back("redraw"); }

  std::vector<std::string> calls;
  std::vector<int> marked;
  // No test asks for window -9, so finding it means that nothing was drawn. The -1 of
  // printingDuringDraw serves the same purpose next to the flag's values 0 and 1.
  int drawnWindow = -9;
  bool drawnStamp = false;
  QSize deviceSize, extentDuringDraw;
  int printingDuringDraw = -1;
  float pixPerPageDuringDraw = 0;
  QRect rect3{300, 40, 120, 80};
};

class OutputTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    // Fills the global colour table with the built-in palette, three bytes per entry. The GIF test
    // looks up its expected colour there, so the table must have known contents before a picture
    // is written.
    for (int i = 0; i < bromlet::kBuiltinPaletteEntries; ++i)
      std::memcpy(bromlet::Vcolor[i], bromlet::kBuiltinPalette[static_cast<size_t>(i)].data(), 3);
    mCGS.nPalEntries = bromlet::kBuiltinPaletteEntries;
    window->canvas()->clear();
    window->canvas()->painter->fillRect(red, Qt::red);
    ASSERT_GT(VX.pixPerPage, 0.0f);
    // The red square ends at x = 149, so a canvas at least 300 pixels wide is sure to contain it
    // with white to its right.
    ASSERT_GE(VX.pixExtent, 300);
  }

  // Converts pixels per cm to pixels per inch: 40 per cm gives 101.6. The result is usually not a
  // whole number, which is why the tests work out their scale from the resolution actually passed.
  float screenDpi() const { return VX.pixPerPage * 2.54f; }
  QImage picture(const std::string& name) const { return QImage(QString::fromStdString(root.file(name))); }
  void openCollection() {
    makeCollection(temp, root.file("out"), 2);
    ASSERT_EQ(window->session().collection.openFile(root.file("out.var")), 0);
  }

  const QRect red{100, 50, 50, 50};
};

// The whole canvas at twice the screen resolution: twice the size, the red
// square where it was, in every raster format.
TEST_F(OutputTest, WholeCanvasIsRedrawnAtTheChosenResolution) {
  // A resolution is a whole number, so the scale is recomputed from the rounded value instead of
  // being taken as 2. At 40 pixels per cm, twice 101.6 rounds to 203 and the scale is about 1.998.
  const int dpi = static_cast<int>(std::lround(2 * screenDpi()));
  const float scale = static_cast<float>(dpi) / screenDpi();
  for (const char* name : {"all.png", "all.jpg", "all.gif"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(window->saveGraphicsFile(QString::fromStdString(root.file(name)), -1, dpi), 1);
    const QImage shown = picture(name);
    ASSERT_FALSE(shown.isNull());
    EXPECT_NEAR(shown.width(), VX.pixExtent * scale, 1.0);
    EXPECT_NEAR(shown.height(), VY.pixExtent * scale, 1.0);
    // The point (125, 75) is the middle of the square and (125, 20) lies 30 pixels above its top
    // edge, both in screen pixels. The colour limits leave room for JPEG losses and for the GIF
    // palette.
    const QColor inside = shown.pixelColor(static_cast<int>(125 * scale), static_cast<int>(75 * scale));
    const QColor outside = shown.pixelColor(static_cast<int>(125 * scale), static_cast<int>(20 * scale));
    EXPECT_GT(inside.red(), 200);
    EXPECT_LT(inside.green(), 60);
    EXPECT_GT(outside.green(), 200) << "white around the square";
  }
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(OutputTest, GifPixelsAreTheNearestPaletteEntries) {
  ASSERT_EQ(window->saveGraphicsFile(QString::fromStdString(root.file("p.gif")), -1, 72), 1);
  const QImage shown = picture("p.gif");
  ASSERT_FALSE(shown.isNull());
  const float scale = 72.0f / screenDpi();
  // Pure red need not be in the palette, so the expected colour is the entry closest to it and the
  // comparison can then be exact.
  const int entry = bromlet::FindClosestColor(1.0f, 0.0f, 0.0f);
  const QColor expected(bromlet::Vcolor[entry][0], bromlet::Vcolor[entry][1], bromlet::Vcolor[entry][2]);
  EXPECT_EQ(shown.pixelColor(static_cast<int>(125 * scale), static_cast<int>(75 * scale)), expected);
}

TEST_F(OutputTest, DrawingStateIsPutBackAfterwards) {
  // These are copies of the whole axes, not references, so they keep the values from before the
  // output while the globals change.
  const bromlet::AxisSystem vx = VX, vy = VY;
  ASSERT_EQ(window->saveGraphicsFile(QString::fromStdString(root.file("a.png")), -1, 150), 1);
  EXPECT_EQ(VX.pixExtent, vx.pixExtent);
  EXPECT_EQ(VY.pixExtent, vy.pixExtent);
  EXPECT_FLOAT_EQ(VX.pixPerPage, vx.pixPerPage);
  EXPECT_FLOAT_EQ(VY.pixPerPage, vy.pixPerPage);
  EXPECT_EQ(window->display().drawingForOutput, 0);
  EXPECT_EQ(window->session().runStatus.runState(), kRunNoCollection);
}

// Other extensions, single windows that are not on the canvas (no
// collection is open) and PostScript write nothing; an existing file stays
// as it was.
TEST_F(OutputTest, WhatCannotBeWrittenGivesZero) {
  writeFile(root.file("keep.bmp"), "old");
  const struct {
    const char* name;
    int window;
  } cases[] = {{"keep.bmp", -1}, {"x.tiff", -1}, {"map.png", 0}, {"w3.png", 3}, {"all.eps", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(window->saveGraphicsFile(QString::fromStdString(root.file(c.name)), c.window, 150), 0) << c.name;
    // The bitmap exists before the call and must survive it, so it is left out of this check and
    // its contents are compared after the loop.
    if (std::string(c.name) != "keep.bmp") {
      EXPECT_FALSE(fs::exists(root.file(c.name))) << c.name;
    }
  }
  EXPECT_EQ(readFile(root.file("keep.bmp")), "old");
}

TEST_F(OutputTest, NoResolutionAsksForIt) {
  // A resolution of 0 opens the dialog, and so does the -1 used further down. Cancelling it is
  // reported by a value of its own name and leaves no file behind.
  prompter.onDialog([](QDialog&) { return 0; });
  EXPECT_EQ(window->saveGraphicsFile(QString::fromStdString(root.file("asked.png")), -1, 0), kOutputCancelled);
  EXPECT_FALSE(fs::exists(root.file("asked.png"))) << "cancelled";

  // The screen's resolution gives the screen's size within a pixel per inch.
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<bmresolutionDlg&>(d);
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
    dialog.accept();
    dialog.processOK();
    return 1;
  });
  ASSERT_EQ(window->saveGraphicsFile(QString::fromStdString(root.file("asked.png")), -1, -1), 1);
  const QImage shown = picture("asked.png");
  // The dialog works in whole pixels per inch, so a screen of 101.6 is offered as 101. The picture
  // then comes out slightly smaller than the canvas, by a factor of about 0.994, and never wider.
  const float scale = std::trunc(screenDpi()) / screenDpi();
  EXPECT_NEAR(shown.width(), VX.pixExtent * scale, 1.0);
  EXPECT_LE(shown.width(), VX.pixExtent);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
}

TEST_F(OutputTest, ViewsDrawAndCutOutTheirWindowWithAMargin) {
  RecordingLayout views;
  window->setLayoutOutput(&views);
  const int dpi = static_cast<int>(std::lround(2 * screenDpi()));
  const float scale = static_cast<float>(dpi) / screenDpi();
  // The margin is 0.35 cm in screen pixels, cut to a whole number: 14 at 40 pixels per cm. It is
  // computed before scaling, so the tests multiply the sum of window and margins, not each part.
  const int margin = static_cast<int>(VX.pixPerPage * 0.35f);
  const QSize extent(VX.pixExtent, VY.pixExtent);
  ASSERT_EQ(window->saveGraphicsFile(QString::fromStdString(root.file("w3.png")), 3, dpi), 1);
  EXPECT_EQ(views.marked, std::vector<int>{3});
  EXPECT_EQ(views.drawnWindow, 3);
  // The views draw on a device of the size of the whole scaled canvas, even for a single window;
  // the window's part is cut out afterwards.
  EXPECT_EQ(views.extentDuringDraw, QSize(static_cast<int>(extent.width() * scale),
                                          static_cast<int>(extent.height() * scale)));
  EXPECT_EQ(views.deviceSize, views.extentDuringDraw);
  // Text, symbols and lines follow the pixels per cm.
  EXPECT_NEAR(views.pixPerPageDuringDraw, VX.pixPerPage * scale, 0.01 * VX.pixPerPage * scale);
  // The views' state has to be saved before the drawing changes it and restored before the screen
  // is redrawn, or the screen would be drawn with the state meant for the file.
  EXPECT_EQ(views.calls, (std::vector<std::string>{"save", "draw", "restore", "redraw"}));
  const QImage shown = picture("w3.png");
  // With 14 pixels of margin on either side, the 120 by 80 window becomes 148 by 108. At a scale
  // of about 1.998 that gives a picture of 295 by 215.
  EXPECT_EQ(shown.width(), static_cast<int>((views.rect3.width() + 2 * margin) * scale));
  EXPECT_EQ(shown.height(), static_cast<int>((views.rect3.height() + 2 * margin) * scale));
  // This pixel lies in the margin, so its blue shows that the margin is filled from the drawing
  // too.
  EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::blue));
  window->setLayoutOutput(nullptr);
}

TEST_F(OutputTest, CutOutStaysWithinTheCanvasAtItsEdge) {
  RecordingLayout views;
  views.rect3 = QRect(0, 0, VX.pixExtent, 60);
  window->setLayoutOutput(&views);
  const float scale = 100.0f / screenDpi();
  const int margin = static_cast<int>(VX.pixPerPage * 0.35f);
  ASSERT_EQ(window->saveGraphicsFile(QString::fromStdString(root.file("edge.png")), 3, 100), 1);
  const QImage shown = picture("edge.png");
  EXPECT_LE(shown.width(), static_cast<int>(VX.pixExtent * scale));
  // The window touches the top edge, so only the lower margin fits. At 40 pixels per cm that is 60
  // + 14 = 74 screen pixels, or 72 in the picture at 100 per inch.
  EXPECT_EQ(shown.height(), static_cast<int>((60 + margin) * scale));
  window->setLayoutOutput(nullptr);
}

TEST_F(OutputTest, PostScriptGoesToTheViewsWriter) {
  RecordingLayout views;
  window->setLayoutOutput(&views);
  // The capital letters check that the extension is recognised in either case. The -1 would open
  // the resolution dialog for a raster picture.
  EXPECT_EQ(window->saveGraphicsFile(QString::fromStdString(root.file("Plot.EPS")), 0, -1), 1);
  EXPECT_EQ(views.calls, std::vector<std::string>{"eps " + root.file("Plot.EPS") + " 0"});
  EXPECT_TRUE(prompter.prompts().empty()) << "no resolution asked";
  window->setLayoutOutput(nullptr);
}

// Save As proposes the graphics directory, the configuration's name and the
// window under the pointer, and remembers where the picture went.
TEST_F(OutputTest, SaveAsProposesANameAfterTheWindowUnderThePointer) {
  openCollection();
  RecordingLayout views;
  window->setLayoutOutput(&views);
  window->session().collection.paths.companionPaths[0] = root.file("pics/");
  viewModel().configuration = root.file("cfgs/summer");
  // The base name is the last part of the configuration's path. Window 0 adds _map, window 3 adds
  // its number, and -10 adds nothing.
  const struct {
    int hit;
    const char* proposed;
  } cases[] = {{-10, "summer"}, {0, "summer_map"}, {3, "summer_3"}};
  for (const auto& c : cases) {
    // The window under the pointer is set directly, so no mouse movement is needed.
    window->pointer().hitWindow = c.hit;
    prompter.chooseFileResult("");
    window->saveScreenAs();
    ASSERT_FALSE(prompter.fileRequests().empty());
    const auto& request = prompter.fileRequests().back();
    EXPECT_EQ(request.caption, "Save Screen to File ...");
    // Name and directory are joined into one string, so a failure shows both at once.
    EXPECT_EQ(fs::path(request.fileName).filename().string() + "|" + fs::path(request.fileName).parent_path().string(),
              std::string(c.proposed) + "|" + root.file("pics"));
  }
  EXPECT_TRUE(prompter.prompts().empty()) << "a cancelled dialog says nothing";

  fs::create_directories(root.file("elsewhere"));
  window->pointer().hitWindow = -1;
  prompter.chooseFileResult(root.file("elsewhere/all.png"));
  prompter.onDialog([](QDialog& d) {  // the screen's resolution
    d.accept();
    dynamic_cast<bmresolutionDlg&>(d).processOK();
    return 1;
  });
  window->saveScreenAs();
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].text, "Plot written to: " + root.file("elsewhere/all.png"));
  EXPECT_EQ(window->session().collection.paths.companionPaths[0], root.file("elsewhere/"));

  prompter.chooseFileResult(root.file("elsewhere/all.eps"));
  views.calls.clear();
  // Without an output for the views there is nothing to write PostScript, so this save must fail
  // and say so.
  window->setLayoutOutput(nullptr);
  window->saveScreenAs();
  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_EQ(prompter.prompts()[1].text, "File " + root.file("elsewhere/all.eps") + " could not be written.");
  EXPECT_EQ(prompter.prompts()[1].caption, "Save Screen to File ...");
  window->session().collection.close(true);
}

TEST_F(OutputTest, PrintDrawsTheLayoutOnThePrinterPage) {
  RecordingLayout views;
  window->setLayoutOutput(&views);
  window->session().settings.printStamp = 1;
  // Printing to a PDF file lets the test run without a printer and gives it a file to check at the
  // end.
  window->printer()->setOutputFormat(QPrinter::PdfFormat);
  window->printer()->setOutputFileName(QString::fromStdString(root.file("plot.pdf")));

  prompter.onDialog([](QDialog&) { return 0; });
  window->printScreen();
  EXPECT_TRUE(views.calls.empty()) << "cancelled set-up: nothing printed";

  const bromlet::AxisSystem vx = VX;
  // A known text is set first, so the check after printing can tell that the status line shows it
  // again.
  window->session().runStatus.setStatusText("before");
  prompter.onDialog([](QDialog&) { return 1; });
  window->printScreen();
  // Unlike saving a single window to a picture, printing does not end with a redraw of the screen.
  EXPECT_EQ(views.calls, (std::vector<std::string>{"save", "draw", "restore"}));
  EXPECT_EQ(views.marked, std::vector<int>{-1});
  // The printing flag is up only while the views draw. It has to be read inside drawLayout, since
  // it is back to 0 once printScreen returns.
  EXPECT_EQ(views.printingDuringDraw, 1);
  EXPECT_TRUE(views.drawnStamp);
  EXPECT_EQ(mCGSCanvas.printing, 0);
  EXPECT_EQ(VX.pixExtent, vx.pixExtent);
  EXPECT_EQ(window->statusParts().messageLabel->text().toStdString(), "before");
  EXPECT_EQ(window->printer()->pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(window->printer()->docName().toStdString(), "QEL Plot");
  EXPECT_GT(fs::file_size(root.file("plot.pdf")), 0u);
  window->setLayoutOutput(nullptr);
}

}  // namespace
}  // namespace qel::test
