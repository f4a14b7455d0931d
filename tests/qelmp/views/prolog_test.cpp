// The procedures of the PostScript prolog that the window writers and the
// document call, run by Ghostscript: each draws without error, and the
// symbol-font escape draws the Greek letter of the Symbol font.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

// The prolog, a page of a user system 0..10 x 0..10 on 10 x 10 cm at
// (2, 2) cm, the body, rendered at 72 dpi; null when Ghostscript fails.
QImage renderBody(const test::TempDir& dir, const std::string& name, const std::string& body) {
  const std::string ps = dir.file(name + ".ps");
  test::writeFile(ps, "%!PS-Adobe-3.0\n" + test::readFile(test::sourceDir() + "/data/bin_lx/PSGraph.ps") +
                          "\nBeginPlot\n/scalefak 1 def\n0 10 10 2 0 10 10 2 UsrSys\n" + body +
                          "\nshowpage\nEndPlot\n");
  return test::renderPostScript(ps, 72);
}

int inkPixels(const QImage& page) {
  int n = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) n += qGray(page.pixel(x, y)) < 128;
  return n;
}

TEST(Prolog, ProceduresOfWindowsAndDocumentsRun) {
  if (!test::ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  test::TempDir dir;
  const struct {
    const char* name;
    const char* body;
  } cases[] = {
      {"frame", "very_thin_line usrsys /fill? false def /stroke? false def\n10 SetMyFont\n/grid? true def\n"
                "dousrframe\n10 SetMyFont\n/xtitle [()] def /title [()] def\n0 1 2 xaxlabl\n"
                "/ytitle [()] def 0 1 2 yaxlabl\n"},
      {"reversed", "0 10 10 2 10 0 10 2 UsrSys /grid? false def 10 0 -1 -2 yaxlabl 10 0 -1 -5 xaxlabl\n"},
      {"stamp", "/fill? false def /stroke? false def /lorg 5 def\n8 dfltFont getfont\n/labl [(Quelmar)] def\n"
                "xmax 2 rxd-h smul add ymin 3 ryd-h smul sub vertlabl\n/lorg 0 def 12 SetMyFont very_thin_line\n"},
      {"arrows", "/A { C arrow } bind def /a { arrow } bind def\n2 45 5 5 a\n-1 90 3 3 a\n"},
      {"marks", "/d { 0.8 dotr } bind def 1 1 d 5 5 medstar (text) 2 8 showString\n"},
      {"document", "gsave\n0.6 magnify /fill? false def /stroke? false def /frame? false def\ndefault_usrsys "
                   "/lorg TA_RU def 7 dfltFont getfont 0 setgray very_thin_line\n(alice) 28 1.83 showstring\n"
                   "11.6 dfltFont getfont 0 0 0 setTextFrameColor 0 0 0 setTextFillColor\n"
                   "/fill? true def /stroke? true def 1 setgray\n(qel) 3.5 1.75 showstring\n"
                   "/fill? false def /stroke? false def 0 setgray\n7 dfltFont getfont /lorg TA_LU def\n"
                   "(/data/a24) 3.5 1.83 showstring\n/lorg TA_LC def (x) 3 3 showstring\n"
                   "1.666667 magnify 12 SetMyFont /lorg 0 def 0 setgray\n/fill? false def /stroke? false def\n"
                   "0 0 0 setTextFrameColor 1 1 1 setTextFillColor\ngrestore\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage page = renderBody(dir, c.name, c.body);
    ASSERT_FALSE(page.isNull()) << "Ghostscript refused the page";
    EXPECT_GT(inkPixels(page), 20);
  }
}

// A depth axis of 0..6000 on 4 cm labelled every 1000 in 10-point labels
// (0.4 cm high): "1000" side by side every 0.67 cm would touch, so the page
// labels every 2000 and leaves the thousands between unlabelled.
TEST(Prolog, AxisLabelsThatWouldTouchInThePagesFontAreThinned) {
  if (!test::ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  test::TempDir dir;
  const QImage page = renderBody(dir, "crowded",
                                 "0 1 4 2 0 6000 4 5 UsrSys /grid? false def\n"
                                 "10 SetMyFont /ytitle [()] def 0 500 1000 yaxlabl\n");
  ASSERT_FALSE(page.isNull()) << "Ghostscript refused the page";
  constexpr double kPixelsPerCm = 72 / 2.54;
  // The turned labels stand between 0.25 and 0.5 cm left of the axis at 2
  // cm, beyond its ticks.
  const int left = static_cast<int>(1.5 * kPixelsPerCm), right = static_cast<int>(1.75 * kPixelsPerCm);
  const auto labelled = [&](int value) {
    const int row = page.height() - static_cast<int>((5 + value / 6000.0 * 4) * kPixelsPerCm);
    int ink = 0;
    for (int y = row - 2; y <= row + 2; ++y)
      for (int x = left; x <= right; ++x) ink += qGray(page.pixel(x, y)) < 128;
    return ink > 0;
  };
  for (const int value : {2000, 4000}) EXPECT_TRUE(labelled(value)) << value;
  for (const int value : {1000, 3000, 5000}) EXPECT_FALSE(labelled(value)) << value;
}

// Map labels that would touch in the page's 10-point font (0.4 cm high,
// "100\312E" about 1.1 cm wide): the rectangular frame's longitude labels
// every 1 cm side by side and its latitude labels every 0.25 cm one above
// the other, and a projected map's row of labels every 1 cm. The page shows
// every second, third and second of them and nothing between.
TEST(Prolog, MapLabelsThatWouldTouchInThePagesFontAreThinned) {
  if (!test::ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  struct Point {
    double x, y;  // user units (cm from the system's corner at 2, 2 cm)
  };
  // line(text, value) for count labels, the i-th reading 100 + i degrees
  // of the hemisphere at value i * step.
  using Line = std::function<std::string(const std::string& text, const std::string& value)>;
  const auto lines = [](int count, double step, const char* hemisphere, const Line& line) {
    std::string body;
    for (int i = 0; i < count; ++i)
      body += line(platform::cformat("(%d\\312%s)", 100 + i, hemisphere), platform::cformat("%g", i * step));
    return body;
  };
  const auto array = [](const std::string& text, const std::string&) { return text + " "; };
  const struct {
    const char* name;
    std::string body;
    std::vector<Point> labelled, bare;
    double halfWidth, halfHeight;  // of the box looked into, cm
  } cases[] = {
      {"longitudes",
       "10 SetMyFont [" + lines(11, 1, "E", array) + "] 0 1 false MapLabelSpacing\n" +
           lines(11, 1, "E", [](const std::string& t, const std::string& v) { return t + " " + v + " xmaplabl\n"; }),
       {{2, -0.4}, {4, -0.4}, {6, -0.4}},
       {{1, -0.4}, {3, -0.4}, {5, -0.4}},
       0.12,
       0.1},
      {"latitudes",
       "10 SetMyFont [" + lines(41, 0.25, "N", array) + "] 0 0.25 true MapLabelSpacing\n" +
           lines(41, 0.25, "N", [](const std::string& t, const std::string& v) { return t + " " + v + " ymaplabl\n"; }),
       {{-0.5, 1.5}, {-0.5, 2.25}, {-0.5, 3}},
       {{-0.5, 1.75}, {-0.5, 2}, {-0.5, 2.5}},
       0.1,
       0.04},
      {"projected row",
       "10 SetMyFont [" +
           lines(11, 1, "E", [](const std::string& t, const std::string& v) { return t + " 0 " + v + " 5 0\n"; }) +
           "] MapLabelStride /lorg 0 def\n" +
           lines(11, 1, "E",
                 [](const std::string& t, const std::string& v) {
                   return "/labl [" + t + "] def 0 " + v + " 5 maprotlabl\n";
                 }),
       {{2, 5}, {4, 5}, {6, 5}},
       {{1, 5}, {3, 5}, {5, 5}},
       0.12,
       0.1},
  };
  test::TempDir dir;
  constexpr double kPixelsPerCm = 72 / 2.54;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage page = renderBody(dir, "map", c.body);
    ASSERT_FALSE(page.isNull()) << "Ghostscript refused the page";
    const auto ink = [&](Point p) {
      const int x0 = static_cast<int>((2 + p.x - c.halfWidth) * kPixelsPerCm);
      const int x1 = static_cast<int>((2 + p.x + c.halfWidth) * kPixelsPerCm);
      const int y0 = page.height() - static_cast<int>((2 + p.y + c.halfHeight) * kPixelsPerCm);
      const int y1 = page.height() - static_cast<int>((2 + p.y - c.halfHeight) * kPixelsPerCm);
      int n = 0;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += qGray(page.pixel(x, y)) < 128;
      return n;
    };
    for (const Point p : c.labelled) EXPECT_GT(ink(p), 0) << p.x << ", " << p.y;
    for (const Point p : c.bare) EXPECT_EQ(ink(p), 0) << p.x << ", " << p.y;
  }
}

// "~$s" shows what the Symbol font shows for s (a sigma), not the text
// font's Latin letter.
TEST(Prolog, SymbolFontEscapeShowsTheSymbolFontsLetter) {
  if (!test::ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  test::TempDir dir;
  const QImage escaped = renderBody(dir, "escaped", "/lorg 6 def 60 SetMyFont (~$s) 5 5 showstring\n");
  const QImage latin = renderBody(dir, "latin", "/lorg 6 def 60 SetMyFont (s) 5 5 showstring\n");
  // The symbol font is drawn 1.15 times the text size.
  const QImage symbol = renderBody(dir, "symbol", "/lorg 6 def 69 SetMyFont /TextFont /Symbol def (s) 5 5 showstring\n");
  ASSERT_FALSE(escaped.isNull());
  ASSERT_FALSE(latin.isNull());
  ASSERT_FALSE(symbol.isNull());
  EXPECT_NE(inkPixels(escaped), inkPixels(latin));
  EXPECT_NEAR(inkPixels(escaped), inkPixels(symbol), inkPixels(symbol) / 4);
}

}  // namespace
}  // namespace qel
