/*
 * Gives the drawing tests a known start and the means to look at their results. Before each test
 * the graphics state, palette, font, canvas size and image are set up again, because the drawing
 * routines share them as globals. Pictures are checked by counting or reading pixels. PostScript
 * output is written to a file, rendered to an image and then read at positions given in cm.
 */
#include "tests/qelmp/draw/canvas_fixture.h"

#include <QColor>
#include <QRgb>
#include <cstdlib>

#include "bromlet/fonts.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "tests/support/test_paths.h"

namespace qel::test {

void CanvasTest::SetUp() {
  InitCGS(&mCGS, &currentColor);
  mCGS.paletteName[0] = '\0';
  // Loading a missing file leaves the built-in palette in force, so colours do not depend on a
  // palette file.
  LoadPaletteFile("a palette that does not exist");
  bromlet::SetDfltFont(&mFS);
  setCanvasExtent(kWidth, kHeight, 30.0f, 15.0f);
  image.fill(Qt::white);
}

void CanvasTest::TearDown() { mCGSCanvas = CanvasGraphicsState{}; }

int CanvasTest::countColour(QRgb colour) const { return countColour(image, colour); }

int CanvasTest::countColour(const QImage& picture, QRgb colour) const {
  int n = 0;
  for (int y = 0; y < picture.height(); ++y) {
    // The mask drops the alpha byte, so two values that differ only in opacity count as the same
    // colour.
    for (int x = 0; x < picture.width(); ++x) n += (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  }
  return n;
}

QRgb CanvasTest::entry(int index) const { return qRgb(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]); }

bool closeColours(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

std::string preamblePath() { return sourceDir() + "/data/bin_lx/PSGraph.ps"; }

QImage renderPage(const std::string& path, const std::array<float, 8>& u,
                  const std::function<void(PostScriptStream*)>& draw) {
  {
    // The stream belongs to this inner block and is gone before renderPostScript reads the path.
    auto ps = PSOpenFile(path.c_str(), preamblePath().c_str(), "", "BeginPlot\n", 0);
    EXPECT_TRUE(ps);
    if (!ps) return QImage();
    PSPalette(ps.get());
    PSUsrSys(ps.get(), "", u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7]);
    draw(ps.get());
    ps->write("EndPlot\nshowpage\n");
  }
  QImage page = renderPostScript(path, 72);
  EXPECT_FALSE(page.isNull()) << readFile(path);
  return page;
}

QRgb pagePixel(const QImage& page, float xcm, float ycm) {
  constexpr float kPointsPerCm = 28.35f;
  // At 72 dpi a pixel is one point, 1/28.35 cm, so x = 10 cm falls in column 283. Page y runs
  // upwards and image rows downwards, so y = 0 is the last row.
  return page.pixel(static_cast<int>(xcm * kPointsPerCm), page.height() - 1 - static_cast<int>(ycm * kPointsPerCm));
}

}  // namespace qel::test
