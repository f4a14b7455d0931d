// Map layers, clip paths and map frames written as PostScript with the
// installed prolog and rendered by Ghostscript: geometry and colours on the
// page, and the shape of what is written.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "bromlet/colour_table.h"
#include "bromlet/constants.h"
#include "bromlet/drawing_state.h"
#include "bromlet/map_frame.h"
#include "bromlet/map_layers.h"
#include "bromlet/postscript.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/bromlet/maps/map_test_support.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"

namespace bromlet {
namespace {

constexpr int kDpi = 144;
// About 56.7 pixels to the centimetre at 144 dpi.
constexpr double kPixelsPerCm = kDpi / 2.54;

// Compares each colour channel on its own: with the default tolerance, 231 still passes for 255
// and 230 does not.
bool near(QRgb a, QRgb b, int tolerance = 24) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A test calls map(), then open(), draws into the file and hands it to finish(). The order
// matters: open() writes the window that map() has stored in w_, and text_ stays empty until
// finish() has closed the file and read it back.
class MapPostScript : public qel::test::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    proj = MapProjection{};
    path_ = dir_.file("map.ps");
  }
  void TearDown() override {
    // Puts the shared projection back to its default, so that no later test inherits this map.
    proj = MapProjection{};
    DrawingTest::TearDown();
  }
  // The map window fitted into 16 x 10 cm at (2.5, 4) of the page.
  void map(int type, float lonMin, float lonMax, float latMin, float latMax, float centreLon = 0) {
    w_ = qel::test::setUpMap(type, lonMin, lonMax, latMin, latMax, centreLon, 0, 16, 2.5f, 10, 4);
    // The bounds are read back from proj instead of being taken from the arguments, so that the
    // drawing calls use the domain the projection was really set up with.
    lonMin_ = static_cast<float>(proj.lonMin), lonMax_ = static_cast<float>(proj.lonMax);
    latMin_ = static_cast<float>(proj.latMin), latMax_ = static_cast<float>(proj.latMax);
  }
  std::unique_ptr<PostScriptFile> open() {
    auto ps = PSOpenFile(path_.c_str(), qel::test::prologPath().c_str(), "", "\nBeginPlot\n", 0);
    PSPalette(ps.get());
    // Makes map window coordinates the units of what follows; a test can then write w_ coordinates
    // straight into the file.
    PSUsrSys(ps.get(), "", w_.xMin, w_.xMax, w_.xLength, w_.xOffset, w_.yMin, w_.yMax, w_.yLength, w_.yOffset);
    return ps;
  }
  // Takes ownership of the file, because it has to be closed before its text is read and
  // Ghostscript renders it. A failed close is reported, but the test goes on.
  QImage finish(std::unique_ptr<PostScriptFile> ps) {
    ps->write("showpage\nEndPlot\n");
    EXPECT_TRUE(ps->close());
    ps.reset();
    text_ = qel::test::readFile(path_);
    return qel::test::renderPostScript(path_, kDpi);
  }
  // Page pixel of a map coordinate of the window.
  QPoint pagePixel(const QImage& page, float x, float y) const {
    // Scales linearly from window units to centimetres on the page, then to pixels: a point on the
    // left edge with an offset of 2.5 cm lands at 2.5 * 56.69 = 141.7, rounded to pixel 142.
    const double cx = w_.xOffset + (x - w_.xMin) / (w_.xMax - w_.xMin) * w_.xLength;
    const double cy = w_.yOffset + (y - w_.yMin) / (w_.yMax - w_.yMin) * w_.yLength;
    return QPoint(static_cast<int>(std::lround(cx * kPixelsPerCm)),
                  page.height() - static_cast<int>(std::lround(cy * kPixelsPerCm)));
  }
  QPoint geoPixel(const QImage& page, float lon, float lat) const {
    // Project replaces the degrees by map coordinates in place; lon and lat are copies, so the
    // caller's values stay.
    Project(&lon, &lat);
    return pagePixel(page, lon, lat);
  }
  QRgb at(const QImage& page, QPoint p) const { return page.pixel(p); }

  qel::test::TempDir dir_;
  std::string path_, text_;
  MapWindow w_;
  float lonMin_ = 0, lonMax_ = 0, latMin_ = 0, latMax_ = 0;
};

TEST_F(MapPostScript, WorldLayerFillsLandOnTheGrid) {
  map(0, 0, 360, -90, 90);
  auto ps = open();
  ASSERT_NE(ps, nullptr);
  // The colour is set before the layer is drawn, since the land is filled with the current one.
  PSSetColor(ps.get(), 12);
  const std::string layer = qel::test::installFile("coast/GlobLR/World.cdt");
  DrawWorld(nullptr, ps.get(), layer.c_str(), lonMin_, lonMax_, latMin_, latMax_, w_.xMin, w_.xMax, w_.xLength,
            w_.xOffset, w_.yMin, w_.yMax, w_.yLength, w_.yOffset, 1, 0);
  const QImage page = finish(std::move(ps));
  ASSERT_FALSE(page.isNull()) << "Ghostscript could not render " << path_;
  const QRgb land = entryColor(12);
  EXPECT_TRUE(near(at(page, geoPixel(page, 2.35f, 48.85f)), land)) << "Paris";
  EXPECT_TRUE(near(at(page, geoPixel(page, 133.88f, -23.7f)), land)) << "Alice Springs";
  // Sea is not painted at all, so the white of the page has to show there.
  EXPECT_TRUE(near(at(page, geoPixel(page, 330, 20)), qRgb(255, 255, 255))) << "Atlantic";
  EXPECT_NE(text_.find("\n%%PS-OBJECT: CDT=" + layer + " begin\n\n"), std::string::npos);
  EXPECT_NE(text_.find("\n%%PS-OBJECT: CDT=" + layer + " end\n"), std::string::npos);
  // The layer is drawn in whole grid units, so the file must switch to the grid system and then,
  // as the next check asks, back to the window system that later drawing relies on.
  EXPECT_NE(text_.find(psMapGridSystem(w_)), std::string::npos);
  EXPECT_NE(text_.find(psMapWindowSystem(w_) + "\n%%PS-OBJECT: CDT="), std::string::npos);
}

TEST_F(MapPostScript, LayerCoordinatesAreWholeNumbersOfTheGrid) {
  qel::test::TempDir dir;
  const std::string layer = dir.file("square.cdt");
  // Three corners closed to a triangle, all inside the domain, so that no corner is near its edge.
  qel::test::writeFile(layer, qel::test::layerBytes({qel::test::closedRecord({10.3f, 10.3f, 19.7f, 10.3f, 19.7f, 19.7f})}));
  map(0, 10, 20, 10, 20);
  auto ps = open();
  // Both closing flags are 1 here, and the text is expected to hold a Fill as well as a stroke.
  DrawWorld(nullptr, ps.get(), layer.c_str(), 10, 20, 10, 20, w_.xMin, w_.xMax, w_.xLength, w_.xOffset, w_.yMin,
            w_.yMax, w_.yLength, w_.yOffset, 1, 1);
  // Called for the text it loads; the picture is not looked at.
  finish(std::move(ps));
  // (10.3, 10.3) on a 0..5000 grid of 10..20: trunc(0.3 * 500) = 150.
  EXPECT_NE(text_.find("\nnp\n150 150 M\n"), std::string::npos) << text_;
  EXPECT_NE(text_.find("Fill\n"), std::string::npos);
  EXPECT_NE(text_.find("stroke\n"), std::string::npos);
}

TEST_F(MapPostScript, ClipPathKeepsDrawingInsideTheDisk) {
  map(2, -90, 90, -90, 90);
  auto ps = open();
  // The clip path has to be set before the rectangle is filled, because a PostScript clip limits
  // only what is painted after it.
  ClipMapWindow(nullptr, ps.get(), lonMin_, lonMax_, latMin_, latMax_, w_.xMin, w_.xMax, w_.xLength, w_.xOffset,
                w_.yMin, w_.yMax, w_.yLength, w_.yOffset, 1);
  PSSetColor(ps.get(), 12);
  // Fills the whole map window, corners included, in window units. Without the clip the two corner
  // samples below would have the fill colour instead of white.
  ps->write(qel::platform::cformat("np %g %g M %g %g L %g %g L %g %g L closepath fill\n", w_.xMin, w_.yMin, w_.xMax,
                                   w_.yMin, w_.xMax, w_.yMax, w_.xMin, w_.yMax));
  const QImage page = finish(std::move(ps));
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(near(at(page, geoPixel(page, 0, 0)), entryColor(12)));
  EXPECT_TRUE(near(at(page, pagePixel(page, w_.xMin + 0.02f, w_.yMin + 0.02f)), qRgb(255, 255, 255)));
  EXPECT_TRUE(near(at(page, pagePixel(page, w_.xMax - 0.02f, w_.yMax - 0.02f)), qRgb(255, 255, 255)));
  EXPECT_NE(text_.find("\n%%PS-OBJECT: MapClipPath begin\n"), std::string::npos);
  // In PostScript stroke uses up the current path. The gsave and grestore around it bring the path
  // back, so that clip still has an outline to work with. The window system follows, since the
  // drawing after the clip counts on it.
  EXPECT_NE(text_.find("gsave medium_line stroke grestore\nclip\n" + psMapWindowSystem(w_) +
                       "%%PS-OBJECT: MapClipPath end\n\n"),
            std::string::npos)
      << text_;
}

TEST_F(MapPostScript, RectangularFrameHasAlternatingBarsAndLabels) {
  map(0, 0, 40, 0, 30);
  float start, minor, step;
  int first, last;
  // Works out the ticks from the same longitude range as the frame gets, so start and minor tell
  // where the bar segments begin and how long they are.
  AdjustMapLabelPos(lonMin_, lonMax_, &start, &minor, &step, &first, &last, 0);
  auto ps = open();
  DrawMapFrame(nullptr, ps.get(), lonMin_, lonMax_, latMin_, latMax_, w_.xMin, w_.xMax, w_.xLength, w_.xOffset,
               w_.yMin, w_.yMax, w_.yLength, w_.yOffset, 10, 0, 1, 1);
  const QImage page = finish(std::move(ps));
  ASSERT_FALSE(page.isNull());
  // The bar below the bottom edge: white from start for one minor step,
  // then black, and so on (thickness 0.09 cm, sampled in its middle).
  const double barCm = 0.09;
  // Image rows grow downwards, so adding half the bar's thickness, 0.045 * 56.7 = 2.55 cut to 2
  // pixels, goes from the bottom edge of the map into the bar.
  const int row = pagePixel(page, 0, w_.yMin).y() + static_cast<int>(barCm / 2 * kPixelsPerCm);
  // Only whole segments are sampled; a shorter piece left over before lonMax_ is skipped.
  for (int j = 0; start + (j + 1) * minor <= lonMax_; ++j) {
    const float middle = start + (j + 0.5f) * minor;
    const QRgb expected = j % 2 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    // On this map the x coordinate is the longitude itself, so middle needs no projection.
    EXPECT_TRUE(near(page.pixel(pagePixel(page, middle, 0).x(), row), expected)) << "segment " << j;
  }
  // Labels below the bars and left of them.
  bool below = false;
  // The bar is about 5 pixels thick and row lies 2 below the map edge, so row + 4 is already clear
  // of it. Any dark pixel from there on down belongs to the labels.
  for (int y = row + 4; y < row + 30 && !below; ++y)
    for (int x = pagePixel(page, 0, 0).x(); x < pagePixel(page, 40, 0).x() && !below; ++x)
      below = qRed(page.pixel(x, y)) < 128;
  EXPECT_TRUE(below);
  // Grid line of each longitude before its label.
  const size_t line = text_.find(qel::platform::cformat("%g ymin %g ymax Line\n", start + step, start + step));
  const size_t label = text_.find(" xmaplabl\n", line);
  ASSERT_NE(line, std::string::npos) << text_;
  EXPECT_LT(line, label);
  // The 10 given to DrawMapFrame comes back here as the font size.
  EXPECT_NE(text_.find("very_thin_line 10 SetMyFont\n"), std::string::npos);
  // The gsave after the opening marker is answered by the grestore before the closing one, so line
  // widths, font and colour set for the frame don't reach later drawing.
  EXPECT_NE(text_.find("\n%%PS-OBJECT: MapFrame begin\ngsave\n/fill? false def /stroke? false def\n"),
            std::string::npos);
  EXPECT_NE(text_.find("grestore\n%%PS-OBJECT: MapFrame end\n"), std::string::npos);
}

TEST_F(MapPostScript, ProjectedFrameDrawsGraticuleAndTurnedLabels) {
  map(4, -180, 180, -90, 90);
  auto ps = open();
  DrawMapFrame(nullptr, ps.get(), lonMin_, lonMax_, latMin_, latMax_, w_.xMin, w_.xMax, w_.xLength, w_.xOffset,
               w_.yMin, w_.yMax, w_.yLength, w_.yOffset, 10, 0, 1, 1);
  const QImage page = finish(std::move(ps));
  ASSERT_FALSE(page.isNull());
  // Meridians every 90 and parallels every 30 degrees on the Mollweide map.
  auto inked = [&](float lon, float lat) {
    const QPoint p = geoPixel(page, lon, lat);
    // Looks at the 3 by 3 pixels around the point and accepts a mid grey, because a very thin line
    // may fall beside the rounded pixel or be rendered pale.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (qRed(page.pixel(p.x() + dx, p.y() + dy)) < 160) return true;
    return false;
  };
  // Each point lies on one line only: latitude 45 is no multiple of 30, and longitude 45 no
  // multiple of 90. A hit therefore proves that very meridian or parallel, and (45, 45) lies on
  // neither.
  EXPECT_TRUE(inked(90, 45)) << "meridian 90 E";
  EXPECT_TRUE(inked(-90, -45)) << "meridian 90 W";
  EXPECT_TRUE(inked(45, 30)) << "parallel 30 N";
  EXPECT_TRUE(inked(-135, -60)) << "parallel 60 S";
  EXPECT_FALSE(inked(45, 45)) << "between the lines";
  // The doubled backslash puts a single one into the file, where \312 is an octal character code
  // inside a PostScript string.
  EXPECT_NE(text_.find("/labl [(30\\312N)] def\n"), std::string::npos);
  EXPECT_NE(text_.find("/labl [(EQ)] def\n0  "), std::string::npos);
  EXPECT_NE(text_.find("gsave very_thin_line stroke grestore\n"), std::string::npos);
  EXPECT_NE(text_.find("gsave medium_line stroke grestore\n"), std::string::npos);
}

// Round a pole the meridian at lonMax is the one at lonMin: it is drawn and
// labelled once.
TEST_F(MapPostScript, FullCirclePolarFrameDrawsTheClosingMeridianOnce) {
  map(kProjNorthPolar, 0, 360, 30, 90);
  // The test means something only if the domain still spans exactly 360 degrees after the layout;
  // otherwise no tick would fall on the starting meridian a second time.
  ASSERT_EQ(lonMax_ - lonMin_, 360.0f);
  auto ps = open();
  DrawMapFrame(nullptr, ps.get(), lonMin_, lonMax_, latMin_, latMax_, w_.xMin, w_.xMax, w_.xLength, w_.xOffset,
               w_.yMin, w_.yMax, w_.yLength, w_.yOffset, 10, 0, 0, 1);
  finish(std::move(ps));
  // Counts every place where the text occurs, so a label written twice is noticed.
  auto count = [&](const std::string& what) {
    int n = 0;
    for (size_t at = text_.find(what); at != std::string::npos; at = text_.find(what, at + 1)) ++n;
    return n;
  };
  // Ticks every 90 degrees from 0 to 360 give five positions but four meridians: the fifth, 360,
  // must not write a second label for 0. The one at 270 is labelled 90 W.
  EXPECT_EQ(count("/labl [(0\\312)] def"), 1) << "0 and 360 are one meridian";
  EXPECT_EQ(count("/labl [(90\\312E)] def"), 1);
  EXPECT_EQ(count("/labl [(180\\312E)] def"), 1);
  EXPECT_EQ(count("/labl [(90\\312W)] def"), 1);
}

// On an oblique orthographic map the longitude labels stand in the middle
// of the latitude range when the map is centred near longitude 0 (wherever
// its centre latitude is), else on the domain edge nearer the equator.
TEST_F(MapPostScript, ObliqueFrameLabelsLongitudesByItsCentreLongitude) {
  struct Case {
    float centreLon, centreLat;
    // Whether the labels are expected inside the latitude range instead of on one of its edges.
    bool middle;
  };
  for (const Case c : {Case{0, 40, true}, Case{60, 0, false}}) {
    SCOPED_TRACE(c.centreLon);
    // Calls setUpMap directly, because map() fixes the centre latitude at 0. The domain reaches 40
    // degrees to either side of the centre: -40..40 in the first case, 20..100 in the second.
    w_ = qel::test::setUpMap(kProjOblique, c.centreLon - 40, c.centreLon + 40, -60, 50, c.centreLon, c.centreLat, 16,
                             2.5f, 10, 4);
    lonMin_ = static_cast<float>(proj.lonMin), lonMax_ = static_cast<float>(proj.lonMax);
    latMin_ = static_cast<float>(proj.latMin), latMax_ = static_cast<float>(proj.latMax);
    auto ps = open();
    DrawMapFrame(nullptr, ps.get(), lonMin_, lonMax_, latMin_, latMax_, w_.xMin, w_.xMax, w_.xLength, w_.xOffset,
                 w_.yMin, w_.yMax, w_.yLength, w_.yOffset, 10, 0, 0, 1);
    // Closed without finish(), as only the text is needed and nothing is rendered. Both cases
    // write to the same path, so the text is read before the next one starts.
    ps->close();
    const std::string text = qel::test::readFile(path_);
    int origin = -1;
    // Asks for the label position with the frame's own domain and centre longitude. The origin it
    // returns must be the one the frame wrote as lorg, which ties the file to the choice made
    // here.
    const float at = LonMapLabelYPos(lonMin_, lonMax_, latMin_, latMax_, 0, 0, &origin, kProjOblique, c.centreLon);
    // An exact comparison is enough, because a label on an edge gets the value of latMin_ or
    // latMax_ unchanged.
    EXPECT_EQ(at == latMin_ || at == latMax_, !c.middle) << at << " in " << latMin_ << ".." << latMax_;
    EXPECT_NE(text.find(qel::platform::cformat("/lorg %d def\n", origin)), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace bromlet
