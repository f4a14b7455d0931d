// Contour lines and labels of the library: the lines of an analytic field
// at their pixels, labels along the paths, and the PostScript blocks
// rendered by Ghostscript.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/colour_table.h"
#include "bromlet/contour.h"
#include "bromlet/drawing_state.h"
#include "bromlet/field_drawing.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::DrawingTest;
using qel::test::mapColour;
using qel::test::near;
using qel::test::PostScriptRendering;

namespace {

// Nodes start, start + step, ... (n of them).
std::vector<float> nodes(float start, float step, int n) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = start + step * static_cast<float>(i);
  return v;
}

// The plane a x + b y on the grid of the nodes.
std::vector<float> plane(const std::vector<float>& x, const std::vector<float>& y, float a, float b) {
  std::vector<float> f;
  for (float yj : y)
    for (float xi : x) f.push_back(a * xi + b * yj);
  return f;
}

ContourLevel level(float value, int lineColour, int labelsPerPath = 0) {
  ContourLevel l;
  l.level = value;
  l.lineColour = lineColour;
  l.labelsPerPath = labelsPerPath;
  l.labelColour = 1;
  l.labelSize = 10;
  l.labelFill = 1;
  return l;
}

// Whether a pixel is text ink of a pure red, green or blue: that component
// well above the two others (text edges are blended with the white).
enum Component { kRed, kGreen, kBlue };
bool tinted(QRgb pixel, Component c) {
  const int v[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
  return v[c] - std::max(v[(c + 1) % 3], v[(c + 2) % 3]) > 60;
}

// The box of the pixels tinted c within the rectangle.
QRect tintedBox(const QImage& image, const QRect& within, Component c) {
  QRect box;
  for (int row = within.top(); row <= within.bottom(); ++row)
    for (int column = within.left(); column <= within.right(); ++column)
      if (tinted(image.pixel(column, row), c)) box = box.united(QRect(column, row, 1, 1));
  return box;
}

// A path of n points in the point buffers: from (x0, y0) in direction
// degrees (counter-clockwise, in page units), step page units apart.
void straightPath(float x0, float y0, double degrees, float step, int n) {
  const double a = degrees * M_PI / 180.0;
  nVp = n;
  for (int i = 0; i < n; ++i) {
    Vfp[2 * i] = static_cast<float>(x0 + i * step * std::cos(a) * VX.userPerPage);
    Vfp[2 * i + 1] = static_cast<float>(y0 + i * step * std::sin(a) * VY.userPerPage);
    Vip[2 * i] = VX.pixel(Vfp[2 * i]);
    Vip[2 * i + 1] = VY.pixel(Vfp[2 * i + 1]);
  }
}

}  // namespace

// A window of 0..20 x 0..10 user units on 20 x 10 page units (20 pixels
// each) at (2, 2): columns 40..440, rows 364 (y = 0) up to 164 (y = 10).
class LibraryContours : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    UsrSys(hdcMem, 0, 20, 20, 2, 0, 10, 10, 2);
  }
  std::string text(const std::string& path) const { return qel::test::readFile(path); }
  // Rows of the viewport (away from its ends) where the line x + y = value
  // has a pixel of the colour within one column of where it belongs.
  int rowsOnTheLine(float value, QRgb colour, float yFrom, float yTo) {
    int rows = 0, misses = 0;
    for (int row = VY.pixel(yTo); row <= VY.pixel(yFrom); ++row) {
      const float yu = (row + 0.5f - VY.pix0) / VY.pixPerUser + VY.umin;
      const int column = VX.pixel(value - yu);
      bool hit = false;
      for (int dx = -1; dx <= 1; ++dx) hit = hit || image().pixel(column + dx, row) == colour;
      hit ? ++rows : ++misses;
      EXPECT_NE(image().pixel(column + 6, row), colour) << row;
      EXPECT_NE(image().pixel(column - 6, row), colour) << row;
    }
    EXPECT_EQ(misses, 0);
    return rows;
  }
  std::vector<float> x = nodes(0, 1, 21), y = nodes(0, 1, 11);
  std::vector<float> field = plane(x, y, 1, 1);
  qel::test::TempDir dir;
  std::string path = dir.file("contours.ps");
};

TEST_F(LibraryContours, PlaneContoursLieOnTheirLinesInTheLevelColours) {
  CMapInitialize(0, 30, 0.01f, 1.0f);
  // The second level takes the colour map's colour of 15.5.
  const ContourLevel levels[2] = {level(6.5f, 4), level(15.5f, -1)};
  const int mapped = mapColour(15.5, 0, 30, 0.01, 1.0);
  ContourField(field.data(), x.data(), 21, y.data(), 11, levels, 2, hdcMem, nullptr);
  EXPECT_GT(rowsOnTheLine(6.5f, entryColor(4), 0.3f, 6.2f), 100);
  EXPECT_GT(rowsOnTheLine(15.5f, entryColor(mapped), 0.3f, 9.7f), 180);
  EXPECT_EQ(levels[1].lineColour, -1) << "the levels are left as given";
  // Beyond the first line's ends nothing of its colour.
  EXPECT_NE(image().pixel(VX.pixel(7.5f), VY.pixel(0.5f)), entryColor(4));
}

TEST_F(LibraryContours, TheColourOfTheCallIsCurrentAgainAndFramesTheViewportWhenAsked) {
  const ContourLevel levels[1] = {level(6.5f, 4)};
  for (int frame : {1, 0}) {
    SCOPED_TRACE(frame);
    InitmemDC();
    UsrSys(hdcMem, 0, 20, 20, 2, 0, 10, 10, 2);
    mCGS.frameAfterContour = frame;
    SetColor(2);
    ContourField(field.data(), x.data(), 21, y.data(), 11, levels, 1, hdcMem, nullptr);
    EXPECT_EQ(mCGS.colorIndex[0], 2);
    const int middleRow = (VY.pix0 + VY.pix1) / 2;
    EXPECT_EQ(image().pixel(VX.pix0, middleRow) == entryColor(2), frame == 1);
    EXPECT_EQ(image().pixel(VX.pix1, middleRow) == entryColor(2), frame == 1);
  }
}

TEST_F(LibraryContours, LabelsOfLongPathsAreDrawnAfterTheLinesInTheLabelColour) {
  // x + y = 15.5 crosses 21 grid sides: a path long enough for a label.
  const ContourLevel levels[2] = {level(15.5f, 4, 1), level(6.5f, 4, 1)};
  ContourField(field.data(), x.data(), 21, y.data(), 11, levels, 2, hdcMem, nullptr);
  const QRect labelInk = tintedBox(image(), QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1, VY.pix0)), kBlue);
  ASSERT_FALSE(labelInk.isEmpty());
  // One label, on the long line, none on the short one (14 points).
  const QPoint centre = labelInk.center();
  const float xu = (centre.x() + 0.5f - VX.pix0) / VX.pixPerUser;
  const float yu = (centre.y() + 0.5f - VY.pix0) / VY.pixPerUser;
  EXPECT_NEAR(xu + yu, 15.5f, 0.8f);
  EXPECT_LT(labelInk.width(), 60);
  EXPECT_EQ(mCGS.colorIndex[0], 0) << "InitmemDC's colour is current again";
}

TEST_F(LibraryContours, OneLevelIsTracedIntoPathsWithHigherValuesOnTheLeft) {
  // f = x: the level 5.5 is the vertical line x = 5.5, walked downwards.
  const std::vector<float> ys = nodes(0, 10.0f / 60, 61);
  const std::vector<float> f = plane(x, ys, 1, 0);
  std::vector<ContourLabel> labels(kContourLabelCapacity);
  int count = 0;
  {
    PostScriptFile ps(path);
    ContourLine(nullptr, &ps, f.data(), labels.data(), &count, x.data(), 21, ys.data(), 61, level(5.5f, 4, 2));
    ps.close();
  }
  const std::string written = text(path);
  ASSERT_EQ(written.rfind("\n\n%%labl: (5.5)\nnp\n5.5 10 M\n", 0), 0u) << written;
  int points = 0;
  float lastY = 11;
  for (size_t at = written.find("5.5 "); at != std::string::npos; at = written.find("\n5.5 ", at + 1)) {
    float px = 0, py = 0;
    ASSERT_EQ(std::sscanf(written.c_str() + at + (written[at] == '\n'), "%f %f", &px, &py), 2);
    EXPECT_FLOAT_EQ(px, 5.5f);
    EXPECT_LT(py, lastY);
    lastY = py;
    ++points;
  }
  EXPECT_EQ(points, 61);
  EXPECT_FLOAT_EQ(lastY, 0.0f);
  EXPECT_TRUE(written.ends_with("5.5 0 L\nstroke\n\n"));
  // Two labels per path of up to 1000 points, on the line, along the path
  // downwards (270 degrees are not turned).
  ASSERT_EQ(count, 2);
  for (int k = 0; k < count; ++k) {
    EXPECT_FLOAT_EQ(labels[k].x, 5.5f);
    EXPECT_FLOAT_EQ(labels[k].value, 5.5f);
    EXPECT_NEAR(labels[k].angle, 270.0f, 1e-3);
    EXPECT_EQ(labels[k].colour, 1);
  }
  // On the device the path is a polyline with the device's pen.
  const Pen pen = SelectMyPen(hdcMem, kPenSolid, 1, rgbColor(0, 0, 255));
  ContourLine(hdcMem, nullptr, f.data(), nullptr, nullptr, x.data(), 21, ys.data(), 61, level(5.5f, 4, 2));
  ResetMyPen(hdcMem, pen);
  int rows = 0;
  for (int row = VY.pixel(10) + 1; row < VY.pixel(0); ++row) rows += image().pixel(VX.pixel(5.5f), row) == qRgb(0, 0, 255);
  EXPECT_EQ(rows, VY.pixel(0) - VY.pixel(10) - 1);
}

TEST_F(LibraryContours, LabelsPerStartedThousandPoints) {
  struct Case {
    int points, perPath, labels;
  };
  for (const Case c : {Case{20, 1, 0}, Case{21, 1, 1}, Case{999, 1, 1}, Case{1000, 1, 2}, Case{1001, 2, 4},
                       Case{60, 3, 3}, Case{60, 0, 0}}) {
    SCOPED_TRACE(c.points);
    straightPath(1, 1, 30, 0.01f, c.points);
    std::vector<ContourLabel> labels(kContourLabelCapacity);
    int count = 0;
    CToutpth(nullptr, nullptr, labels.data(), &count, 3, 4, 0, 0, c.perPath, 5, 12, 0);
    ASSERT_EQ(count, c.labels);
    for (int k = 0; k < count; ++k) {
      EXPECT_NEAR(labels[k].angle, 30.0f, 1e-3);
      EXPECT_EQ(labels[k].colour, 5);
      EXPECT_EQ(labels[k].size, 12);
      // On the path: y - 1 = tan 30 (x - 1).
      EXPECT_NEAR(labels[k].y - 1, std::tan(M_PI / 6) * (labels[k].x - 1), 1e-4);
    }
  }
}

TEST_F(LibraryContours, LabelsNeverStandUpsideDown) {
  struct Case {
    double direction, angle;
  };
  for (const Case c : {Case{90, 90}, Case{91, 271}, Case{180, 360}, Case{269, 89}, Case{270, 270}, Case{300, 300},
                       Case{45, 45}}) {
    SCOPED_TRACE(c.direction);
    straightPath(10, 5, c.direction, 0.05f, 40);
    ContourLabel label;
    int count = 0;
    CToutpth(nullptr, nullptr, &label, &count, 3, 4, 0, 0, 1, 5, 12, 0);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(label.angle, c.angle, 1e-3);
  }
}

TEST_F(LibraryContours, AFullLabelListTakesNoMoreLabels) {
  straightPath(1, 1, 0, 0.01f, 100);
  std::vector<ContourLabel> labels(kContourLabelCapacity);
  int count = kContourLabelCapacity - 1;
  CToutpth(nullptr, nullptr, labels.data(), &count, 3, 4, 0, 0, 3, 5, 12, 0);
  EXPECT_EQ(count, kContourLabelCapacity);
  EXPECT_FLOAT_EQ(labels.back().value, 3.0f);
}

TEST_F(LibraryContours, PathsAsPointListsWhenAskedFor) {
  straightPath(1, 1, 0, 1.0f, 3);
  {
    PostScriptFile ps(path);
    CToutpthFormat = 1;
    CToutpth(nullptr, &ps, nullptr, nullptr, 3, 4, 0, 0, 0, 5, 12, 0);
    CToutpthFormat = 2;
    CToutpth(nullptr, &ps, nullptr, nullptr, 3, 4, 0, 0, 0, 5, 12, 0);
    CToutpthFormat = 0;
    ps.close();
  }
  EXPECT_EQ(text(path), "3 3\n1 1\n2 1\n3 1\n");
}

TEST_F(LibraryContours, TheFieldsPostScriptHasItsLinesThenItsLabels) {
  const std::vector<float> ys = nodes(0, 10.0f / 60, 61);
  const std::vector<float> f = plane(x, ys, 1, 0);
  ContourLevel dashed = level(12.5f, 12, 0);
  dashed.lineStyle = 3;  // no PostScript name
  dashed.lineWidth = 2;
  const ContourLevel levels[2] = {level(5.5f, 4, 1), dashed};
  {
    PostScriptFile ps(path);
    ContourField(f.data(), x.data(), 21, ys.data(), 61, levels, 2, nullptr, &ps);
    ps.close();
  }
  const std::string written = text(path);
  const std::string lines = "\n%%PS-OBJECT: ContourLines begin\n0.796875 0 0 S\nvery_thin_line solid_line\n"
                            "\n\n%%labl: (5.5)\nnp\n5.5 10 M\n";
  EXPECT_EQ(written.rfind(lines, 0), 0u) << written;
  EXPECT_NE(written.find("stroke\n\n0.996094 0 0 S\nmedium_line \n\n\n%%labl: (12.5)\n"), std::string::npos);
  const size_t labelsAt = written.find("stroke\n\n%%PS-OBJECT: ContourLines end\n\n"
                                       "%%PS-OBJECT: ContourLabels begin\ngsave dousrclip\n\n"
                                       "0 0 0.996094 S\n10 SetMyFont /fill? true def\n(5.5) 270 5.5 ");
  ASSERT_NE(labelsAt, std::string::npos) << written;
  EXPECT_EQ(written.find("(12.5) "), std::string::npos) << "a level without labels";
  const std::string end = "rotatedText\n\ngrestore 0 setgray\n\n0 setgray solid_line very_thin_line\n"
                          "%%PS-OBJECT: ContourLabels end\n\n";
  EXPECT_EQ(written.substr(written.size() - end.size()), end);
}

TEST_F(LibraryContours, LabelsLandInTheSamePlacesEveryTime) {
  const ContourLevel levels[1] = {level(15.5f, 4, 3)};
  std::string first;
  for (int run = 0; run < 2; ++run) {
    {
      PostScriptFile ps(path);
      ContourField(field.data(), x.data(), 21, y.data(), 11, levels, 1, nullptr, &ps);
      ps.close();
    }
    if (run == 0) {
      first = text(path);
    } else {
      EXPECT_EQ(text(path), first);
    }
  }
  EXPECT_NE(first.find("rotatedText"), std::string::npos);
}

TEST_F(LibraryContours, WithADeviceTheLabelsArePlacedOnceForBoth) {
  const ContourLevel levels[1] = {level(15.5f, 4, 2)};
  {
    PostScriptFile ps(path);
    ContourField(field.data(), x.data(), 21, y.data(), 11, levels, 1, hdcMem, &ps);
    ps.close();
  }
  const std::string both = text(path);
  {
    PostScriptFile ps(path);
    ContourField(field.data(), x.data(), 21, y.data(), 11, levels, 1, nullptr, &ps);
    ps.close();
  }
  EXPECT_EQ(text(path), both);
  int labels = 0;
  for (size_t at = both.find("rotatedText"); at != std::string::npos; at = both.find("rotatedText", at + 1)) ++labels;
  EXPECT_EQ(labels, 2);
}

TEST_F(LibraryContours, LabelsSitInGapsOfTheirLinesOnTheDeviceAndInTheFile) {
  // f = x: the level 5.5 is the vertical line x = 5.5, labelled without a
  // box behind its text; the line of 12.5 carries no label.
  const std::vector<float> ys = nodes(0, 10.0f / 60, 61);
  const std::vector<float> f = plane(x, ys, 1, 0);
  ContourLevel labelled = level(5.5f, 4, 1);
  labelled.labelFill = 0;
  const ContourLevel levels[2] = {labelled, level(12.5f, 4)};
  {
    PostScriptFile ps(path);
    ContourField(f.data(), x.data(), 21, ys.data(), 61, levels, 2, hdcMem, &ps);
    ps.close();
  }
  const QRgb red = entryColor(4);
  const auto redRows = [&](float value, int from, int to) {
    int rows = 0;
    for (int row = from; row <= to; ++row) {
      bool hit = false;
      for (int dx = -1; dx <= 1; ++dx) hit = hit || image().pixel(VX.pixel(value) + dx, row) == red;
      rows += hit ? 1 : 0;
    }
    return rows;
  };
  // The label's blue text stands on its line, where no red of the line is.
  const int column = VX.pixel(5.5f);
  const QRect ink = tintedBox(image(), QRect(QPoint(column - 20, VY.pix1), QPoint(column + 20, VY.pix0)), kBlue);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LE(ink.left(), column);
  EXPECT_GE(ink.right(), column);
  EXPECT_EQ(redRows(5.5f, ink.top() - 1, ink.bottom() + 1), 0);
  const int length = VY.pix0 - VY.pix1 - 1;
  EXPECT_GE(redRows(5.5f, VY.pix1 + 1, VY.pix0 - 1), length - ink.height() * 2) << "the line elsewhere";
  EXPECT_EQ(redRows(12.5f, VY.pix1 + 1, VY.pix0 - 1), length);
  // In the file the labelled line comes in two pieces.
  const std::string written = text(path);
  int pieces = 0;
  for (size_t at = written.find("%%labl: (5.5)"); at != std::string::npos; at = written.find("%%labl: (5.5)", at + 1))
    ++pieces;
  EXPECT_EQ(pieces, 2) << written;
}

TEST_F(LibraryContours, ProgressIsShownInTheStatusBarAndRemoved) {
  qel::test::ScriptedHost status(400, 20);
  hWndStatusBar = &status;
  const ContourLevel levels[4] = {level(3.5f, 4), level(6.5f, 4), level(9.5f, 4), level(12.5f, 4)};
  ContourField(field.data(), x.data(), 21, y.data(), 11, levels, 4, hdcMem, nullptr);
  EXPECT_EQ(status.progressGeometry[4], 100);
  EXPECT_TRUE(status.progressBars.empty());
  ASSERT_EQ(status.destroyedBars.size(), 1u);
  EXPECT_EQ(status.destroyedBars[0]->progressPositions, (std::vector<int>{0, 25, 50, 75}));
}

TEST_F(LibraryContours, LabelsAreCentredOnTheirPointsAndEndWithColourZero) {
  // Colour 4 is red, colour 2 green.
  const ContourLabel labels[2] = {{1234.5f, 10, 5, 0, 4, 14, 0}, {123, 4, 8, 90, 2, 14, 1}};
  SetColor(3);
  CToutlbl(hdcMem, nullptr, labels, 2);
  EXPECT_EQ(mCGS.colorIndex[0], 0);
  for (const auto& [label, c, wide] : {std::tuple{labels[0], kRed, true}, std::tuple{labels[1], kGreen, false}}) {
    const QRect ink = tintedBox(image(), image().rect(), c);
    ASSERT_FALSE(ink.isEmpty()) << label.value;
    EXPECT_NEAR(ink.center().x(), VX.pixel(label.x), 4) << label.value;
    EXPECT_NEAR(ink.center().y(), VY.pixel(label.y), 4) << label.value;
    // The turned label runs up the page.
    EXPECT_EQ(ink.width() > ink.height(), wide) << label.value;
  }
}

TEST_F(PostScriptRendering, LibraryContourFieldRendersItsLinesAndLabels) {
  // x + y on 0..10 x 0..5 (nodes 0.5 apart): the level 6.3 runs from
  // (6.3, 0) to (1.3, 5) and crosses 21 grid sides, enough for a label.
  const std::vector<float> x = nodes(0, 0.5f, 21), y = nodes(0, 0.5f, 11);
  const std::vector<float> f = plane(x, y, 1, 1);
  ContourLevel thick = level(6.3f, 12, 1);
  thick.lineWidth = 5;
  thick.labelFill = 0;
  auto ps = open();
  ASSERT_NE(ps, nullptr);
  // The labels are laid out in the back buffer's user system of the window.
  SetupUsrSys(kWindow[0], kWindow[1], kWindow[2], kWindow[3], kWindow[4], kWindow[5], kWindow[6], kWindow[7]);
  ContourField(f.data(), x.data(), 21, y.data(), 11, &thick, 1, nullptr, ps.get());
  const QImage page = finish(std::move(ps));
  if (page.isNull()) GTEST_SKIP() << "Ghostscript (gs) is not available";
  const std::string written = qel::test::readFile(path_);
  for (const auto& [xu, yu] : {std::pair{5.3f, 1.0f}, std::pair{3.3f, 3.0f}, std::pair{1.8f, 4.5f}})
    EXPECT_TRUE(near(page.pixel(pagePixel(page, xu, yu)), qRgb(255, 0, 0))) << xu << " " << yu;
  for (const auto& [xu, yu] : {std::pair{2.0f, 1.0f}, std::pair{7.0f, 3.0f}, std::pair{8.0f, 0.5f}})
    EXPECT_TRUE(near(page.pixel(pagePixel(page, xu, yu)), qRgb(255, 255, 255))) << xu << " " << yu;
  // The label's blue text near its point.
  const size_t at = written.find("(6.3) ");
  ASSERT_NE(at, std::string::npos) << written;
  float angle = 0, lx = 0, ly = 0;
  ASSERT_EQ(std::sscanf(written.c_str() + at + 6, "%f %f %f", &angle, &lx, &ly), 3);
  const QPoint centre = pagePixel(page, lx, ly);
  int blue = 0;
  for (int dy = -12; dy <= 12; ++dy)
    for (int dx = -12; dx <= 12; ++dx) blue += near(page.pixel(centre + QPoint(dx, dy)), qRgb(0, 0, 255), 60);
  EXPECT_GT(blue, 5);
}

TEST_F(PostScriptRendering, LibraryLabelsRenderAtTheirPointsInsideTheViewportClip) {
  // Blue (colour 1) across the page, red (colour 12) turned up it on a white box.
  const ContourLabel labels[2] = {{42.5f, 3, 2, 0, 1, 14, 0}, {7.5f, 7, 3.5f, 90, 12, 14, 1}};
  auto ps = open();
  ASSERT_NE(ps, nullptr);
  CToutlbl(nullptr, ps.get(), labels, 2);
  const QImage page = finish(std::move(ps));
  const std::string written = qel::test::readFile(path_);
  EXPECT_NE(written.find("gsave dousrclip\n\n0 0 0.996094 S\n14 SetMyFont /fill? false def\n"
                         "(42.5) 0 3 2 rotatedText\n\n0.996094 0 0 S\n14 SetMyFont /fill? true def\n"
                         "(7.5) 90 7 3.5 rotatedText\n\ngrestore 0 setgray\n"),
            std::string::npos)
      << written;
  if (page.isNull()) GTEST_SKIP() << "Ghostscript (gs) is not available";
  const auto inkAround = [&](double x, double y, Component c) {
    const QPoint centre = pagePixel(page, x, y);
    return tintedBox(page, QRect(centre - QPoint(30, 30), centre + QPoint(30, 30)), c);
  };
  const QRect blue = inkAround(3, 2, kBlue), red = inkAround(7, 3.5, kRed);
  ASSERT_FALSE(blue.isEmpty());
  ASSERT_FALSE(red.isEmpty());
  EXPECT_NEAR(blue.center().x(), pagePixel(page, 3, 2).x(), 4);
  EXPECT_NEAR(blue.center().y(), pagePixel(page, 3, 2).y(), 4);
  EXPECT_GT(blue.width(), blue.height());
  EXPECT_NEAR(red.center().x(), pagePixel(page, 7, 3.5).x(), 4);
  EXPECT_NEAR(red.center().y(), pagePixel(page, 7, 3.5).y(), 4);
  EXPECT_GT(red.height(), red.width());
  EXPECT_TRUE(inkAround(5, 4, kBlue).isEmpty());
  EXPECT_TRUE(inkAround(5, 4, kRed).isEmpty());
}
