// Axes with ticks, labels and titles, and the graduated bars of a
// rectangular map frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "bromlet/axes.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/fonts.h"
#include "bromlet/map_axes.h"

namespace bromlet {

namespace {

using draw::DrawScope;

double ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

void line(RasterSurface* hdc, int x0, int y0, int x1, int y1) {
  hdc->moveTo(x0, y0);
  hdc->lineTo(x1, y1);
}

// The state both axis routines change and put back: label origin, fill and
// text-frame flags, and the clip.
class AxisFrame {
 public:
  explicit AxisFrame(RasterSurface* hdc)
      : hdc_(hdc), lorg_(mCGS.lorg), doFill_(mCGS.doFill), frameText_(mCGS.frameText) {
    mCGS.frameText = 0;
    SetDoFill(hdc_, 0);
    ClipVWP(hdc_, 0);
    SetMYFont(hdc_, kTextFont, mCGS.dfltFontSize, 0);
    h_ = hdc_->textExtent("H").height();
  }
  ~AxisFrame() {
    SetLorgVal(hdc_, lorg_);
    SetDoFill(hdc_, doFill_);
    mCGS.frameText = frameText_;
    if (mCGS.clipToViewport) ClipVWP(hdc_, 1);
  }
  AxisFrame(const AxisFrame&) = delete;
  AxisFrame& operator=(const AxisFrame&) = delete;
  // Height of the text "H" at the default font size, in pixels.
  int h() const { return h_; }

 private:
  RasterSurface* hdc_;
  int lorg_, doFill_, frameText_;
  int h_ = 0;
};

// Calls tick(pixel) for each small tick every tic from start that lies
// within 2 pixels of the axis's viewport.
template <typename Tick>
void eachSmallTick(const AxisSystem& axis, float start, float tic, Tick tick) {
  int first = 0, last = -1;
  if (!axisTickRange(axis.umin, axis.umax, start, tic, &first, &last)) return;
  const int lo = std::min(axis.pix0, axis.pix1) - 2, hi = std::max(axis.pix0, axis.pix1) + 2;
  for (int i = first; i <= last; ++i) {
    const int p = axis.pixel(static_cast<float>(i) * tic + start);
    if (p >= lo && p <= hi) tick(p);
  }
}

// Calls label(value, pixel) for each label index first..last whose value
// i * spacing + start (snapped to 0 very near it) lies within 2 pixels of
// the axis's viewport.
template <typename Label>
void eachLabel(const AxisSystem& axis, int first, int last, float spacing, float start, Label label) {
  const int lo = std::min(axis.pix0, axis.pix1) - 2, hi = std::max(axis.pix0, axis.pix1) + 2;
  for (int i = first; i <= last; ++i) {
    float v = static_cast<float>(i) * spacing + start;
    if (std::fabs(v / spacing) < 1.0e-5f) v = 0.0f;
    const int p = axis.pixel(v);
    if (p >= lo && p <= hi) label(v, p);
  }
}

// The text of a label: a degree label on a map axis, else the number.
std::string labelText(float v, float spacing, bool map, bool latitude) {
  if (!map) return axisLabelText(v, spacing);
  char text[kMapLabelChars];
  latitude ? MkeLatLabel(v, text, 0) : MkeLonLabel(v, text, 0);
  return text;
}

bool isEmpty(const char* text) { return !text || !*text; }

// Segments [start + 2k s, start + (2k + 1) s] (first colour) and the ones
// between (second colour) of a graduated bar over lo..hi, s = |step|:
// segment(a, b, dark) for each piece that lies in lo..hi, clipped to it.
template <typename Segment>
void graduatedSegments(float lo, float hi, float start, float step, Segment segment) {
  const double s = std::fabs(step);
  if (lo > hi) std::swap(lo, hi);
  if (!(s > 0.0) || !std::isfinite(s)) return;
  const double k0 = std::floor((lo - start) / s);
  const double k1 = std::ceil((hi - start) / s);
  if (!std::isfinite(k0) || !std::isfinite(k1) || k1 - k0 > kMaxAxisTicks) return;
  for (double k = k0; k <= k1; ++k) {
    const double a = std::max<double>(start + k * s, lo);
    const double b = std::min<double>(start + (k + 1) * s, hi);
    if (a < b) segment(static_cast<float>(a), static_cast<float>(b), std::fmod(std::fabs(k), 2.0) == 1.0);
  }
}

int mapBarWidth() {
  const double w = std::clamp(0.005 * (VX.length + VY.length), 0.01, 0.09);
  return truncToPixel(VX.pixPerPage * w);
}

void bar(RasterSurface* hdc, int left, int top, int right, int bottom, bool dark) {
  hdc->selectBrush(dark ? Brush{mCGS.color, false} : kWhiteBrush);
  const QPoint path[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  hdc->polygon(path, 5);
}

}  // namespace

void XAxisLabels(RasterSurface* hdc, float y, float start, float tic, float ltic, const char* xtitle,
                 const char* title, int flags) {
  if (!hdc) return;
  AxisFrame frame(hdc);
  const int h = frame.h();
  const int yp = VY.pixel(y);
  const int tickEnd = truncToPixel(h * 0.3 + yp);
  const float labelOffset = static_cast<float>(ratio(tickEnd - yp, VY.pixPerUser));
  const bool map = flags & kMapAxis;
  if (map) {
    DrawXMapFrame(hdc, 0, start, tic);
  } else {
    DrawScope scope(hdc, kPenSolid, mCGS.lineWidth);
    eachSmallTick(VX, start, tic, [&](int xp) { line(hdc, xp, yp, xp, tickEnd); });
    line(hdc, VX.pix0, yp, VX.pix1, yp);
  }
  int first = 0, last = -1;
  SetAxisAnnotationPos(&first, &last, &ltic, start, VX.umin, VX.umax, VX.length);
  SetLorgVal(hdc, 1);
  const int t = truncToPixel(VX.pixPerPage * 0.015);
  eachLabel(VX, first, last, ltic, start, [&](float v, int xp) {
    {
      DrawScope scope(hdc, kPenSolid, mCGS.lineWidth);
      if (!map) {
        for (int c = xp - t; c <= xp + t; ++c) line(hdc, c, yp, c, tickEnd);
      }
      if (mCGS.gridLines) line(hdc, xp, yp, xp, VY.pix1);
    }
    DrawString(hdc, labelText(v, ltic, map, false).c_str(), v, y + labelOffset, 0, mCGS.dfltFontSize);
  });
  const float midX = 0.5f * (VX.umin + VX.umax);
  if (!isEmpty(xtitle)) {
    SetLorgVal(hdc, 1);
    DrawString(hdc, xtitle, midX, static_cast<float>(y + labelOffset + ratio(h, VY.pixPerUser) * 1.1),
               0, 1.2f * mCGS.dfltFontSize);
  }
  if (!isEmpty(title)) {
    SetLorgVal(hdc, 2);
    DrawString(hdc, title, midX, VY.umax + 0.01f * (VY.umax - VY.umin), 0, 1.3f * mCGS.dfltFontSize);
  }
}

double YAxisLabels(RasterSurface* hdc, float x, float start, float tic, float ltic, const char* title, int flags) {
  if (!hdc) return 0.0;
  AxisFrame frame(hdc);
  const int h = frame.h();
  const int xp = VX.pixel(x);
  const int tickLength = truncToPixel(h * 0.3);
  const int tickEnd = xp - tickLength;
  const double labelOffset = ratio(tickLength, VX.pixPerUser) * 1.25;
  const bool map = flags & kMapAxis;
  if (map) {
    DrawYMapFrame(hdc, 0, start, tic);
  } else {
    DrawScope scope(hdc, kPenSolid, mCGS.lineWidth);
    eachSmallTick(VY, start, tic, [&](int yp) { line(hdc, xp, yp, tickEnd, yp); });
    line(hdc, xp, VY.pix0, xp, VY.pix1);
  }
  int first = 0, last = -1;
  SetAxisAnnotationPos(&first, &last, &ltic, start, VY.umin, VY.umax, VY.length);
  const bool horizontal = flags & kHorizontalLabels;
  SetLorgVal(hdc, horizontal ? 7 : 2);
  const float labelAngle = horizontal ? 0.0f : 90.0f;
  const int t = truncToPixel(VY.pixPerPage * 0.015);
  size_t longest = 0;
  eachLabel(VY, first, last, ltic, start, [&](float v, int yp) {
    {
      DrawScope scope(hdc, kPenSolid, mCGS.lineWidth);
      if (!map) {
        for (int r = yp - t; r <= yp + t; ++r) line(hdc, xp, r, tickEnd, r);
      }
      if (mCGS.gridLines) line(hdc, xp, yp, VX.pix1, yp);
    }
    const std::string label = labelText(v, ltic, map, true);
    longest = std::max(longest, label.size());
    DrawString(hdc, label.c_str(), static_cast<float>(x - labelOffset), v, labelAngle, mCGS.dfltFontSize);
  });
  const double perPixel = ratio(1.0, VX.pixPerUser);
  const double titleOffset = horizontal ? labelOffset + h * static_cast<double>(longest) * perPixel * 0.4 +
                                              h * perPixel * 0.6
                                        : labelOffset + h * perPixel * 1.1;
  SetLorgVal(hdc, 2);
  DrawString(hdc, title, static_cast<float>(x - titleOffset), 0.5f * (VY.umin + VY.umax), 90.0f,
             1.2f * mCGS.dfltFontSize);
  return ratio(titleOffset, VX.userPerPage);
}

void XAxLabels(RasterSurface* hdc, float y, float start, float tic, float ltic, const char* xtitle,
               const char* title) {
  XAxisLabels(hdc, y, start, tic, ltic, xtitle, title, 0);
}

void XMapLabels(RasterSurface* hdc, float y, float start, float tic, float ltic) {
  XAxisLabels(hdc, y, start, tic, ltic, "", "", kMapAxis);
}

void YAxLabels(RasterSurface* hdc, float x, float start, float tic, float ltic, const char* title) {
  YAxisLabels(hdc, x, start, tic, ltic, title, 0);
}

double YAxLabelsH(RasterSurface* hdc, float x, float start, float tic, float ltic, const char* title) {
  return YAxisLabels(hdc, x, start, tic, ltic, title, kHorizontalLabels);
}

void YMapLabels(RasterSurface* hdc, float x, float start, float tic, float ltic) {
  YAxisLabels(hdc, x, start, tic, ltic, "", kMapAxis | kHorizontalLabels);
}

int DrawXMapFrame(RasterSurface* hdc, int, float start, float step) {
  const int b = mapBarWidth();
  if (!hdc) return b;
  DrawScope scope(hdc, kPenSolid, 1, DrawScope::Fill::Hollow);
  const int left = VX.pix0, right = VX.pix1, top = VY.pix1, bottom = VY.pix0;
  bar(hdc, left - b, top - b, left, top, false);
  bar(hdc, right, top - b, right + b, top, false);
  bar(hdc, left - b, bottom, left, bottom + b, false);
  bar(hdc, right, bottom, right + b, bottom + b, false);
  graduatedSegments(VX.umin, VX.umax, start, step, [&](float a, float e, bool dark) {
    int xa = VX.pixel(a), xe = VX.pixel(e);
    if (xa > xe) std::swap(xa, xe);
    bar(hdc, xa, bottom, xe, bottom + b, dark);
    bar(hdc, xa, top - b, xe, top, dark);
  });
  return b;
}

int DrawYMapFrame(RasterSurface* hdc, int, float start, float step) {
  const int b = mapBarWidth();
  if (!hdc) return b;
  DrawScope scope(hdc, kPenSolid, 1, DrawScope::Fill::Hollow);
  const int left = VX.pix0, right = VX.pix1;
  graduatedSegments(VY.umin, VY.umax, start, step, [&](float a, float e, bool dark) {
    int ya = VY.pixel(a), ye = VY.pixel(e);
    if (ya > ye) std::swap(ya, ye);
    bar(hdc, left - b, ya, left, ye, dark);
    bar(hdc, right, ya, right + b, ye, dark);
  });
  return b;
}

}  // namespace bromlet
