#include "tests/qelmp/draw/canvas_fixture.h"

#include <cstdlib>

#include "bromlet/fonts.h"
#include "platform/process.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "tests/support/test_paths.h"

namespace qel::test {

void CanvasTest::SetUp() {
  InitCGS(&mCGS, &currentColor);
  mCGS.paletteName[0] = '\0';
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
    for (int x = 0; x < picture.width(); ++x) n += (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  }
  return n;
}

QRgb CanvasTest::entry(int index) const { return qRgb(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]); }

bool ghostscriptAvailable() {
  static const bool available = [] {
    const auto result = platform::runProcess({"gs", "--version"}, "", true);
    return result.started && result.exitCode == 0;
  }();
  return available;
}

QImage renderPostScript(const std::string& path, int dpi) {
  const std::string png = path + ".png";
  const auto result = platform::runProcess({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m",
                                            "-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-r" + std::to_string(dpi),
                                            "-sOutputFile=" + png, path},
                                           "", true);
  if (!result.started || result.exitCode != 0) return QImage();
  return QImage(QString::fromStdString(png));
}

bool closeColours(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

std::string preamblePath() { return sourceDir() + "/data/bin_lx/PSGraph.ps"; }

}  // namespace qel::test
