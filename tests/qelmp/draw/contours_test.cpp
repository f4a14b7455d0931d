/*
 * Checks contour lines and their labels on a field simple enough to know the answer beforehand: a
 * level v must come out as the vertical line x = v. The same drawing call is sent either to a
 * PostScript stream, whose text is searched and parsed, or to a painter, whose pixels are counted.
 * One test also renders the PostScript to a page image and looks for ink there. The recurring
 * question is whether a line stops where its label stands and carries on beyond it.
 */
#include "bromlet/contour_plane.h"
#include "qelmp/draw/contours.h"
#include "qelmp/draw/postscript.h"
#include "tests/support/ghostscript.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRgb>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bromlet/colormap.h"
#include "bromlet/lifecycle.h"
#include "qelmp/draw/drawing_state.h"
#include "tests/qelmp/draw/canvas_fixture.h"
#include "tests/support/line_pixels.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// A grid of 0..20 x 0..10 user units over 20 x 10 cm at (2, 2) (40 pixels a
// unit); the field is the x coordinate, so each level is a vertical line.
class ContourTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // A fatal failure here makes the test framework skip the test body, so no contour is traced
    // without the library; TearDown still runs.
    ASSERT_EQ(bromlet::initBromlet(nullptr), 1);
    SetupUsrSys(0, 20, 20, 2, 0, 10, 10, 2);
    for (int i = 0; i < kNx; ++i) x[i] = static_cast<float>(i);
    // Dividing by kNy - 1 = 60 puts the last of the 61 rows exactly on 10, the upper edge of the
    // window.
    for (int j = 0; j < kNy; ++j) y[j] = static_cast<float>(j) * 10.0f / (kNy - 1);
    for (int j = 0; j < kNy; ++j) {
      // Rows follow one another with x running fastest, the layout in which the field is handed to
      // ContourField.
      for (int i = 0; i < kNx; ++i) field[j * kNx + i] = x[i];
    }
  }
  void TearDown() override {
    bromlet::freeBromlet();
    CanvasTest::TearDown();
  }
  // Line and label get different colours, 4 and 1, so that the screen test can tell their pixels
  // apart. Width index 0 appears in PostScript as very_thin_line.
  ContourLevelDef level(float value, int labelsPerPath) const {
    ContourLevelDef d;
    d.level = value;
    d.lineColour = 4;
    d.lineWidth = 0;
    d.labelsPerPath = labelsPerPath;
    d.labelColour = 1;
    d.labelSize = 10;
    return d;
  }
  static constexpr int kNx = 21, kNy = 61;
  float x[kNx], y[kNy];
  // The explicit constructor call makes 21 * 61 = 1281 elements; plain braces around the product
  // would make a vector holding that one number.
  std::vector<float> field = std::vector<float>(kNx * kNy);
  TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // declaration.
  std::string path = dir.path() + "/contours.ps";
};

TEST_F(ContourTest, PostScriptPathOfAPieceAndLabelsWrittenBeforeTheLines) {
  bromlet::TracedPath piece;
  for (const float y : {0.0f, 5.0f, 10.0f}) {
    // A traced path holds its points twice, as flat x, y pairs in user units and as pixel
    // positions, so both are extended together. The PostScript text below shows the user units.
    piece.user.insert(piece.user.end(), {7.0f, y});
    piece.plane.push_back({static_cast<double>(VX.pixel(7)), static_cast<double>(VY.pixel(y))});
  }
  {
    PostScriptStream ps(path);
    CToutpth(nullptr, &ps, piece, 7);
    ps.close();
  }
  EXPECT_EQ(readFile(path), "\n\n%%labl: (7)\nnp\n7 0 M\n7 5 L\n7 10 L\nstroke\n\n");

  const ContourLevelDef levels[] = {level(5.5f, 1), level(12.5f, 0)};
  {
    PostScriptStream ps(path);
    ContourField(nullptr, &ps, field.data(), x, kNx, y, kNy, levels, 2);
    ps.close();
  }
  const std::string text = readFile(path);
  const size_t labelsAt = text.find("%%PS-OBJECT: ContourLabels begin\ndousrclip\n\n");
  // The tracer walks with the higher values on its left: down the grid.
  const std::string labelText = "10 SetMyFont /fill? false def\n(5.5) 270 5.5 ";
  const size_t label = text.find(labelText);
  const size_t linesAt = text.find("%%PS-OBJECT: ContourLines begin\n");
  const size_t line = text.find("%%labl: (12.5)");
  ASSERT_NE(labelsAt, std::string::npos) << text;
  ASSERT_NE(label, std::string::npos) << text;
  ASSERT_NE(linesAt, std::string::npos);
  EXPECT_LT(labelsAt, label);
  EXPECT_LT(label, linesAt);
  EXPECT_LT(linesAt, line);
  // The labelled line comes in two pieces, one each side of its label.
  float labelY = 0;
  ASSERT_EQ(std::sscanf(text.c_str() + label + labelText.size(), "%f", &labelY), 1);
  std::vector<float> ends;
  for (size_t at = text.find("%%labl: (5.5)"); at != std::string::npos; at = text.find("%%labl: (5.5)", at + 1)) {
    const size_t stroke = text.find("stroke", at);
    const std::string body = text.substr(at, stroke - at);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(body.c_str() + body.find("np\n") + 3, "%f %f M", &x0, &y0), 2);
    // The body ends in a newline, so the backward search starts one character before it and finds
    // the start of the last L line.
    ASSERT_EQ(std::sscanf(body.c_str() + body.rfind('\n', body.size() - 2) + 1, "%f %f L", &x1, &y1), 2) << body;
    EXPECT_FLOAT_EQ(x0, 5.5f);
    ends.insert(ends.end(), {y0, y1});
  }
  ASSERT_EQ(ends.size(), 4u) << text;
  // Sorting makes the check independent of piece order and direction: the outer two values are the
  // grid's edges, the middle two enclose the gap.
  std::sort(ends.begin(), ends.end());
  EXPECT_FLOAT_EQ(ends.front(), 0.0f);
  EXPECT_FLOAT_EQ(ends.back(), 10.0f);
  EXPECT_LT(ends[1], labelY);
  EXPECT_GT(ends[2], labelY);
  EXPECT_NE(text.find("very_thin_line solid_line\n"), std::string::npos);
  EXPECT_EQ(text.find("(12.5) "), std::string::npos) << "a level without labels";
  EXPECT_NE(text.find("0 setgray very_thin_line solid_line\n%%PS-OBJECT: ContourLines end\n"
                      "grestore\n%%PS-OBJECT: ContourField end\n\n"),
            std::string::npos);
}

TEST_F(ContourTest, LabelsLandInTheSamePlacesEveryTime) {
  const ContourLevelDef levels[] = {level(5.5f, 3)};
  std::string first;
  for (int run = 0; run < 2; ++run) {
    {
      PostScriptStream ps(path);
      ContourField(nullptr, &ps, field.data(), x, kNx, y, kNy, levels, 1);
      ps.close();
    }
    // Both runs write to the same path, so the first text has to be read before the second run
    // replaces it.
    if (run == 0) {
      first = readFile(path);
    } else {
      EXPECT_EQ(readFile(path), first);
    }
  }
  // Two files without labels would be equal as well; this rules that out.
  EXPECT_NE(first.find("rotatedText"), std::string::npos);
}

TEST_F(ContourTest, ScreenLinesLeaveTheLabelBoxesFreeAndColourIsRestored) {
  // Neither the line's nor the label's colour, so a state that was not restored would show.
  SetColor(2);
  ContourLevelDef levels[] = {level(10.5f, 1), level(3.5f, 0)};
  levels[0].labelSize = 14;
  QPainter p(&image);
  ContourField(&p, nullptr, field.data(), x, kNx, y, kNy, levels, 2);
  EXPECT_EQ(mCGS.colorIndex[0], 2);
  p.end();
  // The unlabelled line runs the whole height of the viewport (smoothed:
  // mostly its colour at its column).
  int lineRows = 0;
  for (int row = VY.pix1; row < VY.pix0; ++row)
    lineRows += lineColourNear(image, QPoint(VX.pixel(3.5f), row), entry(4), 0) ? 1 : 0;
  EXPECT_GE(lineRows, VY.pix0 - VY.pix1 - 2);
  // The labelled one is broken where its label stands.
  const int column = VX.pixel(10.5f);
  // The band of 30 pixels either side is 0.75 units, far from the other line at 3.5, and label ink
  // is told from line ink by its colour.
  int gap = 0, labelInk = 0;
  for (int row = VY.pix1 + 2; row < VY.pix0 - 2; ++row) {
    gap += image.pixel(column, row) != entry(4);
    for (int dx = -30; dx <= 30; ++dx) labelInk += image.pixel(column + dx, row) == entry(1);
  }
  EXPECT_GT(gap, 5);
  EXPECT_GT(labelInk, 10);
}

TEST_F(ContourTest, RenderedContourLeavesItsLabelFree) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  const ContourLevelDef levels[] = {level(10.5f, 1)};
  const QImage page = renderPage(path, {0, 20, 20, 2, 0, 10, 10, 2}, [&](PostScriptStream* ps) {
    ContourField(nullptr, ps, field.data(), x, kNx, y, kNy, levels, 1);
  });
  ASSERT_FALSE(page.isNull());
  // Page column of x = 10.5: 2 + 10.5 cm. The line is drawn away from the
  // label and missing at it.
  const std::string text = readFile(path);
  // The searched text is 7 characters long, hence the offset of 7 to the angle, x and y below.
  const size_t at = text.find("(10.5) ");
  ASSERT_NE(at, std::string::npos);
  float angle = 0, lx = 0, ly = 0;
  ASSERT_EQ(std::sscanf(text.c_str() + at + 7, "%f %f %f", &angle, &lx, &ly), 3);
  // Looks 0.04 cm to either side of the line's column, so a slight shift in rendering does not
  // hide the thin line.
  const auto inked = [&](float ycm) {
    for (int dx = -2; dx <= 2; ++dx) {
      const QRgb c = pagePixel(page, 12.5f + dx * 0.02f, ycm);
      if (qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200) return true;
    }
    return false;
  };
  const float labelRow = 2 + ly;
  // Picks the end of the line away from the label: the window covers 2..12 cm of the page, so a
  // label at y = 6 stands at 8 cm and is compared with 2.5 cm.
  const float farRow = ly > 5 ? 2.5f : 11.5f;
  EXPECT_TRUE(inked(farRow));
  // At the label's centre there is text, but just beyond the text's half
  // height the box holds neither text nor line... the line ends at the box.
  int blankRows = 0;
  for (float d = -0.12f; d <= 0.12f; d += 0.02f) blankRows += !inked(labelRow + d);
  EXPECT_GT(blankRows, 0) << text;
}

}  // namespace
}  // namespace qel::test
