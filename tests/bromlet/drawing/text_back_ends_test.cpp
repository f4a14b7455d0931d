// Text drawn through the library's raster surface and through the main
// program's canvas painter: a string with a superscript, a subscript and a
// symbol-font run lands in the box its label origin puts about the anchor.
// The oracle is the fonts themselves (Qt's metrics of the faces at the sizes
// each back end's fonts are defined to have) and the origins' definition:
// the box is the text's advances plus an "I" wide and 1.2 character heights
// tall, with its corner, edge middle or centre on the anchor.
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <QStringLiteral>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/projection.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/bromlet/maps/map_test_support.h"

namespace qel::test {
namespace {

enum class BackEnd { Raster, Canvas };

constexpr int kColour = 4;
constexpr int kBoxColour = 14, kFrameColour = 1;
constexpr float kSize = 36;
constexpr float kAnchorX = 20, kAnchorY = 10;
// "T", superscript "2", "S", subscript "0", a blank, then alpha and pi of
// the symbol font: no glyph reaches below the baseline.
constexpr const char* kText = "T~^2S~_0 ~$ap";

// A text origin and angle, and where the origin puts the box: its left
// edge at xFactor box widths and its bottom at -yFactor box heights from
// the anchor (before the turn).
struct Origin {
  int lorg;
  float angle;
  double xFactor, yFactor;
};

void PrintTo(const Origin& o, std::ostream* os) { *os << "lorg " << o.lorg << " at " << o.angle << " degrees"; }
void PrintTo(BackEnd b, std::ostream* os) { *os << (b == BackEnd::Raster ? "raster surface" : "canvas painter"); }

const Origin kOrigins[] = {
    {1, 0, -0.5, -1.0}, {2, 0, -0.5, 0.0}, {3, 0, -1.0, -1.0}, {4, 0, -1.0, 0.0}, {5, 0, 0.0, -1.0},
    {6, 0, 0.0, 0.0},   {7, 0, -1.0, -0.5}, {8, 0, 0.0, -0.5},  {9, 0, -0.5, -0.5}, {6, 90, 0.0, 0.0},
    {4, 90, -1.0, 0.0},
};

// Each back end's fonts for the text at size, as the drawing layers define
// them: the library's by their cell height (0.04 page units a point, 1.15
// times that for the symbol face, 0.7 of the size for scripts); the
// canvas's in points of the page (1.25 times for the symbol run, drawn in
// the text face's Greek; 0.65 of the size for scripts).
struct Fonts {
  QFont text, script, symbols;
  QString symbolRun;  // the symbol run as the font draws it
  double charHeight = 0;
};

QFont boldFace(const char* face) {
  QFont font(QString::fromLatin1(face));
  font.setWeight(QFont::Bold);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

QFont ofCellHeight(const char* face, int cellHeight) {
  QFont font = boldFace(face);
  font.setPixelSize(1000);
  const QFontMetricsF unit(font);
  font.setPixelSize(static_cast<int>(std::lround(cellHeight * 1000 / (unit.ascent() + unit.descent()))));
  return font;
}

QFont ofPagePoints(const char* face, double points, const QImage& device) {
  QFont font = boldFace(face);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setPointSizeF(points * VY.pixPerPage / kPointsPerCm * 72.0 / device.logicalDpiY());
  return font;
}

Fonts fontsOf(BackEnd backEnd, const QImage& device) {
  Fonts f;
  if (backEnd == BackEnd::Raster) {
    const auto cell = [](double factor, double size) {
      return static_cast<int>(VY.pixPerPage * size * 0.04 * factor);
    };
    f.text = ofCellHeight(mFS.textFace, cell(1, kSize));
    f.script = ofCellHeight(mFS.textFace, cell(1, 0.7 * kSize));
    f.symbols = ofCellHeight(mFS.symbolFace, cell(1.15, kSize));
    f.symbolRun = QStringLiteral("ap");
    f.charHeight = cell(1, kSize);
  } else {
    f.text = ofPagePoints(mFS.textFace, kSize, device);
    f.script = ofPagePoints(mFS.textFace, 0.65 * kSize, device);
    f.symbols = ofPagePoints(mFS.textFace, 1.25 * kSize, device);
    f.symbolRun = QString::fromUtf8("\u03b1\u03c0");
    f.charHeight = QFontMetricsF(f.text, &device).height();
  }
  return f;
}

// Advances of the pieces of kText from the fonts: "T", "2", "S", "0", " ",
// the symbol run; and the margin, an "I".
struct Advances {
  std::vector<double> pieces;
  double margin = 0;
  double total() const {
    double sum = margin;
    for (double a : pieces) sum += a;
    return sum;
  }
};

Advances advancesOf(const Fonts& f, const QImage& device) {
  const QFontMetricsF text(f.text, &device), script(f.script, &device), symbols(f.symbols, &device);
  Advances a;
  a.pieces = {text.horizontalAdvance("T"), script.horizontalAdvance("2"), text.horizontalAdvance("S"),
              script.horizontalAdvance("0"), text.horizontalAdvance(" "), symbols.horizontalAdvance(f.symbolRun)};
  a.margin = text.horizontalAdvance("I");
  return a;
}

// The ink (pixels not white) within the columns, or the whole picture.
QRect inkOf(const QImage& picture, int left = 0, int right = -1) {
  if (right < 0) right = picture.width() - 1;
  QRect ink;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = std::max(0, left); x <= std::min(right, picture.width() - 1); ++x) {
      if (picture.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

class TextBackEnds : public DrawingTest, public ::testing::WithParamInterface<std::tuple<BackEnd, Origin>> {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    bromlet::proj = bromlet::MapProjection{};
    setUpMap(bromlet::kProjDefault, 0, 40, 0, 20, 0, 0, 16, 2.5f, 10, 4);
    qel::SetColor(kColour);
    // Plain text: no blank box behind it, no frame round it, nothing
    // clipped where turned text leaves the map.
    bromlet::SetDoFill(surface.get(), 0);
    bromlet::ClipVWP(surface.get(), 0);
    mCGS.frameText = 0;
  }
  void TearDown() override {
    bromlet::proj = bromlet::MapProjection{};
    DrawingTest::TearDown();
  }

  BackEnd backEnd() const { return std::get<0>(GetParam()); }
  const Origin& origin() const { return std::get<1>(GetParam()); }

  // The text at the anchor with the origin, through the back end's entry
  // points: DrawString in the current colour, or DrawStringEx in kColour on
  // a box of kBoxColour framed in kFrameColour.
  QImage drawn(bool boxed = false) {
    const Origin& o = origin();
    if (backEnd() == BackEnd::Raster) {
      image().fill(Qt::white);
      if (boxed) {
        bromlet::DrawStringEx(surface.get(), kText, kAnchorX, kAnchorY, o.angle, kSize, o.lorg, kColour, kBoxColour,
                              kFrameColour, 1);
      } else {
        bromlet::SetLorgVal(surface.get(), o.lorg);
        bromlet::DrawString(surface.get(), kText, kAnchorX, kAnchorY, o.angle, kSize);
      }
      return image();
    }
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    if (boxed) {
      qel::DrawStringEx(&p, nullptr, kText, kAnchorX, kAnchorY, o.angle, kSize, o.lorg, kColour, kBoxColour,
                        kFrameColour, 1);
    } else {
      qel::SetLorgVal(&p, o.lorg);
      qel::DrawString(&p, nullptr, kText, kAnchorX, kAnchorY, o.angle, kSize);
    }
    p.end();
    return picture;
  }

  // The pixel bounds of the box the origin puts about the anchor, width x
  // height pixels, turned with the text (counter-clockwise on the screen,
  // whose rows grow downwards).
  QRectF expectedBox(double width, double height) const {
    const double left = origin().xFactor * width, bottom = -origin().yFactor * height;
    const double a = origin().angle * M_PI / 180.0;
    double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
    for (const double dx : {left, left + width}) {
      for (const double dy : {bottom, bottom - height}) {
        const double x = VX.pixel(kAnchorX) + dx * std::cos(a) + dy * std::sin(a);
        const double y = VY.pixel(kAnchorY) - dx * std::sin(a) + dy * std::cos(a);
        xMin = std::min(xMin, x), xMax = std::max(xMax, x), yMin = std::min(yMin, y), yMax = std::max(yMax, y);
      }
    }
    return QRectF(QPointF(xMin, yMin), QPointF(xMax, yMax));
  }
};

TEST_P(TextBackEnds, TextInkFillsTheBoxItsOriginPutsAboutTheAnchor) {
  ASSERT_EQ(mFS.weightIndex, 3) << "the oracle's fonts are bold";
  const QImage picture = drawn();
  const Fonts fonts = fontsOf(backEnd(), picture);
  const Advances advances = advancesOf(fonts, picture);
  const double width = advances.total(), height = 1.2 * fonts.charHeight;
  const QRect ink = inkOf(picture);
  ASSERT_FALSE(ink.isEmpty());

  const QRectF box = expectedBox(width, height);
  const double xMin = box.left(), xMax = box.right(), yMin = box.top(), yMax = box.bottom();
  // Fonts round their advances to pixels; glyphs keep a pixel or two off
  // their advance's ends.
  const double slack = 2 + 0.04 * width;
  EXPECT_GE(ink.left(), xMin - slack) << ::testing::PrintToString(ink);
  EXPECT_LE(ink.right(), xMax + slack) << ::testing::PrintToString(ink);
  EXPECT_GE(ink.top(), yMin - 2) << ::testing::PrintToString(ink);
  EXPECT_LE(ink.bottom(), yMax + 2) << ::testing::PrintToString(ink);
  // The characters run along the box: the text from half a margin after its
  // start to half a margin before its end.
  const bool level = origin().angle == 0;
  const double along = level ? ink.width() : ink.height();
  EXPECT_NEAR(along, width - advances.margin, slack) << ::testing::PrintToString(ink);
  const double across = level ? ink.height() : ink.width();
  EXPECT_GT(across, 0.6 * height) << ::testing::PrintToString(ink);
  if (!level) return;

  // Level text: the superscript stands above the capital before it, the
  // subscript below the letter before it, and the symbol run, in its larger
  // font, ends the text. Each character's columns from the advances, less a
  // pixel or two at each end that a neighbour's glyph may reach into.
  double start = ink.left() - 1;
  std::vector<QRect> pieces;
  for (size_t i = 0; i < advances.pieces.size(); ++i) {
    const bool last = i + 1 == advances.pieces.size();
    const double end = last ? picture.width() : start + advances.pieces[i];
    pieces.push_back(inkOf(picture, static_cast<int>(std::ceil(start)) + 2, static_cast<int>(std::floor(end)) - 2));
    start = end;
  }
  const QRect &capital = pieces[0], &superscript = pieces[1], &letter = pieces[2], &subscript = pieces[3];
  const QRect& symbolRun = pieces[5];
  ASSERT_FALSE(capital.isEmpty() || superscript.isEmpty() || letter.isEmpty() || subscript.isEmpty() ||
               symbolRun.isEmpty());
  EXPECT_LT(superscript.top(), capital.top() - 0.1 * fonts.charHeight);
  EXPECT_LT(superscript.height(), 0.85 * capital.height());
  EXPECT_GT(subscript.bottom(), letter.bottom());
  EXPECT_LT(subscript.height(), 0.85 * letter.height());
  EXPECT_NEAR(symbolRun.bottom(), letter.bottom(), 2);
  EXPECT_GT(symbolRun.width(), 0.7 * advances.pieces[5]);
}

// The pixels of exactly the colour.
QRect pixelsOf(const QImage& picture, QRgb colour) {
  QRect found;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) == colour) found |= QRect(x, y, 1, 1);
    }
  }
  return found;
}

TEST_P(TextBackEnds, BoxedTextFillsAndFramesTheBoxOfItsOwnOriginAndPutsTheOriginBack) {
  const QRgb text = entryColor(kColour), boxFill = entryColor(kBoxColour), frame = entryColor(kFrameColour);
  ASSERT_TRUE(text != boxFill && boxFill != frame && frame != text && boxFill != qRgb(255, 255, 255));
  qel::SetColor(kColour);
  bromlet::SetLorgVal(surface.get(), 2);
  const QImage picture = drawn(true);
  const Fonts fonts = fontsOf(backEnd(), picture);
  const Advances advances = advancesOf(fonts, picture);
  const QRectF box = expectedBox(advances.total(), 1.2 * fonts.charHeight);
  const double slack = 2 + 0.04 * advances.total();

  // The frame round the filled box, the text on it.
  const QRect framed = pixelsOf(picture, frame), filled = pixelsOf(picture, boxFill);
  const QRect written = pixelsOf(picture, text);
  ASSERT_FALSE(framed.isEmpty() || filled.isEmpty() || written.isEmpty());
  // The box's length comes from rounded advances, its height from the font's.
  const bool level = origin().angle == 0;
  const double acrossRows = level ? slack : 2, acrossColumns = level ? 2 : slack;
  EXPECT_NEAR(framed.left(), box.left(), acrossRows) << ::testing::PrintToString(framed);
  EXPECT_NEAR(framed.right(), box.right(), acrossRows) << ::testing::PrintToString(framed);
  EXPECT_NEAR(framed.top(), box.top(), acrossColumns) << ::testing::PrintToString(framed);
  EXPECT_NEAR(framed.bottom(), box.bottom(), acrossColumns) << ::testing::PrintToString(framed);
  EXPECT_TRUE(framed.contains(filled)) << ::testing::PrintToString(filled);
  EXPECT_GT(filled.width() * filled.height(), 0.8 * framed.width() * framed.height());
  EXPECT_TRUE(filled.contains(written)) << ::testing::PrintToString(written);
  // The origin before the call is current again; the frame's colour stays.
  EXPECT_EQ(mCGS.lorg, 2);
  EXPECT_EQ(bromlet::dli.lorgX, -0.5);
  EXPECT_EQ(bromlet::dli.lorgY, 0.0);
  EXPECT_EQ(mCGS.colorIndex[0], kFrameColour);
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, TextBackEnds,
                         ::testing::Combine(::testing::Values(BackEnd::Raster, BackEnd::Canvas),
                                            ::testing::ValuesIn(kOrigins)),
                         [](const ::testing::TestParamInfo<std::tuple<BackEnd, Origin>>& info) {
                           const Origin& o = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param) == BackEnd::Raster ? "RasterSurface"
                                                                                         : "CanvasPainter") +
                                  "_lorg" + std::to_string(o.lorg) + "_angle" +
                                  std::to_string(static_cast<int>(o.angle));
                         });

}  // namespace
}  // namespace qel::test
