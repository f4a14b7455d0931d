// Bitmap files drawn into a rectangle, their colour table taken as the
// library palette on devices of 256 colours, and damaged files refused.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstring>
#include <string>

#include "bromlet/colour_table.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::DrawingTest;

class BitmapFile : public DrawingTest {
 protected:
  // A 4 x 2 bitmap of three colours with an 8-bit colour table.
  std::string writeBitmap() {
    QImage im(4, 2, QImage::Format_Indexed8);
    im.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
    for (int x = 0; x < 4; ++x) {
      im.setPixel(x, 0, x < 2 ? 0 : 1);
      im.setPixel(x, 1, 2);
    }
    const std::string path = dir.file("picture.bmp");
    EXPECT_TRUE(im.save(QString::fromStdString(path), "BMP"));
    return path;
  }
  // The same colours as 24-bit pixels, without a colour table.
  std::string writeTrueColourBitmap() {
    QImage im(4, 2, QImage::Format_RGB32);
    im.fill(qRgb(0, 0, 255));
    for (int x = 0; x < 4; ++x) im.setPixel(x, 0, x < 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    const std::string path = dir.file("true.bmp");
    EXPECT_TRUE(im.save(QString::fromStdString(path), "BMP"));
    return path;
  }
  qel::test::TempDir dir;
};

TEST_F(BitmapFile, DrawnStretchedIntoTheRectangle) {
  const std::string path = writeBitmap();
  DrawDIB(hdcMem, path.c_str(), 100, 50, 180, 90, 1);
  EXPECT_EQ(inkBox(), QRect(QPoint(100, 50), QPoint(179, 89)));
  EXPECT_EQ(image().pixel(110, 55), qRgb(255, 0, 0));
  EXPECT_EQ(image().pixel(170, 55), qRgb(0, 255, 0));
  EXPECT_EQ(image().pixel(140, 85), qRgb(0, 0, 255));
  EXPECT_STREQ(mCGS.paletteName, "DUMMY") << "a true-colour device keeps the library palette";
  EXPECT_EQ(mCGS.nPalEntries, kBuiltinPaletteEntries);
}

TEST_F(BitmapFile, ADeviceOf256ColoursTakesTheColourTable) {
  const std::string path = writeBitmap();
  bromlet::RasterSurface eightBits(200, 100, 8);
  DrawDIB(&eightBits, path.c_str(), 0, 0, 40, 20, 1);
  EXPECT_STREQ(mCGS.paletteName, "DIB Palette");
  EXPECT_GE(mCGS.nPalEntries, 3);
  EXPECT_EQ(Vcolor[1][1], 255);
  ASSERT_NE(hMYpal, nullptr);
  EXPECT_EQ(hMYpal->entry(2), qRgb(0, 0, 255));
  EXPECT_EQ(VCR[2], kPaletteIndexFlag + 2);
  EXPECT_EQ(eightBits.bitmap()->image().pixel(5, 15), qRgb(0, 0, 255));
  LoadPaletteFile(hdcMem, "/nonexistent/palette.pal");
  DrawDIB(&eightBits, path.c_str(), 0, 0, 40, 20, 0);
  EXPECT_STREQ(mCGS.paletteName, "DUMMY") << "without use-palette the table stays";
}

TEST_F(BitmapFile, DamagedOrForeignFilesDrawNothing) {
  const std::string good = qel::test::readFile(writeBitmap());
  const std::string trueColour = qel::test::readFile(writeTrueColourBitmap());
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string tooManyColours = good;
  tooManyColours[14 + 32] = '\xFF';  // colours used
  tooManyColours[14 + 33] = '\xFF';
  std::string hugeHeader = good;
  hugeHeader[14 + 3] = '\x7F';  // header size
  std::string pixelsBeyond = good;
  pixelsBeyond[12] = '\x10';  // pixel offset beyond a megabyte
  std::string noWidth = good;
  std::memset(&noWidth[14 + 4], 0, 4);
  std::string oddDepth = good;
  oddDepth[14 + 14] = 7;  // bits per pixel
  std::string unknownCompression = good;
  unknownCompression[14 + 16] = 9;
  // Qt's reader hands such files out with whatever its memory held in place
  // of the missing rows; a fuzzing run crashed drawing one (kept since).
  const std::string fuzzed = qel::test::readFile(qel::test::sourceDir() +
                                                 "/tests/data/fuzz-regressions/bitmap_file/"
                                                 "crash-d65b5f45459ea4a88cc190e40dfca9b236c1db3f");
  ASSERT_EQ(fuzzed.size(), 75u);
  const Case cases[] = {{"empty", ""},
                        {"short", good.substr(0, 30)},
                        {"not BM", "XY" + good.substr(2)},
                        {"colour table beyond the file", tooManyColours},
                        {"header beyond the file", hugeHeader},
                        {"last pixel row cut off", good.substr(0, good.size() - 4)},
                        // Qt would draw whatever its memory held in place of the top row.
                        {"top row of 24-bit pixels cut off", trueColour.substr(0, trueColour.size() - 12)},
                        {"pixels beyond the file", pixelsBeyond},
                        {"no width", noWidth},
                        {"7 bits per pixel", oddDepth},
                        {"unknown compression", unknownCompression},
                        {"the fuzzed file", fuzzed}};
  for (const Case& c : cases) {
    const std::string path = dir.file("bad.bmp");
    qel::test::writeFile(path, c.bytes);
    DrawDIB(hdcMem, path.c_str(), 0, 0, 100, 100, 1);
    EXPECT_EQ(inkCount(), 0) << c.name;
    EXPECT_STREQ(mCGS.paletteName, "DUMMY") << c.name;
  }
  DrawDIB(hdcMem, dir.file("missing.bmp").c_str(), 0, 0, 100, 100, 1);
  EXPECT_EQ(inkCount(), 0);
}
