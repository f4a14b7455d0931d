// File > Print of the public P16C section into a PDF file, as a user prints
// to a PDF printer, in the STATION layout the collection opens with and in
// the MAP mode: on Ghostscript's picture of the printed sheet the drawing
// stands in the middle, as much room left of it as right of it and above
// it as below it.
#include <QDialog>
#include <QImage>
#include <QPrintDialog>
#include <QRect>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/page_ink.h"
#include "tests/support/ghostscript.h"

namespace qel::test {
namespace {

constexpr int kRenderDpi = 50;

class PrintPageTest : public UserWindowTest {
 protected:
  // File > Print, the printer's dialog answered with a PDF file at the
  // screen's resolution; Ghostscript's picture of its page.
  QImage printed(const std::string& name) {
    const std::string pdf = root.file(name);
    prompter.onDialog([&](QDialog& d) {
      auto& dialog = dynamic_cast<QPrintDialog&>(d);
      dialog.printer()->setOutputFileName(QString::fromStdString(pdf));
      dialog.printer()->setResolution(72);
      return QDialog::Accepted;
    });
    EXPECT_TRUE(chooseFromMenuBar(*window, MenuKey::File, {cmd::Print}));
    return renderEncapsulated(pdf, kRenderDpi);
  }

  static void expectInTheMiddle(const QImage& sheet, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(sheet.isNull()) << "nothing printed";
    const QRect drawn = paintedBox(sheet, sheet.rect());
    ASSERT_FALSE(drawn.isEmpty()) << "an empty sheet";
    const int left = drawn.left(), right = sheet.width() - 1 - drawn.right();
    const int top = drawn.top(), bottom = sheet.height() - 1 - drawn.bottom();
    EXPECT_LE(std::abs(left - right), sheet.width() / 25)
        << "room left " << left << " and right " << right << " of the drawing on a sheet " << sheet.width() << " wide";
    EXPECT_LE(std::abs(top - bottom), sheet.height() / 25)
        << "room above " << top << " and below " << bottom << " on a sheet " << sheet.height() << " high";
  }
};

TEST_F(PrintPageTest, ThePrintedDrawingStandsInTheMiddleOfTheSheet) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  openP16C("printed");
  expectInTheMiddle(printed("station.pdf"), "the STATION layout");
  ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), backgroundPoint(*window), {cmd::MapMode}));
  expectInTheMiddle(printed("map.pdf"), "the MAP mode");
}

}  // namespace
}  // namespace qel::test
