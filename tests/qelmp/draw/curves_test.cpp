#include "qelmp/draw/curves.h"
#include "qelmp/draw/postscript.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/symbols.h"
#include "tests/qelmp/draw/canvas_fixture.h"
#include "tests/support/line_pixels.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// User units are centimetres of the page: 40 pixels each.
class CurveTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    SetupUsrSys(0, 30, 30, 0, 0, 15, 15, 0);
    SetColor(4);
  }
  // Whether any pixel within one of the user point's pixel has the colour.
  // Lines are smoothed: their colour, or mostly their colour, near (u, v).
  bool inkNear(float u, float v, QRgb colour) const {
    return lineColourNear(image, QPoint(VX.pixel(u), VY.pixel(v)), colour);
  }
  TempDir dir;
  std::string path = dir.path() + "/curve.ps";
};

TEST_F(CurveTest, PostScriptLineLeavesOutMissingPointsThenSymbols) {
  const float x[] = {1, 2, 3, 4}, y[] = {5, bromlet::xmiss, 6, 7};
  {
    PostScriptStream ps(path);
    DrawCurve(nullptr, &ps, x, y, 4, bromlet::xmiss, 2, 5, 0);
    // No line for a negative width index or a single point, symbols still.
    DrawCurve(nullptr, &ps, x, y, 1, bromlet::xmiss, 1, 5, 3);
    DrawCurve(nullptr, &ps, x, y, 1, bromlet::xmiss, 0, 5, -1);
    ps.close();
  }
  EXPECT_EQ(readFile(path),
            "very_thin_line\nnp\n1 5 M\n3 6 L\n4 7 L\nstroke\n"
            "very_thin_line\n1 5 5 square\n3 6 5 square\n4 7 5 square\n"
            "very_thin_line\n1 5 5 dotr\n");
}

TEST_F(CurveTest, ScreenLineJoinsTheKeptPoints) {
  const float x[] = {2, 5, 8}, y[] = {2, 99, 2};
  {
    QPainter p(&image);
    DrawCurve(&p, nullptr, x, y, 3, 99, 0, 0, 2);
  }
  EXPECT_TRUE(inkNear(5, 2, entry(4)));
  EXPECT_FALSE(inkNear(3.5f, 5, entry(4)));
  // Width index -1: only the symbols.
  image.fill(Qt::white);
  {
    QPainter p(&image);
    DrawCurve(&p, nullptr, x, y, 3, 99, kSymbolPlus, 5, -1);
  }
  EXPECT_TRUE(inkNear(2, 2, entry(4)));
  EXPECT_FALSE(inkNear(3.5f, 2, entry(4)));
}

TEST_F(CurveTest, ArrowsAreCentredOnTheirPointAndBarbedAtTheTip) {
  struct Case {
    float length, angle;
    float tipX, tipY;
    float barbX, barbY;  // middle of one barb
    float tailX, tailY;
  };
  // Length 2 cm: the shaft reaches 1 cm either side; the barbs run back 0.8
  // and sideways 0.2 of the half length.
  const Case cases[] = {{2, 90, 10, 6, 9.9f, 5.6f, 10, 4},
                        {-2, 90, 10, 4, 10.1f, 4.4f, 10, 6},
                        {2, 0, 11, 5, 10.6f, 5.1f, 9, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length * 1000 + c.angle);
    image.fill(Qt::white);
    const float x[] = {10}, y[] = {5};
    {
      QPainter p(&image);
      DrawArrows(&p, 1, x, y, &c.length, &c.angle);
    }
    EXPECT_TRUE(inkNear(c.tipX, c.tipY, entry(4)));
    EXPECT_TRUE(inkNear(c.tailX, c.tailY, entry(4)));
    EXPECT_TRUE(inkNear(c.barbX, c.barbY, entry(4)));
    // Nothing beyond the tip.
    EXPECT_FALSE(inkNear(c.tipX + (c.tipX - 10) * 0.2f, c.tipY + (c.tipY - 5) * 0.2f, entry(4)));
  }
}

TEST_F(CurveTest, ShortArrowsAreLeftOut) {
  const float x[] = {10, 12}, y[] = {5, 5}, length[] = {0.05f, -0.05f}, angle[] = {0, 45};
  {
    QPainter p(&image);
    DrawArrows(&p, 2, x, y, length, angle);
  }
  EXPECT_EQ(countColour(entry(4)), 0);
}

TEST_F(CurveTest, PolygonTakesEveryPointAndHoldsFarPixels) {
  std::vector<float> x(2000), y(2000);
  for (int i = 0; i < 2000; ++i) {
    x[i] = static_cast<float>(i % 2);
    y[i] = static_cast<float>(i);
  }
  {
    PostScriptStream ps(path);
    DrawPoly(nullptr, &ps, x.data(), y.data(), 2000, 0, kPolyOutline);
    ps.close();
  }
  const std::string text = readFile(path);
  // Every step after the first point, beyond the 1500 of the point work buffer.
  EXPECT_EQ(std::count(text.begin(), text.end(), 'R'), 1999);

  // A corner 40000 pixels to the right: the outline runs along the clamped
  // column, off the image, and its edges still cross it.
  float px[] = {2, 1002, 2}, py[] = {2, 2, 10};
  QPainter p(&image);
  p.setPen(QPen(currentColor, 1));
  DrawPoly(&p, nullptr, px, py, 3, 0, kPolyOutline);
  p.end();
  // The edge from the far corner back to (2, 10) crosses the image with a
  // slope of about 8 cm over 819 cm: it stays near row 10 cm at the left.
  EXPECT_TRUE(inkNear(20, 2, entry(4)));
}

TEST_F(CurveTest, PostScriptPolygonSkipsZeroStepsAndFillsBeforeStroking) {
  float x[] = {1, 1, 3, 1}, y[] = {1, 1, 4, 1};
  {
    PostScriptStream ps(path);
    DrawPoly(nullptr, &ps, x, y, 4, 0, kPolyFillOutline);
    ps.close();
  }
  EXPECT_EQ(readFile(path), "\nnp\n1 1 M\n2 3 R\n-2 -3 R\nFill\nstroke\n");
}

TEST_F(CurveTest, DefaultFontSizeOfViewportAndPage) {
  struct Case {
    float pageWidth, pageHeight, width, height;
    double points;
  };
  // 14 * (0.75 * (w / W + h / H))^0.49, times sqrt(20.2 / H) on tall pages,
  // else sqrt(29 / W) on wide ones.
  const Case cases[] = {{29.0f, 20.2f, 29.0f, 20.2f, 17.07705},
                        {29.0f, 20.2f, 14.5f, 10.1f, 12.15929},
                        {30.0f, 15.0f, 30.0f, 15.0f, 16.79002},
                        {60.0f, 40.4f, 60.0f, 40.4f, 12.07530}};
  for (const Case& c : cases) {
    setCanvasExtent(kWidth, kHeight, c.pageWidth, c.pageHeight);
    EXPECT_NEAR(DfltFontSize(c.width, c.height), c.points, 1e-4) << c.pageWidth << " x " << c.pageHeight;
  }
}

TEST_F(CurveTest, FontFamilyFoundByPartOfItsNameInAnyCase) {
  const QStringList families = QFontDatabase::families();
  if (families.isEmpty()) GTEST_SKIP() << "no font family installed";
  char out[100] = "unchanged";
  FindFontFamily(out, sizeof out, "no such family at all");
  EXPECT_EQ(QString::fromLatin1(out), families.front());
  const QString wanted = families.back().left(4).toLower();
  FindFontFamily(out, sizeof out, wanted.toLatin1().constData());
  QString first;
  for (const QString& f : families) {
    if (f.contains(wanted, Qt::CaseInsensitive)) {
      first = f;
      break;
    }
  }
  EXPECT_EQ(QString::fromLatin1(out), first);
}

// The Windows faces the settings name are found under the families the
// machine's font matcher draws for them, as the text would be drawn.
TEST_F(CurveTest, WindowsFacesFoundUnderTheirStandIns) {
  for (const char* face : {"Arial", "arial", "Helvetica"}) {
    const QString matched = QFontInfo(QFont(face)).family();
    if (!QFontDatabase::families().contains(matched)) GTEST_SKIP() << "no family installed for " << face;
    char out[100] = "unchanged";
    FindFontFamily(out, sizeof out, face);
    EXPECT_EQ(QString::fromLatin1(out), matched) << face;
  }
}

}  // namespace
}  // namespace qel::test
