#include "qelmp/draw/contours.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>

#include "bromlet/colormap.h"
#include "bromlet/constants.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/geometry.h"
#include "bromlet/lifecycle.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"

namespace qel {

namespace {

using platform::cformat;

// PostScript names of the line styles 0..4.
constexpr const char* kStyleNames[5] = {"solid_line", "dashed_line", "dotted_line", "dashed_line", "dotted_line"};

const char* widthName(int index) { return bromlet::szPSlWidth[std::clamp(index, 0, 5)]; }
const char* styleName(int index) { return kStyleNames[std::clamp(index, 0, 4)]; }

// The label places' pseudo-random sequence: numbers 0..32767 from a linear
// congruential generator, the same on every platform.
uint32_t randomState = 1;
void seedLabelPlaces(uint32_t seed) { randomState = seed; }
int nextLabelPlace() {
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 0x7FFFu);
}

}  // namespace

void CToutpth(QPainter* p, PostScriptStream* ps, std::vector<ContourLabel>* labels, float value, int, int, int,
              int labelsPerPath, int labelColour, int labelSize, int labelFill) {
  const int n = bromlet::nVp;
  if (n < 2) return;
  const float* u = bromlet::Vfp;
  const int32_t* pix = bromlet::Vip;
  if (p) {
    QPolygon line(n);
    for (int i = 0; i < n; ++i) line.setPoint(i, pix[2 * i], pix[2 * i + 1]);
    p->drawPolyline(line);
  }
  if (ps) {
    std::string path = cformat("\n\n%%%%labl: (%g)\nnp\n%g %g M\n", value, u[0], u[1]);
    for (int i = 1; i < n; ++i) path += cformat("%g %g L\n", u[2 * i], u[2 * i + 1]);
    ps->write(path + "stroke\n\n");
  }
  if (n <= 20 || labelsPerPath <= 0 || !labels) return;
  const int count = (n / 250 + 1) * labelsPerPath;
  const int segment = n / count;
  const double chord = labelSize * VY.pixPerPage * 0.03;
  const auto distance = [&](int a, int b) {
    return std::hypot(static_cast<double>(pix[2 * b] - pix[2 * a]), static_cast<double>(pix[2 * b + 1] - pix[2 * a + 1]));
  };
  for (int j = 0; j < count; ++j) {
    const double r = nextLabelPlace() / 32767.0;
    const int t = std::clamp(static_cast<int>(std::trunc((j + r) * segment)), 0, n - 2);
    int low = t, high = t + 1;
    for (int widened = 0; widened < 10 && distance(low, high) < chord; ++widened) {
      low = std::max(0, low - 1);
      high = std::min(n - 1, high + 1);
    }
    if (static_cast<int>(labels->size()) >= bromlet::kContourLabelCapacity) continue;
    const int middle = (low + high) / 2;
    double a = bromlet::angle(u[2 * low], u[2 * low + 1], u[2 * high], u[2 * high + 1], 1.0f / VX.userPerPage,
                              1.0f / VY.userPerPage);
    if (a > 90.0 && a < 270.0) a += 180.0;
    if (a > 360.0) a -= 360.0;
    labels->push_back(ContourLabel{value, u[2 * middle], u[2 * middle + 1], static_cast<float>(a), labelColour,
                                   labelSize, labelFill});
  }
}

void CToutlbl(QPainter* p, PostScriptStream* ps, const std::vector<ContourLabel>& labels) {
  if (p) {
    SetLorgVal(p, 0);
    QRegion free(QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1 - 1, VY.pix0 - 1)));
    for (const ContourLabel& label : labels) {
      SetColor(label.colour);
      SetDoFill(p, label.fill);
      const std::string text = cformat("%g", label.value);
      DrawString(p, nullptr, text.c_str(), label.x, label.y, label.angle, static_cast<float>(label.size));
      // The box 1.25 text widths wide and half a line pitch high, centred on
      // the label and turned with it (pixel rows grow downwards).
      const double w = 0.625 * bromlet::dli.width, h = 0.25 * bromlet::dli.lineHeight;
      const double a = label.angle * std::numbers::pi / 180.0;
      const double c = std::cos(a), s = std::sin(a);
      const double cx = VX.pixel(label.x), cy = VY.pixel(label.y);
      const double corners[5][2] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}, {-w, -h}};
      QPolygon box(5);
      for (int k = 0; k < 5; ++k) {
        const double dx = corners[k][0], dy = corners[k][1];
        box.setPoint(k, static_cast<int>(std::lround(cx + dx * c + dy * s)),
                     static_cast<int>(std::lround(cy - dx * s + dy * c)));
      }
      free = free.subtracted(QRegion(box, Qt::OddEvenFill));
    }
    p->setClipRegion(free);
    SetColor(0);
  }
  if (ps) {
    ps->write("dousrclip\n\n");
    for (const ContourLabel& label : labels) {
      PSSetColor(ps, label.colour);
      std::string out = cformat("%d SetMyFont %s", label.size, label.fill ? "/fill? true def\n" : "/fill? false def\n");
      out += cformat("(%g) %g %g %g rotatedText\n\n", label.value, label.angle, label.x, label.y);
      out += cformat("%g %g %g clipRotatedText\n\n", label.angle, label.x, label.y);
      ps->write(out);
    }
    ps->write("0 setgray\n");
  }
}

void ContourField(QPainter* p, PostScriptStream* ps, const float* field, const float* x, int nx, const float* y,
                  int ny, const ContourLevelDef* levels, int nLevels) {
  const int remembered = mCGS.colorIndex[0];
  seedLabelPlaces(1);
  nextLabelPlace();
  std::vector<ContourLabel> labels;
  try {
    labels.reserve(bromlet::kContourLabelCapacity);
  } catch (const std::bad_alloc&) {
    platform::showMessage(platform::MessageIcon::Warning, "ContourField ...",
                          "Could not allocate space for contour labels.");
    return;
  }
  // A colour of -1 is the colour map's colour of the level.
  std::vector<ContourLevelDef> defs(levels, levels + std::max(0, nLevels));
  for (ContourLevelDef& d : defs) {
    if (d.lineColour == -1) d.lineColour = bromlet::CMapCalColor(d.level);
    if (d.labelColour == -1) d.labelColour = bromlet::CMapCalColor(d.level);
  }
  const auto trace = [&](QPainter* painter, PostScriptStream* stream, std::vector<ContourLabel>* list,
                         const ContourLevelDef& d, int labelsPerPath) {
    bromlet::CTtrace(field, x, nx, y, ny, d.level, [&] {
      CToutpth(painter, stream, list, d.level, d.lineColour, d.lineStyle, d.lineWidth, labelsPerPath, d.labelColour,
               d.labelSize, d.labelFill);
    });
  };
  for (const ContourLevelDef& d : defs) trace(nullptr, nullptr, &labels, d, d.labelsPerPath);

  if (p) {
    CToutlbl(p, nullptr, labels);
    SetColor(remembered);
  }
  if (ps) {
    ps->write("\n%%PS-OBJECT: ContourField begin\ngsave\n\n%%PS-OBJECT: ContourLabels begin\n");
    CToutlbl(nullptr, ps, labels);
    ps->write("%%PS-OBJECT: ContourLabels end\n\n\n%%PS-OBJECT: ContourLines begin\n");
  }
  // Labels placed while the lines are drawn are not shown.
  std::vector<ContourLabel> unused;
  for (const ContourLevelDef& d : defs) {
    if (p) {
      SetColor(d.lineColour);
      SetLineStyle(d.lineStyle);
      float pageWidth = 0;
      p->setPen(QPen(currentColor, bromlet::PixelLineWidth(d.lineWidth, &pageWidth),
                     static_cast<Qt::PenStyle>(mCGSCanvas.penStyle)));
      p->setBrush(Qt::NoBrush);
      trace(p, nullptr, &unused, d, d.labelsPerPath);
    }
    if (ps) {
      PSSetColor(ps, d.lineColour);
      ps->write(cformat("%s %s\n", widthName(d.lineWidth), styleName(d.lineStyle)));
      trace(nullptr, ps, &unused, d, p ? 0 : d.labelsPerPath);
    }
    unused.clear();
  }
  if (ps) {
    ps->write(cformat("0 setgray %s %s\n%%%%PS-OBJECT: ContourLines end\n", "very_thin_line", "solid_line"));
    ps->write("grestore\n%%PS-OBJECT: ContourField end\n\n");
  }
  if (p) {
    // The viewport clip also takes the label holes away.
    ClipVWP(p, 1);
    if (mCGS.frameAfterContour) FrameVWP(p, remembered);
  }
}

}  // namespace qel
