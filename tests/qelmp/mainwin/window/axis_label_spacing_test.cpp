// Axis and map labels of the SECTION and STATION layouts of the public P16C
// section as the user gets them: on the screen, in pictures of 75, 150 and
// 300 dots per inch and on the EPS page (rendered by Ghostscript cut to its
// box and on A4), all written by a command file run from the File menu, on
// the test screen's page and on the wide page of a 1600 x 1000 screen. On
// every one no two labels of an axis touch, and the map's latitude labels
// keep off its frame, also in a font enlarged in General Settings.
//
// The labelled ticks are found on the picture itself: the grid lines cross
// the viewport at them (and the frame's edges stand for labels at the
// axis's ends). Labels stand centred on their ticks: two neighbouring
// labels keep apart when the ink of the labels' strip between their ticks
// leaves a gap wider than the spacing of a label's own characters.
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/postscript/postscript_settings.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/page_ink.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"
#include "tests/qelmp/mainwin/window/screen_on_page.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

constexpr int kPageDpi = 150;
constexpr double kA4Height = 842.0;  // points

// Grid lines and frames: black, also where a line is drawn over land or data.
bool isLine(QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; }

// The positions (rows, or columns when rows is false) at which a line
// crosses the viewport from side to side, lines less than `close` apart
// taken as one (a grid line beside the frame), each as its middle; the
// frame's two edges among them.
std::vector<int> crossingLines(const QImage& image, const QRect& viewport, bool rows, int close) {
  const int from = rows ? viewport.top() - 1 : viewport.left() - 1;
  const int to = rows ? viewport.bottom() + 1 : viewport.right() + 1;
  const int across0 = rows ? viewport.left() : viewport.top(), across1 = rows ? viewport.right() : viewport.bottom();
  const int margin = std::max(2, (across1 - across0) / 20);
  std::vector<InkRun> runs;
  for (int k = from; k <= to; ++k) {
    int dark = 0, looked = 0;
    for (int j = across0 + margin; j <= across1 - margin; ++j) {
      const QPoint p = rows ? QPoint(j, k) : QPoint(k, j);
      if (!image.rect().contains(p)) continue;
      ++looked;
      dark += isLine(image.pixel(p)) ? 1 : 0;
    }
    if (looked == 0 || dark < looked * 9 / 10) continue;
    if (!runs.empty() && k - runs.back().last <= close)
      runs.back().last = k;
    else
      runs.push_back({k, k});
  }
  std::vector<int> lines;
  for (const InkRun& r : runs) lines.push_back((r.first + r.last) / 2);
  return lines;
}

// The left or the bottom side of a viewport on a picture, line by line
// outward from the viewport's edge (columns leftwards, rows downwards);
// positions along the axis run over the viewport's extent.
class Side {
 public:
  Side(const QImage& image, const QRect& viewport, bool bottom, double pixelsPerCm)
      : image_(image), viewport_(viewport), bottom_(bottom), pixelsPerCm_(pixelsPerCm) {}

  bool ink(int k, int along) const {
    const QPoint p = bottom_ ? QPoint(along, viewport_.bottom() + k) : QPoint(viewport_.left() - k, along);
    return image_.rect().contains(p) && isInk(image_.pixel(p));
  }
  int alongFirst() const { return bottom_ ? viewport_.left() : viewport_.top(); }
  int alongLast() const { return bottom_ ? viewport_.right() : viewport_.bottom(); }
  // Whether the lines hold ink at an along-axis position.
  bool inked(const InkRun& lines, int along) const {
    for (int k = lines.first; k <= lines.last; ++k)
      if (ink(k, along)) return true;
    return false;
  }
  // The outermost line within a fifth of a centimetre of the edge that ink
  // fills from end to end: the frame, or the outline of a map's bars.
  std::optional<int> frameEnd() const {
    std::optional<int> end;
    const int margin = std::max(2, (alongLast() - alongFirst()) / 20);
    for (int k = -3; k <= static_cast<int>(0.2 * pixelsPerCm_) + 1; ++k) {
      int filled = 0, looked = 0;
      for (int a = alongFirst() + margin; a <= alongLast() - margin; ++a, ++looked) filled += ink(k, a) ? 1 : 0;
      if (looked > 0 && filled >= looked * 9 / 10) end = k;
    }
    return end;
  }
  // The runs of inked lines from line `from` to two and a half centimetres
  // out, where labels and their titles end.
  std::vector<InkRun> runsFrom(int from) const {
    std::vector<InkRun> runs;
    for (int k = from; k <= static_cast<int>(2.5 * pixelsPerCm_); ++k) {
      bool any = false;
      for (int a = alongFirst(); a <= alongLast() && !any; ++a) any = ink(k, a);
      if (!any) continue;
      if (!runs.empty() && runs.back().last == k - 1)
        runs.back().last = k;
      else
        runs.push_back({k, k});
    }
    return runs;
  }
  // Whether the lines hold nothing but ticks: no stretch of ink along the
  // axis wider than a tick.
  bool ticksOnly(const InkRun& lines) const {
    const int widest = std::max(3, static_cast<int>(0.06 * pixelsPerCm_));
    int stretch = 0;
    for (int a = alongFirst(); a <= alongLast(); ++a) {
      stretch = inked(lines, a) ? stretch + 1 : 0;
      if (stretch > widest) return false;
    }
    return true;
  }
  // The stretches of ink along the axis in the lines, stretches with gaps
  // of `join` positions at most between them taken as one.
  std::vector<InkRun> stretches(const InkRun& lines, int join) const {
    std::vector<InkRun> found;
    for (int a = alongFirst(); a <= alongLast(); ++a) {
      if (!inked(lines, a)) continue;
      if (!found.empty() && a - found.back().last - 1 <= join)
        found.back().last = a;
      else
        found.push_back({a, a});
    }
    return found;
  }
  // How high the labels' characters stand: the lines' thickness for labels
  // that run along the axis, the commonest stretch of ink along it for
  // labels that run across it, whichever is smaller.
  int characterHeight(const InkRun& lines) const {
    std::vector<int> lengths;
    for (const InkRun& r : stretches(lines, 0)) lengths.push_back(r.last - r.first + 1);
    const int thickness = lines.last - lines.first + 1;
    if (lengths.empty()) return thickness;
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    return std::min(thickness, lengths[lengths.size() / 2]);
  }

 private:
  const QImage& image_;
  QRect viewport_;
  bool bottom_;
  double pixelsPerCm_;
};

// Where the labelled ticks of the left or the bottom axis lie along it:
// where grid lines (and the frame's edges) cross the viewport, lines less
// than a millimetre apart taken as one.
std::vector<int> labelledTicks(const QImage& image, const QRect& viewport, bool bottom, double pixelsPerCm) {
  return crossingLines(image, viewport, !bottom, static_cast<int>(0.1 * pixelsPerCm) + 1);
}

// No two labels of one side of a viewport touch; with labelsOffFrame, none
// touches the frame either.
void expectLabelsApart(const QImage& image, const QRect& viewport, bool bottom, double pixelsPerCm,
                       bool labelsOffFrame) {
  SCOPED_TRACE(bottom ? "bottom axis" : "left axis");
  const Side side(image, viewport, bottom, pixelsPerCm);
  const std::optional<int> frame = side.frameEnd();
  ASSERT_TRUE(frame) << "no frame where the layout has it";
  const std::vector<InkRun> runs = side.runsFrom(*frame + 1);
  const auto labels = std::find_if(runs.begin(), runs.end(), [&](const InkRun& r) { return !side.ticksOnly(r); });
  ASSERT_NE(labels, runs.end()) << "no labels";
  if (labelsOffFrame) {
    EXPECT_GT(labels->first, *frame + 1) << "the labels touch the frame";
  }
  const std::vector<int> ticks = labelledTicks(image, viewport, bottom, pixelsPerCm);
  ASSERT_GE(ticks.size(), 3u) << "no grid line";
  // Apart: a gap wider than a quarter of the characters' height, wider than
  // the spacing of a label's own characters, which joins them into one
  // stretch. Each labelled tick's label is the stretch of ink over it (a
  // frame edge may have none).
  const std::vector<InkRun> inks = side.stretches(*labels, side.characterHeight(*labels) / 4);
  const auto labelAt = [&](int tick) {
    return std::find_if(inks.begin(), inks.end(),
                        [tick](const InkRun& r) { return r.first <= tick && tick <= r.last; });
  };
  for (size_t k = 1; k < ticks.size(); ++k) {
    const auto label = labelAt(ticks[k]);
    EXPECT_TRUE(label == inks.end() || label != labelAt(ticks[k - 1]))
        << "the labels at " << ticks[k - 1] << " and " << ticks[k] << " touch";
  }
}

// A picture of the canvas and where the canvas's pixels lie on it.
struct Output {
  std::string name;
  QImage image;
  std::function<QPoint(QPoint)> at;
  double pixelsPerCm = 0;
};

struct LayoutCase {
  const char* name;
  int viewMode;
  bool globalMap;
  float typedFontFactor;  // General Settings' scale factor; 0 leaves it
  float pageWidth;        // cm of a canvas page 20.2 cm high; 0: the test screen's page
};

class AxisLabelSpacingTest : public UserWindowTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    UserWindowTest::SetUp();
    if (IsSkipped()) return;
    resetPostScriptSettings();
    const LayoutCase& c = GetParam();
    openP16C("labels");
    // General Settings lay the canvas out for the screen anew; the layout
    // chosen next draws on the page.
    if (c.typedFontFactor > 0.0f) typeFontFactor(c.typedFontFactor);
    if (c.pageWidth > 0.0f) usePage(c.pageWidth);
    window->display().canvasScrollable = 0;
    if (c.viewMode == kViewSection) {
      // SECTION 6 Win: the SECTION mode's own windows, along the loaded section.
      sectionDomain();
      ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), backgroundPoint(*window), {cmd::SectionMode}));
      loadSection();
      ASSERT_EQ(viewModel().windowCounts[kViewSection], 6);
    } else {
      ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Conf, {subMenuStep(MenuKey::Template), cmd::TemplateStation6}));
    }
    ASSERT_EQ(window->session().runStatus.viewMode(), c.viewMode);
    if (c.globalMap) {
      ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 0), {cmd::GlobalMap}));
    }
  }

  // A canvas page as wide as a wide screen gives (1600 x 1000 pixels: 37.9
  // cm), at 42 pixels per cm: the window sized for a view of that page.
  void usePage(float width) {
    constexpr float kPixelsPerCm = 42.0f;
    resizeViewSettled(*window, QSize(static_cast<int>(std::ceil(kPixelsPerCm * width)),
                                     static_cast<int>(std::ceil(kPixelsPerCm * 20.2f))));
    ASSERT_EQ(VX.pixPerPage, kPixelsPerCm);
    ASSERT_NEAR(window->canvasLayout().pageWidth, width, 0.05f);
  }

  void typeFontFactor(float factor) {
    prompter.onDialog([factor](QDialog& d) {
      auto& dialog = dynamic_cast<generalsettingsDlg&>(d);
      dialog.LineEdit1->setText(QString::number(factor, 'f', 2));
      dialog.buttonOk->click();
      return dialog.result();
    });
    ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Conf, {cmd::GeneralSettings}));
  }

  // A command file run from the File menu.
  void runCommands(const std::string& lines) {
    const std::string file = root.file("labels.cmd");
    writeFile(file, lines);
    prompter.chooseFileResult(file);
    ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::File, {cmd::ExecuteBatchFile}));
  }

  // The screen, the layout's pictures and its EPS page rendered both ways.
  std::vector<Output> outputs() {
    std::vector<Output> out;
    out.push_back({"screen", grabCanvas(), [](QPoint p) { return p; }, VX.pixPerPage});
    const int dpis[] = {75, 150, 300};
    const auto picture = [&](int dpi) { return root.file("layout" + std::to_string(dpi) + ".png"); };
    std::string lines;
    for (int dpi : dpis) lines += "export_graphics " + picture(dpi) + ",-1," + std::to_string(dpi) + "\n";
    const std::string eps = root.file("layout.eps");
    lines += "export_graphics " + eps + ",-1,0\n";
    runCommands(lines);

    const int margin = static_cast<int>(VX.pixPerPage * 0.35f);
    const QRect area = window->views().layoutGeometry().windowRect(-1).adjusted(-margin, -margin, margin, margin) &
                       QRect(0, 0, VX.pixExtent, VY.pixExtent);
    for (int dpi : dpis) {
      const double scale = dpi / (VX.pixPerPage * 2.54);
      const auto at = [scale, area](QPoint p) {
        return QPoint(static_cast<int>(p.x() * scale) - static_cast<int>(area.left() * scale),
                      static_cast<int>(p.y() * scale) - static_cast<int>(area.top() * scale));
      };
      out.push_back(
          {std::to_string(dpi) + " dpi picture", QImage(QString::fromStdString(picture(dpi))), at, dpi / 2.54});
    }

    const BoundingBox box = boundingBoxOf(readFile(eps));
    const RenderedPage where{postScriptSettings().page, false, box, kPageDpi};
    const double pageCm = kPageDpi / 2.54 * postScriptSettings().page.scale;
    out.push_back({"EPS page cut to its box", renderEncapsulated(eps, kPageDpi),
                   [where](QPoint p) { return where.of(p); }, pageCm});
    const QPoint corner(static_cast<int>(std::lround(box.left * kPageDpi / 72.0)),
                        static_cast<int>(std::lround((kA4Height - box.top) * kPageDpi / 72.0)));
    out.push_back({"EPS page on A4", renderPostScript(eps, kPageDpi),
                   [where, corner](QPoint p) { return where.of(p) + corner; }, pageCm});
    return out;
  }

  // The viewports of the map and of every window of the view mode.
  std::vector<std::pair<int, QRect>> viewports() const {
    const auto rect = [](const int box[4]) { return QRect(QPoint(box[0], box[1]), QPoint(box[2], box[3])); };
    std::vector<std::pair<int, QRect>> all{{0, rect(viewModel().map.pixelBox)}};
    for (int n = 1; n <= viewModel().windowCounts[window->session().runStatus.viewMode()]; ++n) {
      const WindowSettings& w = viewModel().window(window->session().runStatus.viewMode(), n);
      EXPECT_EQ(w.gridOn, 1) << "window " << n << " has no grid lines to find its labelled ticks by";
      all.emplace_back(n, rect(w.pixelBox));
    }
    return all;
  }
};

TEST_P(AxisLabelSpacingTest, NoTwoLabelsTouchOnTheScreenInPicturesAndOnThePage) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  const std::vector<std::pair<int, QRect>> windows = viewports();
  for (const Output& o : outputs()) {
    SCOPED_TRACE(o.name);
    ASSERT_FALSE(o.image.isNull()) << "nothing written";
    for (const auto& [n, box] : windows) {
      SCOPED_TRACE(n == 0 ? std::string("the map") : "window " + std::to_string(n));
      const QRect viewport(o.at(box.topLeft()), o.at(box.bottomRight()));
      // The map's latitude labels stand beside its bars.
      expectLabelsApart(o.image, viewport, false, o.pixelsPerCm, n == 0);
      expectLabelsApart(o.image, viewport, true, o.pixelsPerCm, false);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AxisLabelSpacingTest,
                         ::testing::Values(LayoutCase{"Section6Win", kViewSection, true, 0.0f, 0.0f},
                                           LayoutCase{"Station6Win", kViewStation, false, 0.0f, 0.0f},
                                           LayoutCase{"Section6WinWidePage", kViewSection, true, 0.0f, 37.9f},
                                           LayoutCase{"Station6WinWidePage", kViewStation, false, 0.0f, 37.9f},
                                           LayoutCase{"Section6WinLargerFont", kViewSection, true, 1.1f, 0.0f},
                                           LayoutCase{"Section6WinWidePageLargerFont", kViewSection, true, 1.1f,
                                                      37.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qel::test
