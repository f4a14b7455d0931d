#include "bromlet/drawing/axes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bromlet/axes.h"
#include "bromlet/axis_system.h"
#include "bromlet/drawing/map_frame_bars.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/map_axes.h"
#include "bromlet/strings.h"

namespace bromlet::drawing {

namespace {

double ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

void line(Device& dev, int x0, int y0, int x1, int y1) { dev.polyline({{x0, y0}, {x1, y1}}); }

// The state both axis routines change and put back: label origin, fill and
// text-frame flags, and the clip; the axis pen is held meanwhile.
class AxisFrame {
 public:
  explicit AxisFrame(Device& dev)
      : dev_(dev), lorg_(mCGS.lorg), doFill_(mCGS.doFill), frameText_(mCGS.frameText) {
    mCGS.frameText = 0;
    dev_.setFill(0);
    dev_.clipToViewport(0);
    float pageWidth = 0;
    dev_.beginPen(dev_.textConventions().axisPenOfWidthIndex0 ? PixelLineWidth(0, &pageWidth) : mCGS.lineWidth);
    unit_ = dev_.axisTextUnit();
  }
  ~AxisFrame() {
    dev_.endPen();
    dev_.setLabelOrigin(lorg_);
    dev_.setFill(doFill_);
    mCGS.frameText = frameText_;
    dev_.clipToViewport(mCGS.clipToViewport);
  }
  AxisFrame(const AxisFrame&) = delete;
  AxisFrame& operator=(const AxisFrame&) = delete;
  // The pixel unit of the axis layout (Device::axisTextUnit).
  double unit() const { return unit_; }

 private:
  Device& dev_;
  int lorg_, doFill_, frameText_;
  double unit_ = 0;
};

bool within(int pixel, const AxisSystem& axis) {
  return pixel >= std::min(axis.pix0, axis.pix1) - 2 && pixel <= std::max(axis.pix0, axis.pix1) + 2;
}

// Calls tick(pixel) for each small tick every tic from start that lies
// within 2 pixels of the axis's viewport.
template <typename Tick>
void eachSmallTick(const AxisSystem& axis, float start, float tic, Tick tick) {
  int first = 0, last = -1;
  if (!axisTickRange(axis.umin, axis.umax, start, tic, &first, &last)) return;
  for (int i = first; i <= last; ++i) {
    const int p = axis.pixel(static_cast<float>(i) * tic + start);
    if (within(p, axis)) tick(p);
  }
}

// The text of a label: a degree label on a map axis, else the number.
std::string labelText(float v, float spacing, bool map, bool latitude) {
  if (!map) return axisLabelText(v, spacing);
  char text[kMapLabelChars];
  latitude ? MkeLatLabel(v, text, 0) : MkeLonLabel(v, text, 0);
  return Tstrip(text);
}

// The labels of one axis: where they go and what they read.
struct AxisLabelling {
  const AxisSystem& axis;
  float start;
  bool map, latitude;
  // Whether a label's text runs along the axis (else across it, one line
  // high along it).
  bool alongText;
};

// Calls label(value, pixel, spacing) for each label from first to last
// every spacing whose value (snapped to 0 very near it) lies within 2
// pixels of the axis's viewport.
template <typename Label>
void eachLabelAt(const AxisLabelling& a, int first, int last, float spacing, Label label) {
  if (static_cast<double>(last) - first > kMaxAxisTicks) return;
  for (int i = first; i <= last; ++i) {
    float v = static_cast<float>(i) * spacing + a.start;
    if (std::fabs(v / spacing) < 1.0e-5f) v = 0.0f;
    const int p = a.axis.pixel(v);
    if (within(p, a.axis)) label(v, p, spacing);
  }
}

// Whether the boxes of the labels every spacing, in the label font of the
// device's surface, keep apart along the axis.
bool labelsApart(Device& dev, const AxisLabelling& a, int first, int last, float spacing) {
  const double apart = std::fabs(static_cast<double>(spacing) * a.axis.pixPerUser);
  double extent = 0;
  eachLabelAt(a, first, last, spacing, [&](float v, int, float) {
    dev.measureText(labelText(v, spacing, a.map, a.latitude).c_str(), v, v, mCGS.dfltFontSize);
    extent = std::max(extent, a.alongText ? dli.width : dli.lineHeight);
  });
  return extent < apart;
}

// Calls label(value, pixel, spacing) for each label SetAxisAnnotationPos
// chooses that lies within 2 pixels of the axis's viewport. That rule
// allows about one label a page unit whatever the font; where the labels
// of the device's font would still touch (a short axis, a large font
// factor), every second, third, ... of them is labelled instead.
template <typename Label>
void eachLabel(Device& dev, const AxisLabelling& a, float spacing, Label label) {
  int first = 0, last = -1;
  SetAxisAnnotationPos(&first, &last, &spacing, a.start, a.axis.umin, a.axis.umax, a.axis.length);
  // Once the spacing spans the axis one label is left, which touches none.
  const double range = std::fabs(static_cast<double>(a.axis.umax) - a.axis.umin);
  const float chosen = spacing;
  for (int k = 2; dev.onScreen() && std::fabs(spacing) < range && !labelsApart(dev, a, first, last, spacing); ++k) {
    spacing = static_cast<float>(k) * chosen;
    if (!axisTickRange(a.axis.umin, a.axis.umax, a.start, spacing, &first, &last)) return;
  }
  eachLabelAt(a, first, last, spacing, label);
}

// Where a map label is drawn at user x: moved right, where the back end
// keeps labels on the drawing, until it starts at pixel 0 or later.
float mapLabelX(Device& dev, const char* text, float x, float y) {
  if (!dev.textConventions().mapLabelsKeptOnDrawing) return x;
  dev.measureText(text, x, y, mCGS.dfltFontSize);
  const double left = std::min(dli.boxX[0], dli.boxX[1]);
  return left < 0.0 && VX.pixPerUser != 0.0f ? x + static_cast<float>(-left / VX.pixPerUser) : x;
}

// Half the width in pixels of a labelled tick on an axis of that scale.
int thickTickHalf(const AxisSystem& axis) { return truncToPixel(axis.pixPerPage * 0.015); }

}  // namespace

void XAxisLabels(Device& dev, float y, float start, float tic, float ltic, const char* xtitle, const char* title,
                 int flags) {
  AxisFrame frame(dev);
  const double unit = frame.unit();
  const int yp = VY.pixel(y);
  const int tickEnd = truncToPixel(yp + 0.3 * unit);
  float labelOffset = static_cast<float>(ratio(tickEnd - yp, VY.pixPerUser));
  if (dev.textConventions().longXLabelOffset) labelOffset = static_cast<float>(labelOffset * 1.25);
  const bool map = flags & kMapAxis;
  if (map) {
    DrawXMapFrame(dev, start, tic);
  } else {
    eachSmallTick(VX, start, tic, [&](int xp) { line(dev, xp, yp, xp, tickEnd); });
    line(dev, VX.pix0, yp, VX.pix1, yp);
  }
  dev.setLabelOrigin(1);
  const int t = thickTickHalf(VX);
  eachLabel(dev, {VX, start, map, false, true}, ltic, [&](float v, int xp, float spacing) {
    if (!map) {
      for (int c = xp - t; c <= xp + t; ++c) line(dev, c, yp, c, tickEnd);
    }
    if (mCGS.gridLines) line(dev, xp, yp, xp, VY.pix1);
    const std::string text = labelText(v, spacing, map, false);
    const float labelY = y + labelOffset;
    dev.text(text.c_str(), map ? mapLabelX(dev, text.c_str(), v, labelY) : v, labelY, 0, mCGS.dfltFontSize);
  });
  const float middle = 0.5f * (VX.umin + VX.umax);
  dev.setLabelOrigin(1);
  dev.text(xtitle, middle, static_cast<float>(y + labelOffset + ratio(unit, VY.pixPerUser) * 1.1), 0,
           1.2f * mCGS.dfltFontSize);
  dev.setLabelOrigin(2);
  dev.text(title, middle, VY.umax + 0.01f * (VY.umax - VY.umin), 0, 1.3f * mCGS.dfltFontSize);
}

double YAxisLabels(Device& dev, float x, float start, float tic, float ltic, const char* title, int flags) {
  const TextConventions& layout = dev.textConventions();
  AxisFrame frame(dev);
  const double unit = frame.unit();
  const int xp = VX.pixel(x);
  const int tickLength = truncToPixel(unit * 0.3);
  const int tickEnd = xp - tickLength;
  const double labelOffset = ratio(tickLength, VX.pixPerUser) * 1.25;
  const bool map = flags & kMapAxis;
  if (map) {
    DrawYMapFrame(dev, start, tic);
  } else {
    eachSmallTick(VY, start, tic, [&](int yp) { line(dev, xp, yp, tickEnd, yp); });
    line(dev, xp, VY.pix0, xp, VY.pix1);
  }
  const bool horizontal = flags & kHorizontalLabels;
  dev.setLabelOrigin(horizontal ? 7 : 2);
  const int t = thickTickHalf(layout.thickTicksByXScale ? VX : VY);
  size_t longest = 0;
  double extent = 0;
  eachLabel(dev, {VY, start, map, true, !horizontal}, ltic, [&](float v, int yp, float spacing) {
    if (!map) {
      for (int r = yp - t; r <= yp + t; ++r) line(dev, xp, r, tickEnd, r);
    }
    if (mCGS.gridLines) line(dev, xp, yp, VX.pix1, yp);
    const std::string text = labelText(v, spacing, map, true);
    const auto labelX = static_cast<float>(x - labelOffset);
    dev.text(text.c_str(), map && horizontal ? mapLabelX(dev, text.c_str(), labelX, v) : labelX, v,
             horizontal ? 0.0f : 90.0f, mCGS.dfltFontSize);
    longest = std::max(longest, text.size());
    extent = std::max(extent, horizontal ? dli.width : dli.lineHeight);
  });
  const double perPixel = ratio(1.0, VX.pixPerUser);
  double titleOffset = 0;
  if (layout.yTitleByLabelExtent) {
    titleOffset = static_cast<float>(1.95 * static_cast<float>(labelOffset) + ratio(extent, VX.pixPerUser));
  } else {
    const double labelsWidth = unit * static_cast<double>(longest) * perPixel * 0.4;
    titleOffset = horizontal ? labelOffset + labelsWidth + unit * perPixel * 0.6 : labelOffset + unit * perPixel * 1.1;
  }
  dev.setLabelOrigin(2);
  dev.text(title, static_cast<float>(x - titleOffset), 0.5f * (VY.umin + VY.umax), 90.0f, 1.2f * mCGS.dfltFontSize);
  return ratio(titleOffset, VX.userPerPage);
}

}  // namespace bromlet::drawing
