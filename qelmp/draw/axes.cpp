#include "qelmp/draw/axes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>

#include "bromlet/axes.h"
#include "bromlet/map_axes.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/text.h"

namespace qel {

namespace {

// A map label stays on the drawing: with a large font, a label right-aligned
// left of the frame (or centred on its left edge) would start left of the
// first pixel and lose its first characters. Returns the user x at which
// the label, with the current label origin, starts at pixel 0 or later.
float keptOnDrawing(QPainter* p, const char* text, float x, float y) {
  ScanString(p, text, x, y, mCGS.dfltFontSize, 0);
  const double left = std::min(bromlet::dli.boxX[0], bromlet::dli.boxX[1]);
  return left < 0.0 && VX.pixPerUser != 0.0f ? x + static_cast<float>(-left / VX.pixPerUser) : x;
}

// What the axis routines change of the state and put back at their end.
class AxisScope {
 public:
  explicit AxisScope(QPainter* p) : p_(p), lorg_(mCGS.lorg), frameText_(mCGS.frameText), doFill_(mCGS.doFill) {
    float pageWidth = 0;
    p->save();
    p->setPen(QPen(currentColor, bromlet::PixelLineWidth(0, &pageWidth), Qt::SolidLine));
    mCGS.frameText = 0;
    SetDoFill(p, 0);
    ClipVWP(p, 0);
  }
  ~AxisScope() {
    p_->restore();
    SetLorgVal(p_, lorg_);
    SetDoFill(p_, doFill_);
    mCGS.frameText = frameText_;
    ClipVWP(p_, mCGS.clipToViewport);
  }
  AxisScope(const AxisScope&) = delete;
  AxisScope& operator=(const AxisScope&) = delete;

 private:
  QPainter* p_;
  int lorg_, frameText_, doFill_;
};

// 1.25 times the width of "W" in the label font.
double labelUnit(QPainter* p) {
  SetMYFont(p, 1, mCGS.dfltFontSize);
  return 1.25 * p->fontMetrics().horizontalAdvance(QStringLiteral("W"));
}

// The annotated major ticks: calls tick(value) for each.
template <typename Tick>
void forEachMajorTick(float start, float majorStep, float umin, float umax, float length, Tick tick) {
  int first = 0, last = -1;
  bromlet::SetAxisAnnotationPos(&first, &last, &majorStep, start, umin, umax, length);
  if (static_cast<double>(last) - first > bromlet::kMaxAxisTicks) return;
  for (int k = first; k <= last; ++k) {
    float v = static_cast<float>(k) * majorStep + start;
    if (std::fabs(v / majorStep) < 1e-5f) v = 0.0f;
    tick(v);
  }
}

template <typename Tick>
void forEachMinorTick(float start, float minorStep, float umin, float umax, Tick tick) {
  int first = 0, last = -1;
  if (!bromlet::axisTickRange(umin, umax, start, minorStep, &first, &last)) return;
  for (int k = first; k <= last; ++k) tick(start + static_cast<float>(k) * minorStep);
}

std::string plainLabel(float v) {
  std::string text = platform::cformat("%g", v);
  return bromlet::Tstrip(text.data());
}

bool within(int pixel, int a, int b) { return pixel >= std::min(a, b) - 2 && pixel <= std::max(a, b) + 2; }

}  // namespace

void XAxisLabels(QPainter* p, float yPosition, float start, float minorStep, float majorStep, const char* xTitle,
                 const char* title, int flags) {
  if (!p) return;
  AxisScope scope(p);
  const int py = VY.pixel(yPosition);
  const double w = labelUnit(p);
  const int py2 = static_cast<int>(std::trunc(py + 0.3 * w));
  const float offset = static_cast<float>((py2 - py) / VY.pixPerUser * 1.25);
  const bool map = flags & kAxisMap;
  if (map) {
    DrawXMapFrame(p, nullptr, start, minorStep);
  } else {
    forEachMinorTick(start, minorStep, VX.umin, VX.umax, [&](float v) {
      const int px = VX.pixel(v);
      if (within(px, VX.pix0, VX.pix1)) p->drawLine(px, py, px, py2);
    });
    p->drawLine(VX.pix0, py, VX.pix1, py);
  }
  SetLorgVal(p, 1);
  const int h = static_cast<int>(std::trunc(VX.pixPerPage * 0.015f));
  forEachMajorTick(start, majorStep, VX.umin, VX.umax, VX.length, [&](float v) {
    const int px = VX.pixel(v);
    if (!within(px, VX.pix0, VX.pix1)) return;
    if (!map) {
      for (int d = -h; d <= h; ++d) p->drawLine(px + d, py, px + d, py2);
    }
    if (mCGS.gridLines) p->drawLine(px, py, px, VY.pix1);
    std::string text;
    if (map) {
      char label[bromlet::kMapLabelChars];
      bromlet::MkeLonLabel(v, label, 0);
      text = bromlet::Tstrip(label);
    } else {
      text = plainLabel(v);
    }
    const float x = map ? keptOnDrawing(p, text.c_str(), v, yPosition + offset) : v;
    DrawString(p, nullptr, text.c_str(), x, yPosition + offset, 0.0f, mCGS.dfltFontSize);
  });
  const float middle = 0.5f * (VX.umin + VX.umax);
  SetLorgVal(p, 1);
  DrawString(p, nullptr, xTitle, middle, yPosition + offset + static_cast<float>(1.1 * w / VY.pixPerUser), 0.0f,
             1.2f * mCGS.dfltFontSize);
  SetLorgVal(p, 2);
  DrawString(p, nullptr, title, middle, VY.umax + 0.01f * (VY.umax - VY.umin), 0.0f, 1.3f * mCGS.dfltFontSize);
}

float YAxisLabels(QPainter* p, float xPosition, float start, float minorStep, float majorStep, const char* yTitle,
                  int flags) {
  if (!p) return 0.0f;
  AxisScope scope(p);
  const int px = VX.pixel(xPosition);
  const double w = labelUnit(p);
  const int px2 = px - static_cast<int>(std::trunc(0.3 * w));
  const float offset = static_cast<float>((px - px2) / VX.pixPerUser * 1.25);
  const bool map = flags & kAxisMap;
  const bool horizontal = flags & kAxisHorizontalLabels;
  if (map) {
    DrawYMapFrame(p, nullptr, start, minorStep);
  } else {
    forEachMinorTick(start, minorStep, VY.umin, VY.umax, [&](float v) {
      const int py = VY.pixel(v);
      if (within(py, VY.pix1, VY.pix0)) p->drawLine(px, py, px2, py);
    });
    p->drawLine(px, VY.pix0, px, VY.pix1);
  }
  const int h = static_cast<int>(std::trunc(VX.pixPerPage * 0.015f));
  double extent = 0;
  forEachMajorTick(start, majorStep, VY.umin, VY.umax, VY.length, [&](float v) {
    const int py = VY.pixel(v);
    if (!within(py, VY.pix1, VY.pix0)) return;
    if (!map) {
      for (int d = -h; d <= h; ++d) p->drawLine(px, py + d, px2, py + d);
    }
    if (mCGS.gridLines) p->drawLine(px, py, VX.pix1, py);
    std::string text;
    if (map) {
      char label[bromlet::kMapLabelChars];
      bromlet::MkeLatLabel(v, label, 0);
      text = label;
    } else {
      text = plainLabel(v);
    }
    SetLorgVal(p, horizontal ? 7 : 2);
    const float x = map && horizontal ? keptOnDrawing(p, text.c_str(), xPosition - offset, v) : xPosition - offset;
    DrawString(p, nullptr, text.c_str(), x, v, horizontal ? 0.0f : 90.0f, mCGS.dfltFontSize);
    extent = std::max(extent, horizontal ? bromlet::dli.width : bromlet::dli.lineHeight);
  });
  const float distance = static_cast<float>(1.95 * offset + extent / VX.pixPerUser);
  SetLorgVal(p, 2);
  DrawString(p, nullptr, yTitle, xPosition - distance, 0.5f * (VY.umin + VY.umax), 90.0f,
             1.2f * mCGS.dfltFontSize);
  return VX.userPerPage != 0.0f ? distance / VX.userPerPage : 0.0f;
}

void XAxLabels(QPainter* p, float yPosition, float start, float minorStep, float majorStep, const char* xTitle,
               const char* title) {
  XAxisLabels(p, yPosition, start, minorStep, majorStep, xTitle, title, 0);
}

void XMapLabels(QPainter* p, float yPosition, float start, float minorStep, float majorStep) {
  XAxisLabels(p, yPosition, start, minorStep, majorStep, "", "", kAxisMap);
}

float YAxLabels(QPainter* p, float xPosition, float start, float minorStep, float majorStep, const char* yTitle) {
  return YAxisLabels(p, xPosition, start, minorStep, majorStep, yTitle, 0);
}

void YMapLabels(QPainter* p, float xPosition, float start, float minorStep, float majorStep) {
  YAxisLabels(p, xPosition, start, minorStep, majorStep, "", kAxisMap | kAxisHorizontalLabels);
}

}  // namespace qel
