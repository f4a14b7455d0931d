// User systems, map graticules, gazetteer marks, shaded fields, contours,
// symbols, data marks and axes drawn through the library's raster surface
// and through the main program's canvas painter: on both, the lines
// and marks land on the pixels the map's ranges give, and the PostScript of
// both puts the lines where the window's place on the page puts them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/axes.h"
#include "bromlet/colour_bar.h"
#include "bromlet/constants.h"
#include "bromlet/contour.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/field_drawing.h"
#include "bromlet/gazetteer.h"
#include "bromlet/map_axes.h"
#include "bromlet/map_frame.h"
#include "bromlet/map_layers.h"
#include "bromlet/objective_analysis.h"
#include "bromlet/postscript.h"
#include "bromlet/projection.h"
#include "qelmp/draw/axes.h"
#include "qelmp/draw/colour_bar.h"
#include "qelmp/draw/contours.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/fields.h"
#include "qelmp/draw/gazetteer_marks.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/map_frame.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/draw/symbols.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/bromlet/maps/map_test_support.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

enum class BackEnd { Raster, Canvas };

constexpr int kColour = 4;
constexpr int kDpi = 144;
constexpr double kPixelsPerCm = kDpi / 2.54;

// The same figure through each back end's entry points, drawn on the
// screen (the stream null) or into PostScript (the screen null).
using RasterFigure = std::function<void(bromlet::RasterSurface*, bromlet::PostScriptFile*)>;
using CanvasFigure = std::function<void(QPainter*, PostScriptStream*)>;

class DrawingBackEnds : public DrawingTest, public ::testing::WithParamInterface<BackEnd> {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    bromlet::proj = bromlet::MapProjection{};
    // A rectangular map of 0..40 x 0..20 degrees in 16 x 10 cm at (2.5, 4).
    w_ = setUpMap(bromlet::kProjDefault, 0, 40, 0, 20, 0, 0, 16, 2.5f, 10, 4);
    // Both back ends draw in the colour index current in the drawing state.
    qel::SetColor(kColour);
  }
  void TearDown() override {
    bromlet::proj = bromlet::MapProjection{};
    DrawingTest::TearDown();
  }

  // The screen picture of the back end under test: the library's entry
  // point on the back buffer, or the canvas's on an image of its size.
  QImage screen(const RasterFigure& raster, const CanvasFigure& canvas) {
    if (GetParam() == BackEnd::Raster) {
      // A figure of its own: what an earlier one drew is wiped.
      image().fill(Qt::white);
      raster(surface.get(), nullptr);
      return image();
    }
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    canvas(&p, nullptr);
    p.end();
    return picture;
  }

  // Ghostscript's picture of a page with the prolog, the colour table, the
  // map window's user system and colour kColour, then what the back end
  // under test writes; null (after a failure) when it cannot be rendered.
  QImage page(const RasterFigure& raster, const CanvasFigure& canvas) {
    const std::string path = dir_.file("page.ps");
    bromlet::PostScriptFile* ps = nullptr;
    std::unique_ptr<bromlet::PostScriptFile> library;
    std::unique_ptr<PostScriptStream> program;
    if (GetParam() == BackEnd::Raster) {
      library = bromlet::PSOpenFile(path.c_str(), prologPath().c_str(), "", "\nBeginPlot\n", 0);
      ps = library.get();
    } else {
      program = PSOpenFile(path.c_str(), prologPath().c_str(), "", "\nBeginPlot\n", 0);
      ps = program.get();
    }
    EXPECT_TRUE(ps);
    if (!ps) return QImage();
    bromlet::PSPalette(ps);
    bromlet::PSUsrSys(ps, "", w_.xMin, w_.xMax, w_.xLength, w_.xOffset, w_.yMin, w_.yMax, w_.yLength, w_.yOffset);
    bromlet::PSSetColor(ps, kColour);
    if (library) raster(nullptr, library.get());
    if (program) canvas(nullptr, program.get());
    ps->write("showpage\nEndPlot\n");
    EXPECT_TRUE(ps->close());
    QImage picture = renderPostScript(path, kDpi);
    EXPECT_FALSE(picture.isNull()) << readFile(path);
    return picture;
  }

  // The page pixel of a map point, from the window's place on the page.
  QPoint pagePixel(const QImage& picture, float x, float y) const {
    const double cx = w_.xOffset + (x - w_.xMin) / (w_.xMax - w_.xMin) * w_.xLength;
    const double cy = w_.yOffset + (y - w_.yMin) / (w_.yMax - w_.yMin) * w_.yLength;
    return QPoint(static_cast<int>(std::lround(cx * kPixelsPerCm)),
                  picture.height() - static_cast<int>(std::lround(cy * kPixelsPerCm)));
  }

  // A picture of a figure: on the screen, or Ghostscript's of its page.
  struct Picture {
    QImage image;
    bool onPage = false;
    const char* where() const { return onPage ? "page" : "screen"; }
  };
  // The screen picture and, when Ghostscript is installed, the page's.
  std::vector<Picture> pictures(const RasterFigure& raster, const CanvasFigure& canvas) {
    std::vector<Picture> shown{{screen(raster, canvas), false}};
    if (ghostscriptAvailable()) shown.push_back({page(raster, canvas), true});
    return shown;
  }
  // Where the map point lands in the picture.
  QPoint pixelOf(const Picture& shown, float x, float y) const {
    return shown.onPage ? pagePixel(shown.image, x, y) : QPoint(VX.pixel(x), VY.pixel(y));
  }

  // Whether the colour stands within `reach` of the point and nowhere within
  // reach of the points 2 cm off it on either axis.
  static void expectOnlyNear(const Picture& shown, QPoint p, QRgb colour, int reach) {
    EXPECT_TRUE(colourNear(shown.image, p, colour, reach)) << shown.where();
    const int off = static_cast<int>(2 * kPixelsPerCm);
    for (const QPoint& d : {QPoint(off, 0), QPoint(-off, 0), QPoint(0, off), QPoint(0, -off)}) {
      EXPECT_FALSE(colourNear(shown.image, p + d, colour, reach)) << shown.where() << " off by " << d.x() << " " << d.y();
    }
  }

  // Whether a pixel within `reach` of p has the colour.
  static bool colourNear(const QImage& picture, QPoint p, QRgb colour, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        const QPoint q = p + QPoint(dx, dy);
        if (picture.rect().contains(q) && near(picture.pixel(q), colour)) return true;
      }
    }
    return false;
  }

  // Whether the colour stands within a pixel of each of the map points
  // (coloured), or of none of them.
  void expectColourAt(const Picture& shown, const std::vector<QPointF>& points, QRgb colour, bool coloured) const {
    for (const QPointF& q : points) {
      EXPECT_EQ(colourNear(shown.image, pixelOf(shown, q.x(), q.y()), colour, 1), coloured)
          << shown.where() << " at " << q.x() << " " << q.y();
    }
  }

  bromlet::MapWindow w_;
  TempDir dir_;
};

// A meridian at 20 E and a parallel at 10 N across the whole domain.
void rasterGraticule(bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps) {
  bromlet::DrawMeridian(hdc, ps, 0, 20, 20, bromlet::kGraticulePoints, 0);
  bromlet::DrawParallel(hdc, ps, 0, 40, 10, bromlet::kGraticulePoints, 0);
}
void canvasGraticule(QPainter* p, PostScriptStream* ps) {
  DrawMeridian(p, ps, 0, 20, 20, bromlet::kGraticulePoints, 0);
  DrawParallel(p, ps, 0, 40, 10, bromlet::kGraticulePoints, 0);
}

TEST_P(DrawingBackEnds, MeridianAndParallelStandWhereTheMapPutsThem) {
  const QImage picture = screen(rasterGraticule, canvasGraticule);
  const QRgb colour = entryColor(kColour);
  const int column = VX.pixel(20), row = VY.pixel(10);
  // Along each line, away from where they cross, and not beside them.
  for (const float lat : {2.5f, 5.0f, 15.0f, 17.5f}) {
    EXPECT_TRUE(near(picture.pixel(column, VY.pixel(lat)), colour)) << "meridian at latitude " << lat;
    EXPECT_EQ(picture.pixel(column + 4, VY.pixel(lat)), qRgb(255, 255, 255)) << "beside, latitude " << lat;
  }
  for (const float lon : {5.0f, 10.0f, 30.0f, 35.0f}) {
    EXPECT_TRUE(near(picture.pixel(VX.pixel(lon), row), colour)) << "parallel at longitude " << lon;
    EXPECT_EQ(picture.pixel(VX.pixel(lon), row + 4), qRgb(255, 255, 255)) << "beside, longitude " << lon;
  }
  // Nothing drawn beyond the domain.
  EXPECT_EQ(picture.pixel(column, VY.pixel(0) + 4), qRgb(255, 255, 255));
  EXPECT_EQ(picture.pixel(VX.pixel(40) + 4, row), qRgb(255, 255, 255));
}

TEST_P(DrawingBackEnds, PostScriptMeridianAndParallelStandWhereThePageGeometryPutsThem) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not installed";
  const QImage picture = page(rasterGraticule, canvasGraticule);
  ASSERT_FALSE(picture.isNull());
  const QRgb colour = entryColor(kColour);
  for (const float lat : {2.5f, 17.5f}) {
    EXPECT_TRUE(colourNear(picture, pagePixel(picture, 20, lat), colour, 1)) << "meridian at latitude " << lat;
    EXPECT_FALSE(colourNear(picture, pagePixel(picture, 21, lat), colour, 1)) << "beside, latitude " << lat;
  }
  for (const float lon : {5.0f, 35.0f}) {
    EXPECT_TRUE(colourNear(picture, pagePixel(picture, lon, 10), colour, 1)) << "parallel at longitude " << lon;
    EXPECT_FALSE(colourNear(picture, pagePixel(picture, lon, 11), colour, 1)) << "beside, longitude " << lon;
  }
}

TEST_P(DrawingBackEnds, GazetteerMarksStandOnTheirPointsAndTheLineStopsAtTheBorder) {
  // One feature of one piece: three points inside the domain, the last
  // outside it east of its border.
  bromlet::Gazetteer gz;
  gz.colour = kColour;
  gz.markerSize = 2;
  gz.featureCount = 1;
  gz.selected = {1};
  gz.pieceEntry = {0};
  gz.firstPoint = {0};
  gz.pieces = {1, 4};
  gz.lon = {10, 20, 30, 50};
  gz.lat = {5, 10, 15, 15};
  int marks = 0;
  const QImage picture = screen(
      [&](bromlet::RasterSurface* hdc, bromlet::PostScriptFile*) {
        marks = bromlet::GazetteerMarkFeatures(hdc, &gz, 0, 40, 0, 20);
      },
      [&](QPainter* p, PostScriptStream*) { marks = GazetteerMarkFeatures(p, &gz, 0, 40, 0, 20); });
  ASSERT_EQ(marks, 3);
  const QRgb colour = entryColor(kColour);
  for (int k = 0; k < 3; ++k) {
    const QPoint centre(VX.pixel(gz.lon[k]), VY.pixel(gz.lat[k]));
    EXPECT_EQ(QPoint(gz.markX[k], gz.markY[k]), centre) << "mark " << k;
    EXPECT_EQ(gz.markFeature[k], 0);
    EXPECT_TRUE(near(picture.pixel(centre), colour)) << "mark " << k;
  }
  // The line runs on to the border at latitude 15 and no further.
  EXPECT_TRUE(colourNear(picture, QPoint(VX.pixel(38), VY.pixel(15)), colour, 1));
  EXPECT_FALSE(colourNear(picture, QPoint(VX.pixel(40) + 4, VY.pixel(15)), colour, 1));
}

// A field of 3 x 2 nodes: cell edges at longitudes 2 | 4 | 7 | 8 and
// latitudes 1 | 2 | 3; values below, inside and above the range 0..10.
constexpr float kNodeX[] = {2, 6, 8}, kNodeY[] = {1, 3};
constexpr float kValues[] = {-5, 5, 50, 2, 8, 10};
constexpr float kCellMiddleX[] = {3, 5.5f, 7.5f}, kCellMiddleY[] = {1.5f, 2.5f};

void rasterField(bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps) {
  bromlet::ShadeField(kValues, nullptr, nullptr, kNodeX, 3, kNodeY, 2, 0.01f, 1.0f, 0, 10, hdc, ps);
}
void canvasField(QPainter* p, PostScriptStream* ps) {
  ShadeField(p, ps, kValues, nullptr, nullptr, kNodeX, 3, kNodeY, 2, 0.01f, 1.0f, 0, 10);
}

TEST_P(DrawingBackEnds, ShadedCellsTakeTheColourMapColourOfTheirValueOnScreenAndOnThePage) {
  for (const Picture& shown : pictures(rasterField, canvasField)) {
    ASSERT_FALSE(shown.image.isNull());
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 3; ++i) {
        const QRgb expected = entryColor(mapColour(kValues[j * 3 + i], 0, 10, 0.01, 1.0));
        EXPECT_TRUE(near(shown.image.pixel(pixelOf(shown, kCellMiddleX[i], kCellMiddleY[j])), expected))
            << shown.where() << " cell " << i << " " << j;
      }
    }
    EXPECT_EQ(shown.image.pixel(pixelOf(shown, 2, 2) - QPoint(2, 0)), qRgb(255, 255, 255)) << "left of the field";
  }
}

// A field that grows with longitude (its value is the longitude) on nodes
// 10 degrees apart: each level's line is the meridian of its value.
constexpr float kRampX[] = {0, 10, 20, 30, 40}, kRampY[] = {0, 10, 20};
constexpr float kRamp[] = {0, 10, 20, 30, 40, 0, 10, 20, 30, 40, 0, 10, 20, 30, 40};
constexpr int kOtherColour = 6;

struct ContourCase {
  float level;
  int colour;
};
constexpr ContourCase kContourCases[] = {{15, kColour}, {25, kOtherColour}, {32.5f, kColour}};

std::vector<bromlet::ContourLevel> contourLevels() {
  std::vector<bromlet::ContourLevel> levels;
  for (const ContourCase& c : kContourCases) levels.push_back({.level = c.level, .lineColour = c.colour});
  return levels;
}
void rasterContours(bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps) {
  const auto levels = contourLevels();
  bromlet::ContourField(kRamp, kRampX, 5, kRampY, 3, levels.data(), static_cast<int>(levels.size()), hdc, ps);
}
void canvasContours(QPainter* p, PostScriptStream* ps) {
  const auto levels = contourLevels();
  ContourField(p, ps, kRamp, kRampX, 5, kRampY, 3, levels.data(), static_cast<int>(levels.size()));
}

TEST_P(DrawingBackEnds, ContourLinesRunAlongTheMeridianOfTheirLevelInTheirColourOnScreenAndOnThePage) {
  for (const Picture& shown : pictures(rasterContours, canvasContours)) {
    ASSERT_FALSE(shown.image.isNull());
    for (const ContourCase& c : kContourCases) {
      const QRgb colour = entryColor(c.colour);
      for (const float lat : {2.5f, 10.0f, 17.5f}) {
        EXPECT_TRUE(colourNear(shown.image, pixelOf(shown, c.level, lat), colour, 1))
            << shown.where() << " level " << c.level << " at " << lat;
        EXPECT_FALSE(colourNear(shown.image, pixelOf(shown, c.level + 2, lat), colour, 1))
            << shown.where() << " beside " << c.level;
      }
    }
  }
}

// A label of the value 8 in the middle of the map.
const bromlet::ContourLabel kLabel{.value = 8, .x = 20, .y = 10, .angle = 0, .colour = kColour, .size = 24, .fill = 0};

TEST_P(DrawingBackEnds, ContourLabelStandsOnItsPointInItsColourOnScreenAndOnThePage) {
  const RasterFigure raster = [](bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps) {
    bromlet::CToutlbl(hdc, ps, &kLabel, 1);
  };
  const CanvasFigure canvas = [](QPainter* p, PostScriptStream* ps) { CToutlbl(p, ps, {kLabel}); };
  // A 24 point digit is some 4 mm high: within 3 mm of its point.
  const int reach = static_cast<int>(0.3 * kPixelsPerCm);
  for (const Picture& shown : pictures(raster, canvas)) {
    ASSERT_FALSE(shown.image.isNull());
    expectOnlyNear(shown, pixelOf(shown, 20, 10), entryColor(kColour), reach);
  }
}

// Axes along the map's bottom and left edges, in the plain form (the y
// labels level, grid lines on) or the map form (graduated bars and degree
// labels); the y title's distance from its axis is kept.
struct AxisFigure {
  bool map;
  double titleDistance = 0;
  void raster(bromlet::RasterSurface* hdc, bromlet::PostScriptFile*) {
    if (map) {
      bromlet::XMapLabels(hdc, 0, 0, 5, 10);
      bromlet::YMapLabels(hdc, 0, 0, 5, 5);
      return;
    }
    bromlet::XAxLabels(hdc, 0, 0, 1, 10, "Longitude", "Stations");
    titleDistance = bromlet::YAxLabelsH(hdc, 0, 0, 1, 5, "Depth");
  }
  void canvas(QPainter* p, PostScriptStream*) {
    if (map) {
      XMapLabels(p, 0, 0, 5, 10);
      YMapLabels(p, 0, 0, 5, 5);
      return;
    }
    XAxLabels(p, 0, 0, 1, 10, "Longitude", "Stations");
    titleDistance = YAxisLabels(p, 0, 0, 1, 5, "Depth", kAxisHorizontalLabels);
  }
};

// Whether any pixel of the rectangle differs from white.
bool inked(const QImage& picture, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (picture.rect().contains(x, y) && picture.pixel(x, y) != qRgb(255, 255, 255)) return true;
    }
  }
  return false;
}

TEST_P(DrawingBackEnds, PlainAxesPutTicksGridLinesLabelsAndTitlesWhereTheRangesPutThem) {
  mCGS.gridLines = 1;
  mCGS.lorg = 5;
  mCGS.frameText = 1;
  AxisFigure figure{false};
  const QImage picture = screen([&](auto* hdc, auto* ps) { figure.raster(hdc, ps); },
                                [&](auto* p, auto* ps) { figure.canvas(p, ps); });
  const QRgb colour = entryColor(kColour);
  const int bottom = VY.pixel(0), left = VX.pixel(0);
  struct Probe {
    const char* what;
    QPoint at;
    bool coloured;
  };
  const Probe probes[] = {
      {"x axis line", {VX.pixel(12.5f), bottom}, true},
      {"minor x tick", {VX.pixel(3), bottom + 1}, true},
      {"between x ticks", {VX.pixel(3.5f), bottom + 1}, false},
      {"y axis line", {left, VY.pixel(7.5f)}, true},
      {"minor y tick", {left - 1, VY.pixel(3)}, true},
      {"between y ticks", {left - 1, VY.pixel(3.5f)}, false},
      {"grid line at the x label 10", {VX.pixel(10), VY.pixel(12.5f)}, true},
      {"no grid line at the x tick 15", {VX.pixel(15), VY.pixel(12.5f)}, false},
      {"grid line at the y label 15", {VX.pixel(25), VY.pixel(15)}, true},
      {"no grid line at the y tick 12.5", {VX.pixel(25), VY.pixel(12.5f)}, false},
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(near(picture.pixel(probe.at), colour), probe.coloured) << probe.what;
  }
  // Labels below the x axis at the labelled values only, level y labels
  // left of the y axis at theirs, the plot title above the viewport.
  EXPECT_TRUE(inked(picture, QRect(VX.pixel(20) - 12, bottom + 6, 25, 30))) << "x label 20";
  EXPECT_FALSE(inked(picture, QRect(VX.pixel(25) - 4, bottom + 6, 9, 12))) << "no x label at 25";
  EXPECT_TRUE(inked(picture, QRect(left - 40, VY.pixel(10) - 3, 36, 7))) << "y label 10";
  EXPECT_FALSE(inked(picture, QRect(left - 40, VY.pixel(12.5f) - 2, 36, 5))) << "no y label at 12.5";
  EXPECT_TRUE(inked(picture, QRect(VX.pixel(20) - 30, VY.pixel(20) - 30, 61, 28))) << "plot title";
  // The y title stands the distance given left of the axis, beyond its labels.
  const int titleColumn = left - static_cast<int>(figure.titleDistance * VX.pixPerPage);
  EXPECT_LT(titleColumn, left - 8);
  EXPECT_TRUE(inked(picture, QRect(titleColumn - 16, VY.pixel(10) - 30, 19, 61))) << "y title at " << titleColumn;
  // The state the routines change is put back.
  EXPECT_EQ(mCGS.lorg, 5);
  EXPECT_EQ(mCGS.frameText, 1);
}

TEST_P(DrawingBackEnds, MapAxesFrameTheViewportAndLabelTheDegreesBesideTheirBars) {
  AxisFigure figure{true};
  const QImage picture = screen([&](auto* hdc, auto* ps) { figure.raster(hdc, ps); },
                                [&](auto* p, auto* ps) { figure.canvas(p, ps); });
  const QRgb colour = entryColor(kColour);
  // The bars are a pixel thick on this screen; their coloured segments (5
  // degrees from 0 every other 5) run along the viewport's edges.
  const int bar = static_cast<int>(VX.pixPerPage * std::clamp(0.005 * (VX.length + VY.length), 0.01, 0.09));
  for (const float middle : {7.5f, 17.5f}) {
    EXPECT_TRUE(near(picture.pixel(VX.pixel(middle), VY.pix0 + 1), colour)) << "bottom bar at " << middle;
    EXPECT_TRUE(near(picture.pixel(VX.pixel(middle), VY.pix1), colour)) << "top bar at " << middle;
    EXPECT_TRUE(near(picture.pixel(VX.pix0, VY.pixel(middle)), colour)) << "left bar at " << middle;
  }
  EXPECT_TRUE(inked(picture, QRect(VX.pixel(20) - 20, VY.pix0 + bar + 1, 41, 30))) << "longitude label 20";
  EXPECT_FALSE(inked(picture, QRect(VX.pixel(25) - 2, VY.pix0 + bar + 3, 5, 12))) << "no label at 25";
  EXPECT_TRUE(inked(picture, QRect(VX.pix0 - bar - 45, VY.pixel(10) - 3, 44, 7))) << "latitude label 10";
  EXPECT_FALSE(inked(picture, QRect(VX.pix0 - bar - 45, VY.pixel(12.5f) - 2, 44, 5))) << "no label at 12.5";
}

// An axis of 8 cm over 0..0.1 labelled every 0.0125, which the one label a
// cm rule thins to every 0.025, in a label font of 30 points: "0.025" is
// wider than 2 cm, so the labels go every 0.05, apart.
struct CrowdedAxis {
  static constexpr float kLabelSize = 30.0f;
  void raster(bromlet::RasterSurface* hdc, bromlet::PostScriptFile*) {
    bromlet::UsrSys(hdc, 0, 0.1f, 8, 3, 0, 1, 6, 8);
    mCGS.dfltFontSize = kLabelSize;
    bromlet::XAxLabels(hdc, 0, 0, 0.00625f, 0.0125f, "", "");
  }
  void canvas(QPainter* p, PostScriptStream*) {
    UsrSys(p, 0, 0.1f, 8, 3, 0, 1, 6, 8);
    mCGS.dfltFontSize = kLabelSize;
    XAxLabels(p, 0, 0, 0.00625f, 0.0125f, "", "");
  }
};

TEST_P(DrawingBackEnds, LabelsThatWouldTouchInTheLabelFontAreThinnedUntilTheyStandApart) {
  CrowdedAxis figure;
  const QImage picture = screen([&](auto* hdc, auto* ps) { figure.raster(hdc, ps); },
                                [&](auto* p, auto* ps) { figure.canvas(p, ps); });
  // The labels' rows below the axis, clear of the ticks.
  const int axis = VY.pixel(0);
  const QRect labels(QPoint(VX.pix0 - 80, axis + 8), QPoint(VX.pix1 + 80, axis + 60));
  for (const float v : {0.0f, 0.05f, 0.1f})
    EXPECT_TRUE(inked(picture, QRect(VX.pixel(v) - 2, labels.top(), 5, labels.height()))) << "label " << v;
  for (const float v : {0.025f, 0.075f})
    EXPECT_FALSE(inked(picture, QRect(VX.pixel(v) - 2, labels.top(), 5, labels.height()))) << "no label at " << v;
  // Between neighbouring labels a column of the labels' rows stays white.
  for (const auto& [a, b] : {std::pair{0.0f, 0.05f}, std::pair{0.05f, 0.1f}}) {
    bool gap = false;
    for (int x = VX.pixel(a) + 1; x < VX.pixel(b) && !gap; ++x)
      gap = !inked(picture, QRect(x, labels.top(), 1, labels.height()));
    EXPECT_TRUE(gap) << "the labels " << a << " and " << b << " touch";
  }
}

// The frame of a Mollweide map of the world, 8 cm wide, in a label font of
// fontSize: latitude labels every 30 degrees right-aligned left of the
// outline at 180 W, longitude labels every 90 degrees below the equator.
struct ProjectedFrame {
  const bromlet::MapWindow& w;
  float fontSize;
  int labels;
  void raster(bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps) const {
    bromlet::DrawMapFrame(hdc, ps, -180, 180, -90, 90, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax,
                          w.yLength, w.yOffset, fontSize, kColour, 0, labels);
  }
  void canvas(QPainter* p, PostScriptStream* ps) const {
    DrawMapFrame(p, ps, -180, 180, -90, 90, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength,
                 w.yOffset, fontSize, kColour, 0, labels);
  }
};

// The Mollweide projection of (lon, lat) in degrees, worked out here: x =
// 2 sqrt(2) / pi lon cos t, y = sqrt(2) sin t, 2 t + sin 2 t = pi sin lat.
QPointF mollweide(double lon, double lat) {
  const double phi = lat * M_PI / 180.0, lambda = lon * M_PI / 180.0;
  double t = phi;
  for (int i = 0; i < 50 && std::fabs(std::fabs(phi) - M_PI / 2) > 1e-9; ++i)
    t -= (2 * t + std::sin(2 * t) - M_PI * std::sin(phi)) / (2 + 2 * std::cos(2 * t));
  return {2 * std::sqrt(2.0) / M_PI * lambda * std::cos(t), std::sqrt(2.0) * std::sin(t)};
}

// The label ink of a picture: inked pixels that the picture without labels
// leaves white, in clusters of pixels at most `join` pixels apart.
class LabelInk {
 public:
  LabelInk(const QImage& labelled, const QImage& bare, int join) : width_(labelled.width()) {
    cluster_.assign(static_cast<size_t>(labelled.width() * labelled.height()), -1);
    std::vector<QPoint> ink;
    for (int y = 0; y < labelled.height(); ++y)
      for (int x = 0; x < labelled.width(); ++x)
        if (isInk(labelled.pixel(x, y)) && !isInk(bare.pixel(x, y))) ink.emplace_back(x, y);
    for (const QPoint& p : ink) at(p) = -2;
    int next = 0;
    for (const QPoint& seed : ink) {
      if (at(seed) != -2) continue;
      std::vector<QPoint> todo{seed};
      at(seed) = next;
      while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        for (int dy = -join; dy <= join; ++dy)
          for (int dx = -join; dx <= join; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (!labelled.rect().contains(q) || at(q) != -2) continue;
            at(q) = next;
            todo.push_back(q);
          }
      }
      ++next;
    }
    ink_ = std::move(ink);
  }
  static bool isInk(QRgb c) { return qGray(c) < 200; }
  // The cluster of the label ink nearest to p within reach pixels on the
  // side where wanted(pixel) holds; -1 when none is.
  int nearest(QPoint p, int reach, const std::function<bool(QPoint)>& wanted) const {
    int best = -1;
    double bestDistance = reach;
    for (const QPoint& q : ink_) {
      const double d = std::hypot(q.x() - p.x(), q.y() - p.y());
      if (d <= bestDistance && wanted(q)) best = clusterOf(q), bestDistance = d;
    }
    return best;
  }
  // The bounding box of the cluster's pixels.
  QRect box(int cluster) const {
    QRect r;
    for (const QPoint& p : ink_)
      if (clusterOf(p) == cluster) r |= QRect(p, QSize(1, 1));
    return r;
  }
  // Whether a pixel of the cluster lies next to ink of the picture without
  // labels.
  bool touches(int cluster, const QImage& bare) const {
    for (const QPoint& p : ink_) {
      if (clusterOf(p) != cluster) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (bare.rect().contains(p + QPoint(dx, dy)) && isInk(bare.pixel(p + QPoint(dx, dy)))) return true;
    }
    return false;
  }

 private:
  int& at(QPoint p) { return cluster_[static_cast<size_t>(p.y() * width_ + p.x())]; }
  int clusterOf(QPoint p) const { return cluster_[static_cast<size_t>(p.y() * width_ + p.x())]; }
  int width_;
  std::vector<int> cluster_;
  std::vector<QPoint> ink_;
};

// In a font large enough that neighbouring labels of each row would touch,
// the rows are thinned on the screen and on the page: the label ink of no
// two labels joins, at least one label of each row is left, and the
// latitude labels keep off the outline they stand beside, wholly left of
// where it reaches their latitude.
TEST_P(DrawingBackEnds, ProjectedMapLabelsStandApartAndOffTheOutlineOnScreenAndOnThePage) {
  w_ = setUpMap(bromlet::kProjMollweide, -180, 180, -90, 90, 0, 0, 8, 1.5f, 5, 4);
  for (const float fontSize : {10.0f, 16.0f}) {
    SCOPED_TRACE(fontSize);
    const ProjectedFrame labelled{w_, fontSize, 1}, bare{w_, fontSize, 0};
    const std::vector<Picture> withLabels = pictures([&](auto* hdc, auto* ps) { labelled.raster(hdc, ps); },
                                                     [&](auto* p, auto* ps) { labelled.canvas(p, ps); });
    const std::vector<Picture> without = pictures([&](auto* hdc, auto* ps) { bare.raster(hdc, ps); },
                                                  [&](auto* p, auto* ps) { bare.canvas(p, ps); });
    for (size_t k = 0; k < withLabels.size(); ++k) {
      const Picture& shown = withLabels[k];
      SCOPED_TRACE(shown.where());
      ASSERT_FALSE(shown.image.isNull());
      const QImage& outline = without[k].image;
      const LabelInk ink(shown.image, outline, 2);
      const int reach = static_cast<int>(0.25 * (shown.onPage ? kPixelsPerCm : VX.pixPerPage));
      const auto anchor = [&](double lon, double lat) {
        const QPointF m = mollweide(lon, lat);
        return pixelOf(shown, static_cast<float>(m.x()), static_cast<float>(m.y()));
      };
      std::vector<std::pair<std::string, int>> drawn;
      int latitudes = 0, longitudes = 0;
      for (const int lat : {-60, -30, 0, 30, 60}) {
        const QPoint a = anchor(-180, lat);
        // Level with the anchor, left of it (as far as the outline bulges).
        const int c = ink.nearest(a, 2 * reach, [&](QPoint q) { return q.x() < a.x() && std::abs(q.y() - a.y()) <= 1; });
        if (c < 0) continue;
        ++latitudes;
        drawn.emplace_back("latitude " + std::to_string(lat), c);
        EXPECT_FALSE(ink.touches(c, outline)) << "the label of latitude " << lat << " touches the outline";
        EXPECT_LT(ink.box(c).right(), a.x()) << "the label of latitude " << lat << " reaches over the outline";
      }
      for (const int lon : {-180, -90, 0, 90, 180}) {
        const QPoint a = anchor(lon, 0);
        // Below the anchor, across its column.
        const int c = ink.nearest(a, 2 * reach, [&](QPoint q) { return q.y() > a.y() && std::abs(q.x() - a.x()) <= 1; });
        if (c < 0) continue;
        ++longitudes;
        drawn.emplace_back("longitude " + std::to_string(lon), c);
      }
      EXPECT_GT(latitudes, 0);
      EXPECT_GT(longitudes, 0);
      for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j)
          EXPECT_NE(drawn[i].second, drawn[j].second) << "the labels of " << drawn[i].first << " and " << drawn[j].first << " touch";
    }
  }
}

// Every symbol kind, filled, 4 mm across at the middle of the map; a
// second point that is no number is left out everywhere.
constexpr float kSymbolSize = 0.4f;
const float kSymbolX[] = {20, std::nanf("")}, kSymbolY[] = {10, 10};

TEST_P(DrawingBackEnds, EverySymbolKindStandsOnItsPointOnScreenAndOnThePage) {
  const QRgb colour = entryColor(kColour);
  const int reach = static_cast<int>(kSymbolSize * kPixelsPerCm);
  for (int kind = 1; kind <= 8; ++kind) {
    SCOPED_TRACE(kind);
    const RasterFigure raster = [kind](bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps) {
      bromlet::SetDoFill(hdc, 1);
      bromlet::DrawSymbols(hdc, ps, kSymbolX, kSymbolY, 2, kind, kSymbolSize);
    };
    const CanvasFigure canvas = [kind](QPainter* p, PostScriptStream* ps) {
      SetDoFill(p, 1);
      DrawSymbols(p, ps, kSymbolX, kSymbolY, 2, kind, kSymbolSize);
    };
    for (const Picture& shown : pictures(raster, canvas)) {
      ASSERT_FALSE(shown.image.isNull());
      const QPoint centre = pixelOf(shown, 20, 10);
      // Every kind is filled or crosses its point on the screen.
      if (!shown.onPage) {
        EXPECT_TRUE(near(shown.image.pixel(centre), colour));
      }
      expectOnlyNear(shown, centre, colour, reach);
    }
  }
}

// Two points of a gridding set in use and one out of use between them.
bromlet::OASet dataPoints() {
  bromlet::OASet set;
  set.nPoints = 3;
  set.x = {10, 20, 30};
  set.y = {5, 10, 15};
  set.inUse = {1, 0, 1};
  return set;
}

TEST_P(DrawingBackEnds, DataMarksShowThePointsAskedForOnScreenAndThoseInUseOnThePage) {
  const bromlet::OASet set = dataPoints();
  const QRgb colour = entryColor(kColour);
  const int reach = static_cast<int>(0.4 * kPixelsPerCm);
  for (const int which : {1, 0}) {
    SCOPED_TRACE(which);
    const RasterFigure raster = [&](bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps) {
      bromlet::OAMarkDataPos(hdc, ps, &set, 4, kColour, which);
    };
    const CanvasFigure canvas = [&](QPainter* p, PostScriptStream* ps) {
      bromlet::OASet copy = set;
      OAMarkDataPos(p, ps, &copy, 4, kColour, which);
    };
    for (const Picture& shown : pictures(raster, canvas)) {
      ASSERT_FALSE(shown.image.isNull());
      for (size_t k = 0; k < set.inUse.size(); ++k) {
        const bool inUse = set.inUse[k] != 0;
        const bool marked = shown.onPage ? inUse : inUse == (which != 0);
        EXPECT_EQ(colourNear(shown.image, pixelOf(shown, set.x[k], set.y[k]), colour, reach), marked)
            << shown.where() << " point " << k;
      }
    }
  }
}

// A window of 0..10 x 0..5 on 12 x 6 cm, 3 cm from the page's left and 5
// cm from its bottom edge, and a parallel at 2.5 N running beyond it both ways.
void rasterWindow(bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps) {
  bromlet::UsrSys(hdc, 0, 10, 12, 3, 0, 5, 6, 5);
  bromlet::DrawParallel(hdc, ps, -5, 15, 2.5f, 50, 0);
}
void canvasWindow(QPainter* p, PostScriptStream* ps) {
  UsrSys(p, 0, 10, 12, 3, 0, 5, 6, 5);
  DrawParallel(p, ps, -5, 15, 2.5f, 50, 0);
}

TEST_P(DrawingBackEnds, UserSystemPlacesTheWindowOnThePageAndClipsToIt) {
  mCGS.clipToViewport = 1;
  const QImage picture = screen(rasterWindow, canvasWindow);
  // The screen shows the 29 cm wide page.
  const double pixelsPerCm = kWidth / 29.0;
  const int row = kHeight - static_cast<int>(std::lround((5 + 2.5 / 5 * 6) * pixelsPerCm));
  const int left = static_cast<int>(std::lround(3 * pixelsPerCm));
  const int right = static_cast<int>(std::lround(15 * pixelsPerCm));
  const QRgb colour = entryColor(kColour);
  EXPECT_TRUE(colourNear(picture, QPoint(left + 4, row), colour, 1));
  EXPECT_TRUE(colourNear(picture, QPoint(right - 4, row), colour, 1));
  EXPECT_FALSE(colourNear(picture, QPoint(left - 4, row), colour, 1)) << "left of the viewport";
  EXPECT_FALSE(colourNear(picture, QPoint(right + 4, row), colour, 1)) << "right of the viewport";
  // The default label size of a 12 x 6 cm viewport on the reference page
  // of 29 x 20.2 cm, where the library's formula and the program's agree.
  EXPECT_NEAR(mCGS.dfltFontSize, std::pow((12 / 29.0 + 6 / 20.2) * 0.75, 0.49) * 14, 1e-4);
}

// Polylines, polygons, curves and arrows, the viewport clip and the fill
// state. A polygon takes the pen and brush its caller holds: both of the
// current colour here.
void rasterPoly(bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps, std::vector<float> x, std::vector<float> y,
                int mode) {
  bromlet::draw::DrawScope scope(hdc, bromlet::kPenSolid, 1, bromlet::draw::DrawScope::Fill::Solid);
  bromlet::DrawPoly(hdc, ps, x.data(), y.data(), static_cast<int>(x.size()), 0, mode);
}
void canvasPoly(QPainter* p, PostScriptStream* ps, std::vector<float> x, std::vector<float> y, int mode) {
  if (p) {
    p->setPen(currentPen(1));
    p->setBrush(currentColor);
  }
  DrawPoly(p, ps, x.data(), y.data(), static_cast<int>(x.size()), 0, mode);
}

// Where a figure is drawn and where it is not, in map coordinates.
struct Expectation {
  const char* name;
  std::vector<float> x, y;
  int mode;
  std::vector<QPointF> coloured, blank;
};

TEST_P(DrawingBackEnds, PolylinesAndPolygonsCoverTheirPointsOnScreenAndOnThePage) {
  const std::vector<Expectation> cases = {
      // An open outline: its two legs, not the side that would close it.
      {"outline", {5, 35, 35}, {5, 5, 15}, 1, {{20, 5}, {35, 10}}, {{20, 10}, {27.5f, 12.5f}}},
      // A filled square: its inside, not outside it.
      {"fill", {10, 30, 30, 10}, {5, 5, 15, 15}, 2, {{20, 10}, {12, 6}}, {{5, 10}, {35, 10}, {20, 17.5f}}},
      // A point that is missing is left out: the line joins its neighbours.
      {"missing point", {5, bromlet::xmiss, 35}, {5, bromlet::xmiss, 15}, 1, {{20, 10}}, {{5, 15}, {35, 5}}},
  };
  const QRgb colour = entryColor(kColour);
  for (const Expectation& c : cases) {
    SCOPED_TRACE(c.name);
    const RasterFigure raster = [&](bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps) {
      rasterPoly(hdc, ps, c.x, c.y, c.mode);
    };
    const CanvasFigure canvas = [&](QPainter* p, PostScriptStream* ps) { canvasPoly(p, ps, c.x, c.y, c.mode); };
    for (const Picture& shown : pictures(raster, canvas)) {
      ASSERT_FALSE(shown.image.isNull());
      expectColourAt(shown, c.coloured, colour, true);
      expectColourAt(shown, c.blank, colour, false);
    }
  }
}

// A curve over a peak at (20, 15) with a missing point and one that is no
// number between its ends.
constexpr float kMissing = -99;
const float kCurveX[] = {5, kMissing, 20, std::nanf(""), 35}, kCurveY[] = {5, kMissing, 15, 10, 5};

TEST_P(DrawingBackEnds, CurveRunsThroughItsPointsLeavingOutTheMissingOnesOnScreenAndOnThePage) {
  const RasterFigure raster = [](bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps) {
    bromlet::DrawCurve(hdc, ps, kCurveX, kCurveY, 5, kMissing, 0, 0, 2);
  };
  const CanvasFigure canvas = [](QPainter* p, PostScriptStream* ps) {
    DrawCurve(p, ps, kCurveX, kCurveY, 5, kMissing, 0, 0, 2);
  };
  const QRgb colour = entryColor(kColour);
  for (const Picture& shown : pictures(raster, canvas)) {
    ASSERT_FALSE(shown.image.isNull());
    expectColourAt(shown, {{12.5, 10}, {27.5, 10}}, colour, true);
    // Not below the peak, where a line to the point of no number would run,
    // nor towards the missing point.
    expectColourAt(shown, {{20, 11}, {20, 7}, {2, 2}}, colour, false);
  }
}

// Arrows 6 cm long east at (10, 10) and north at (30, 10), and one too
// short to draw at (20, 16).
const float kArrowX[] = {10, 30, 20}, kArrowY[] = {10, 10, 16};
const float kArrowLength[] = {6, 6, 0.04f}, kArrowAngle[] = {0, 90, 0};

TEST_P(DrawingBackEnds, ArrowsRunAlongTheirDirectionWithTheHeadAtTheFarEnd) {
  // A pen wide enough for the canvas's smoothed slanting lines to have
  // pixels of the full colour.
  mCGS.lineWidth = 3;
  const QImage picture = screen(
      [](bromlet::RasterSurface* hdc, bromlet::PostScriptFile*) {
        bromlet::DrawArrows(hdc, kArrowX, kArrowY, kArrowLength, kArrowAngle, 3);
      },
      [](QPainter* p, PostScriptStream*) { DrawArrows(p, 3, kArrowX, kArrowY, kArrowLength, kArrowAngle); });
  const QRgb colour = entryColor(kColour);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    // Whether the arrow's colour is at `along` and `across` half lengths
    // from the centre, along the arrow towards its tip and to its left.
    const double a = kArrowAngle[k] * M_PI / 180.0, half = kArrowLength[k] / 2.0;
    const auto at = [&](double along, double across) {
      const double u = (std::cos(a) * along - std::sin(a) * across) * half * VX.userPerPage;
      const double v = (std::sin(a) * along + std::cos(a) * across) * half * VY.userPerPage;
      return colourNear(picture, QPoint(VX.pixel(kArrowX[k] + u), VY.pixel(kArrowY[k] + v)), colour, 1);
    };
    EXPECT_TRUE(at(-0.8, 0) && at(0.8, 0)) << "shaft";
    EXPECT_FALSE(at(-1.3, 0) || at(1.3, 0)) << "beyond the ends";
    // The barbs run from the tip back to 0.2 half lengths past the centre
    // and 0.2 half lengths to each side.
    EXPECT_TRUE(at(0.6, 0.1) && at(0.6, -0.1)) << "barbs";
    EXPECT_FALSE(at(-0.6, 0.1) || at(-0.6, -0.1)) << "barbs at the tail";
  }
  EXPECT_FALSE(colourNear(picture, QPoint(VX.pixel(20), VY.pixel(16)), colour, 1)) << "the short arrow";
}

// A line along 10 N from 10 degrees west of the map to 10 east of it.
const float kAcrossX[] = {-10, 50}, kAcrossY[] = {10, 10};

TEST_P(DrawingBackEnds, ViewportClipKeepsLinesInsideTheMapAndLiftingItLetsThemOut) {
  const QRgb colour = entryColor(kColour);
  for (const int on : {1, 0}) {
    SCOPED_TRACE(on);
    const QImage picture = screen(
        [on](bromlet::RasterSurface* hdc, bromlet::PostScriptFile*) {
          bromlet::ClipVWP(hdc, on);
          bromlet::DrawCurve(hdc, nullptr, kAcrossX, kAcrossY, 2, kMissing, 0, 0, 0);
        },
        [on](QPainter* p, PostScriptStream*) {
          ClipVWP(p, on);
          DrawCurve(p, nullptr, kAcrossX, kAcrossY, 2, kMissing, 0, 0, 0);
        });
    EXPECT_TRUE(colourNear(picture, QPoint(VX.pixel(20), VY.pixel(10)), colour, 1)) << "inside";
    for (const float x : {-5.0f, 45.0f}) {
      EXPECT_EQ(colourNear(picture, QPoint(VX.pixel(x), VY.pixel(10)), colour, 1), on == 0) << "outside at " << x;
    }
  }
}

TEST_P(DrawingBackEnds, FillStateFillsSymbolsAndMakesTheBackgroundOpaque) {
  const QRgb colour = entryColor(kColour);
  for (const int fill : {1, 0}) {
    SCOPED_TRACE(fill);
    bool opaque = fill == 0;
    const QImage picture = screen(
        [&](bromlet::RasterSurface* hdc, bromlet::PostScriptFile*) {
          bromlet::SetDoFill(hdc, fill);
          opaque = hdc->backgroundOpaque();
          bromlet::DrawSquares(hdc, kSymbolX, kSymbolY, 1, 1.0f);
        },
        [&](QPainter* p, PostScriptStream*) {
          SetDoFill(p, fill);
          opaque = p->backgroundMode() == Qt::OpaqueMode;
          DrawSquares(p, kSymbolX, kSymbolY, 1, 1.0f);
        });
    EXPECT_EQ(mCGS.doFill, fill);
    EXPECT_EQ(opaque, fill != 0);
    // A square of size 1 cm, 0.82 cm across: its middle is filled only when
    // filling, its edge 0.41 cm above the point is drawn either way.
    const QPoint centre(VX.pixel(20), VY.pixel(10));
    EXPECT_EQ(near(picture.pixel(centre), colour), fill != 0);
    EXPECT_TRUE(colourNear(picture, centre - QPoint(0, static_cast<int>(0.41 * VX.pixPerPage)), colour, 1));
  }
}

// The viewport frame: rings of one pixel about the viewport's edges, 2k + 1
// of them with k = trunc(0.015 pixels per page unit); where that is a single
// ring the canvas adds one outside it.
TEST_P(DrawingBackEnds, ViewportFrameStraddlesTheViewportsEdgesAsThickAsItsScaleGives) {
  const QRgb colour = entryColor(kColour);
  const int middleColumn = (VX.pix0 + VX.pix1) / 2, middleRow = (VY.pix0 + VY.pix1) / 2;
  for (const float pixelsPerPage : {20.0f, 70.0f, 150.0f}) {
    SCOPED_TRACE(pixelsPerPage);
    VX.pixPerPage = pixelsPerPage;
    const QImage picture = screen([](auto* hdc, auto*) { bromlet::FrameVWP(hdc, kColour); },
                                  [](auto* p, auto*) { FrameVWP(p, kColour); });
    const int k = static_cast<int>(pixelsPerPage * 0.015);
    const int outer = k == 0 && GetParam() == BackEnd::Canvas ? 1 : k;
    // Outwards is down from the bottom edge, up from the top one, left of
    // the left edge and right of the right one.
    const auto inked = [&](int d) {
      return std::vector<bool>{near(picture.pixel(middleColumn, VY.pix0 + d), colour),
                               near(picture.pixel(middleColumn, VY.pix1 - d), colour),
                               near(picture.pixel(VX.pix0 - d, middleRow), colour),
                               near(picture.pixel(VX.pix1 + d, middleRow), colour)};
    };
    for (int d = -k - 2; d <= outer + 2; ++d) {
      const bool ring = d >= -k && d <= outer;
      EXPECT_EQ(inked(d), std::vector<bool>(4, ring)) << "ring " << d;
    }
  }
}

// The graduated bars of a map frame, 13 pixels thick at 150 pixels per page
// unit: the pieces of |step| from start alternate white and coloured, white
// where an even number of steps lies between start and the piece.
TEST_P(DrawingBackEnds, MapFrameBarsAlternateAtTheGraduationTheRangesGive) {
  VX.pixPerPage = 150;
  const int w = static_cast<int>(150 * 0.09);
  const QRgb colour = entryColor(kColour), white = qRgb(255, 255, 255);
  struct Graduation {
    float start, step;
  };
  for (const Graduation g : {Graduation{0, 5}, Graduation{3, -7}}) {
    SCOPED_TRACE(g.start);
    const QImage picture = screen(
        [&](auto* hdc, auto*) {
          // The axes that draw the bars lift the viewport clip first.
          bromlet::ClipVWP(hdc, 0);
          EXPECT_EQ(bromlet::DrawXMapFrame(hdc, 0, g.start, g.step), w);
          bromlet::DrawYMapFrame(hdc, 0, g.start, g.step);
        },
        [&](auto* p, auto* ps) {
          DrawXMapFrame(p, ps, g.start, g.step);
          DrawYMapFrame(p, ps, g.start, g.step);
        });
    const float s = std::fabs(g.step);
    const auto expected = [&](float v) {
      return static_cast<int>(std::floor((v - g.start) / s)) % 2 != 0 ? colour : white;
    };
    for (float v = g.start - 8 * s + s / 2; v < 40; v += s) {
      if (v < 0) continue;
      const int column = VX.pixel(v);
      EXPECT_EQ(picture.pixel(column, VY.pix0 + w / 2), expected(v)) << "bottom bar at " << v;
      EXPECT_EQ(picture.pixel(column, VY.pix1 - w / 2), expected(v)) << "top bar at " << v;
      if (v > 20) continue;
      const int row = VY.pixel(v);
      EXPECT_EQ(picture.pixel(VX.pix0 - w / 2, row), expected(v)) << "left bar at " << v;
      EXPECT_EQ(picture.pixel(VX.pix1 + w / 2, row), expected(v)) << "right bar at " << v;
    }
    // White corner squares outlined in the colour; nothing beyond the bars.
    EXPECT_EQ(picture.pixel(VX.pix0 - w / 2, VY.pix0 + w / 2), white);
    EXPECT_EQ(picture.pixel(VX.pix1 + w / 2, VY.pix1 - w / 2), white);
    EXPECT_TRUE(colourNear(picture, QPoint(VX.pix0 - w / 2, VY.pix0 + w), colour, 1));
    EXPECT_FALSE(colourNear(picture, QPoint(VX.pixel(20), VY.pix0 + w + 4), colour, 1));
    EXPECT_FALSE(colourNear(picture, QPoint(VX.pix0 - w - 4, VY.pixel(10)), colour, 1));
  }
}

// The colour bar of the values 0..27 beside the 0..40 x 0..20 window: 3 % of
// the window's x range (1.2) wide, one bar width right of it, each height
// in the colour-map colour of its value, the labels of every 5 right of it
// and the title above it.
constexpr float kBarZMin = 0, kBarZMax = 27, kBarLow = 0.1f, kBarHigh = 0.4f;

TEST_P(DrawingBackEnds, ColourBarShowsTheColourMapBesideTheWindowWithLabelsAndTitleOnScreenAndOnThePage) {
  const RasterFigure raster = [](bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps) {
    bromlet::DrawColorBar(hdc, ps, "T", 12, 0, 40, 16, 0, 20, kBarZMin, kBarZMax, kBarLow, kBarHigh);
  };
  const CanvasFigure canvas = [](QPainter* p, PostScriptStream* ps) {
    DrawColorBar(p, ps, "T", 12, 0, 0, 40, 16, 0, 20, kBarZMin, kBarZMax, kBarLow, kBarHigh);
  };
  const float barMiddle = 41.8f, labelX = 42.5f;
  const auto height = [](float z) { return (z - kBarZMin) / (kBarZMax - kBarZMin) * 20; };
  for (const Picture& shown : pictures(raster, canvas)) {
    ASSERT_FALSE(shown.image.isNull());
    for (const float z : {2.0f, 9.0f, 16.0f, 25.0f}) {
      // The band of z, or one of its neighbours (a band spans 27 / 199).
      const QRgb pixel = shown.image.pixel(pixelOf(shown, barMiddle, height(z)));
      bool banded = false;
      for (const float dz : {-0.2f, 0.0f, 0.2f}) {
        banded |= near(pixel, entryColor(mapColour(z + dz, kBarZMin, kBarZMax, kBarLow, kBarHigh)), 8);
      }
      EXPECT_TRUE(banded) << shown.where() << " value " << z;
    }
    EXPECT_EQ(shown.image.pixel(pixelOf(shown, 40.6f, height(9))), qRgb(255, 255, 255)) << shown.where();
    for (const float label : {5.0f, 10.0f, 20.0f}) {
      EXPECT_TRUE(inked(shown.image, QRect(pixelOf(shown, labelX, height(label)) - QPoint(0, 4), QSize(30, 9))))
          << shown.where() << " label " << label;
    }
    EXPECT_FALSE(inked(shown.image, QRect(pixelOf(shown, labelX, height(12.5f)) - QPoint(0, 3), QSize(30, 7))))
        << shown.where() << " no label at 12.5";
    EXPECT_TRUE(inked(shown.image, QRect(pixelOf(shown, 41.0f, 20.2f) - QPoint(0, 16), QSize(16, 16))))
        << shown.where() << " title";
  }
}

// A layer file of a closed square from 5 to 15 E and 5 to 12 N, a line
// along 15 N from 22 to 36 E and a line beyond the domain, filled and outlined.
std::string writeLayerFile(const TempDir& dir) {
  const std::string path = dir.file("layer.cdt");
  const std::vector<LayerRecord> records{closedRecord({5, 5, 15, 5, 15, 12, 5, 12}),
                                         LayerRecord{2, 2, {22, 15, 36, 15}}, LayerRecord{2, 2, {45, 10, 55, 10}}};
  std::ofstream(path, std::ios::binary) << layerBytes(records);
  return path;
}

TEST_P(DrawingBackEnds, LayerFileRecordsStandWhereTheirPointsProjectOnScreenAndOnThePage) {
  const std::string path = writeLayerFile(dir_);
  const bromlet::MapWindow w = w_;
  const RasterFigure raster = [&](bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps) {
    bromlet::DrawWorld(hdc, ps, path.c_str(), 0, 40, 0, 20, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax,
                       w.yLength, w.yOffset, 1, 1);
  };
  const CanvasFigure canvas = [&](QPainter* p, PostScriptStream* ps) {
    DrawWorld(p, ps, path.c_str(), 0, 40, 0, 20, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength,
              w.yOffset, 1, 1);
  };
  const QRgb colour = entryColor(kColour);
  for (const Picture& shown : pictures(raster, canvas)) {
    ASSERT_FALSE(shown.image.isNull());
    // The square is filled inside and left white round it.
    for (const QPoint& inside : {pixelOf(shown, 10, 8.5f), pixelOf(shown, 6, 6), pixelOf(shown, 14, 11)}) {
      EXPECT_TRUE(near(shown.image.pixel(inside), colour)) << shown.where() << " in the square";
    }
    for (const QPoint& outside : {pixelOf(shown, 17, 8.5f), pixelOf(shown, 10, 14), pixelOf(shown, 3, 8.5f)}) {
      EXPECT_FALSE(colourNear(shown.image, outside, colour, 2)) << shown.where() << " beside the square";
    }
    // The line runs along 15 N between its ends only.
    for (const float lon : {23.0f, 29.0f, 35.0f}) {
      EXPECT_TRUE(colourNear(shown.image, pixelOf(shown, lon, 15), colour, 1)) << shown.where() << " line at " << lon;
      EXPECT_FALSE(colourNear(shown.image, pixelOf(shown, lon, 16.5f), colour, 1)) << shown.where() << " beside";
    }
    EXPECT_FALSE(colourNear(shown.image, pixelOf(shown, 38, 15), colour, 2)) << shown.where() << " past its end";
    EXPECT_FALSE(colourNear(shown.image, pixelOf(shown, 50, 10), colour, 2)) << shown.where() << " off the domain";
  }
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, DrawingBackEnds, ::testing::Values(BackEnd::Raster, BackEnd::Canvas),
                         [](const ::testing::TestParamInfo<BackEnd>& info) {
                           return info.param == BackEnd::Raster ? std::string("RasterSurface")
                                                                : std::string("CanvasPainter");
                         });

}  // namespace
}  // namespace qel::test
