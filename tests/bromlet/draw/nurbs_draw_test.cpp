// B-spline curves drawn by the library: the pixels of the curve's points on
// the raster surface and its path in PostScript.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRgb>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "bromlet/nurbs.h"
#include "bromlet/postscript.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::DrawingTest;
using qel::test::near;
using qel::test::PostScriptRendering;

namespace {

// The quadratic Bezier curve of three control points at parameter t: the
// curve of degree 2 on three points has no interior knots.
QPointF bezier(const float* x, const float* y, double t) {
  const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
  return QPointF(a * x[0] + b * x[1] + c * x[2], a * y[0] + b * y[1] + c * y[2]);
}

constexpr QRgb kInkBlue = qRgb(0, 0, 255);
constexpr QRgb kInkGreen = qRgb(0, 255, 0);

// The moves of a "np M R ... " path: its start and each relative step.
struct WrittenPath {
  QPointF start;
  std::vector<QPointF> steps;
};
WrittenPath parsePath(const std::string& text) {
  WrittenPath path;
  const size_t m = text.find("\nnp\n");
  if (m == std::string::npos) return path;
  double x = 0, y = 0;
  std::sscanf(text.c_str() + m + 4, "%lf %lf M", &x, &y);
  path.start = QPointF(x, y);
  for (size_t at = text.find(" R\n"); at != std::string::npos; at = text.find(" R\n", at + 1)) {
    const size_t line = text.rfind('\n', at) + 1;
    std::sscanf(text.c_str() + line, "%lf %lf", &x, &y);
    path.steps.emplace_back(x, y);
  }
  return path;
}

}  // namespace

// A window of 0..10 x 0..10 user units on 20 x 16 page units at (2, 2).
class LibraryCurves : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    UsrSys(hdcMem, 0, 10, 20, 2, 0, 10, 16, 2);
  }
  // Whether a pixel within one of the user point has the colour.
  bool inkedNear(const QPointF& p, QRgb colour) {
    const int px = VX.pixel(static_cast<float>(p.x())), py = VY.pixel(static_cast<float>(p.y()));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image().pixel(px + dx, py + dy) == colour) return true;
    return false;
  }
  std::string written() const { return qel::test::readFile(path); }
  qel::test::TempDir dir;
  std::string path = dir.file("curve.ps");
  const float x[3] = {1, 5, 9}, y[3] = {1, 9, 1};
};

TEST_F(LibraryCurves, TheCurvePassesThroughItsPointsWithTheDevicesPen) {
  const Pen pen = SelectMyPen(hdcMem, kPenSolid, 1, rgbColor(0, 0, 255));
  NURBSCurveDraw(hdcMem, nullptr, x, y, 3, 2, 1);
  ResetMyPen(hdcMem, pen);
  for (int k = 0; k <= 20; ++k) EXPECT_TRUE(inkedNear(bezier(x, y, k / 20.0), kInkBlue)) << k;
  // A polyline only: nothing under the curve or on its chord.
  EXPECT_FALSE(inkedNear(QPointF(5, 3), kInkBlue));
  EXPECT_FALSE(inkedNear(QPointF(5, 1), kInkBlue));
  EXPECT_FALSE(inkedNear(QPointF(5, 6), kInkBlue));
}

TEST_F(LibraryCurves, ModeTwoFillsTheCurveClosedByItsChord) {
  const Pen pen = SelectMyPen(hdcMem, kPenSolid, 1, rgbColor(0, 0, 255));
  const Brush brush = SelectMyBrush(hdcMem, rgbColor(0, 255, 0));
  NURBSCurveDraw(hdcMem, nullptr, x, y, 3, 2, 3);
  ResetMyBrush(hdcMem, brush);
  ResetMyPen(hdcMem, pen);
  // The curve reaches y = 5 at x = 5.
  EXPECT_TRUE(inkedNear(QPointF(5, 3), kInkGreen));
  EXPECT_TRUE(inkedNear(QPointF(5, 4.5), kInkGreen));
  EXPECT_FALSE(inkedNear(QPointF(5, 5.8), kInkGreen));
  EXPECT_TRUE(inkedNear(bezier(x, y, 0.3), kInkBlue));
}

TEST_F(LibraryCurves, TenPointsPerControlPointAtMost1500) {
  struct Case {
    int m, p, points;
  };
  for (const Case c : {Case{3, 2, 30}, Case{6, 3, 60}, Case{149, 3, 1490}, Case{200, 3, 1500}}) {
    SCOPED_TRACE(c.m);
    // Control points along the diagonal: the whole curve lies on it.
    std::vector<float> cx(static_cast<size_t>(c.m)), cy(static_cast<size_t>(c.m));
    for (int i = 0; i < c.m; ++i) cx[i] = cy[i] = 1 + 8.0f * i / (c.m - 1);
    {
      PostScriptFile ps(path);
      NURBSCurveDraw(nullptr, &ps, cx.data(), cy.data(), c.m, c.p, 1);
      ps.close();
    }
    const std::string text = written();
    EXPECT_TRUE(text.ends_with("stroke\n")) << text.substr(0, 80);
    const WrittenPath drawn = parsePath(text);
    EXPECT_DOUBLE_EQ(drawn.start.x(), 1.0);
    EXPECT_DOUBLE_EQ(drawn.start.y(), 1.0);
    EXPECT_EQ(static_cast<int>(drawn.steps.size()), c.points - 1);
    QPointF end = drawn.start;
    for (const QPointF& s : drawn.steps) {
      EXPECT_NEAR(s.x(), s.y(), 1e-4);
      end += s;
    }
    EXPECT_NEAR(end.x(), 9.0, 1e-3);
    EXPECT_NEAR(end.y(), 9.0, 1e-3);
  }
}

TEST_F(LibraryCurves, NothingForACurveWithTooFewPointsOrWithoutTheLibrary) {
  {
    PostScriptFile ps(path);
    NURBSCurveDraw(hdcMem, &ps, x, y, 2, 2, 3);
    ps.close();
  }
  EXPECT_EQ(written(), "");
  freeBromlet();
  NURBSCurveDraw(hdcMem, nullptr, x, y, 3, 2, 1);
  EXPECT_EQ(inkCount(), 0);
}

TEST_F(PostScriptRendering, LibraryCurveRendersThroughItsPoints) {
  const float x[3] = {1, 5, 9}, y[3] = {0.5f, 4.5f, 0.5f};
  auto ps = open();
  ASSERT_NE(ps, nullptr);
  PSSetColor(ps.get(), 1);
  ps->lineWidth("extra_thick_line");
  NURBSCurveDraw(nullptr, ps.get(), x, y, 3, 2, 1);
  const QImage page = finish(std::move(ps));
  if (page.isNull()) GTEST_SKIP() << "Ghostscript (gs) is not available";
  for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    const QPointF p = bezier(x, y, t);
    EXPECT_TRUE(near(page.pixel(pagePixel(page, p.x(), p.y())), kInkBlue)) << t;
  }
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 5, 1.5)), qRgb(255, 255, 255)));
}
