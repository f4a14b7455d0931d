#pragma once
// A drawing state reset for every test: start values, the built-in palette
// and a canvas of 40 pixels per cm (1200 x 600 pixels for a 30 x 15 cm page).
#include <gtest/gtest.h>

#include <QImage>
#include <QRgb>
#include <array>
#include <functional>
#include <string>

#include "qelmp/draw/postscript.h"
#include "tests/support/ghostscript.h"

namespace qel::test {

class CanvasTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 600;
  void SetUp() override;
  void TearDown() override;
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
  // Pixels of image with the colour.
  int countColour(QRgb colour) const;
  int countColour(const QImage& picture, QRgb colour) const;
  QRgb entry(int index) const;
};

std::string preamblePath();
// Writes a PostScript page to path (preamble, colour table, the user system
// of the eight PSUsrSys values, what draw writes) and renders it at 72 dpi;
// fails the test when the document cannot be written or rendered.
QImage renderPage(const std::string& path, const std::array<float, 8>& userSystem,
                  const std::function<void(PostScriptStream*)>& draw);
// The pixel of page position (x, y) in cm of a 72-dpi page picture.
QRgb pagePixel(const QImage& page, float xcm, float ycm);
// Colours whose components differ by at most 2.
bool closeColours(QRgb a, QRgb b);

}  // namespace qel::test
