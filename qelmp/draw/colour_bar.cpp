#include "qelmp/draw/colour_bar.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "bromlet/colormap.h"
#include "bromlet/colour_bar.h"
#include "bromlet/drawing_state.h"
#include "bromlet/postscript.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"

namespace qel {

namespace {

using bromlet::kColorBarBands;
using platform::cformat;

constexpr float kLabelFactor = 0.85f;
constexpr float kSmallestLabel = 5.5f;

bromlet::ColorBarGeometry geometry(float fontSize, float xMin, float xMax, float xLength, float yMin, float yMax,
                                   float zMin, float zMax) {
  auto g = bromlet::colorBarGeometry(fontSize, xMin, xMax, xLength, yMin, yMax, zMin, zMax);
  g.labelSize = std::max(kLabelFactor * fontSize, kSmallestLabel);
  g.titleSize = 1.15f * g.labelSize;
  return g;
}

std::vector<ColorBarLabel> labelsOf(const bromlet::ColorBarGeometry& g, float yMin, float yMax, float zMin,
                                    float zMax) {
  std::vector<ColorBarLabel> labels;
  const int first = std::min(g.firstLabel, g.lastLabel), last = std::max(g.firstLabel, g.lastLabel);
  for (int k = first; k <= last; ++k) {
    float v = static_cast<float>(k) * g.spacing + g.start;
    // Rounding leaves values such as 5.96e-08 where zero is meant.
    if (std::fabs(v / g.spacing) < 1e-5f) v = 0.0f;
    const float f = (v - zMin) / (zMax - zMin);
    if (!(f >= -0.02f && f <= 1.02f)) continue;
    std::string number = cformat("%g", v);
    labels.push_back({bromlet::Tstrip(number.data()), yMin + f * (yMax - yMin)});
  }
  return labels;
}

void drawOnScreen(QPainter* p, const bromlet::ColorBarGeometry& g, const std::vector<ColorBarLabel>& labels,
                  const char* title, int labelColour, float zMin, float zMax) {
  const int w = g.bp;
  const int left = VX.pix1 + w;
  const float d = g.dp;  // negative: rows grow downwards
  const int y0 = VY.pix0;
  const int h = static_cast<int>(std::trunc(1.0f - d));
  for (int i = 0; i < kColorBarBands; ++i) {
    SetColor(bromlet::CMapCalColor(zMin + static_cast<float>(i) * g.dz));
    p->fillRect(QRect(left, y0 + static_cast<int>(std::trunc((i + 1) * d)), w, h), currentColor);
  }
  const int middle = (2 * left + w - 1) / 2;
  const int apex = static_cast<int>(std::trunc(3.0f * d));
  const auto triangle = [&](float value, int row, int apexRow) {
    SetColor(bromlet::CMapCalColor(value));
    p->save();
    p->setPen(QPen(currentColor, 1, Qt::SolidLine));
    p->setBrush(currentColor);
    const QPoint corners[4] = {{left, row}, {left + w - 1, row}, {middle, apexRow}, {left, row}};
    p->drawPolygon(corners, 4);
    p->restore();
  };
  // The lower triangle hangs three bands below the bar, the upper one
  // stands on its top row.
  triangle(zMin - 10.0f * g.dz, y0, y0 - apex);
  const int top = y0 - static_cast<int>(std::trunc(-kColorBarBands * d));
  triangle(zMax + 10.0f * g.dz, top, top + apex);
  SetColor(labelColour);
  for (const auto& label : labels) DrawString(p, nullptr, label.text.c_str(), g.labelX, label.y, 0.0f, g.labelSize);
  if (title) {
    SetLorgVal(p, 6);
    DrawString(p, nullptr, title, g.titleX, g.titleY, 0.0f, g.titleSize);
  }
}

void writePostScript(PostScriptStream* ps, const bromlet::ColorBarGeometry& g, const std::vector<ColorBarLabel>& labels,
                     const char* title, int labelColour, float yMin, float zMin, float zMax) {
  std::string out = "\n%%PS-OBJECT: ColorBar begin\ngsave /fill? false def /stroke? false def /lorg 8 def\n";
  out += cformat("/xll %g def /xur %g def\n", g.xll, g.xur);
  out += cformat("/dely %g def %g\n", g.dely, yMin);
  for (int i = 0; i < kColorBarBands; ++i) {
    out += cformat("%d T ", bromlet::CMapCalColor(zMin + static_cast<float>(i) * g.dz));
    if ((i + 1) % 12 == 0) out += "\n";
  }
  out += cformat("\n/yp xdef %d C newpath xll yp M xur yp L xll xur mean yp %g dely mul add L fill\n",
                 bromlet::CMapCalColor(zMax + 10.0f * g.dz), 3.0);
  out += cformat("/yp %g def %d C newpath xll yp M xur yp L xll xur mean yp %g dely mul sub L fill\n", yMin,
                 bromlet::CMapCalColor(zMin - 10.0f * g.dz), 3.0);
  ps->write(out);
  PSSetColor(ps, labelColour);
  out = cformat("%g SetMyFont /xur %g def\n", g.labelSize, g.labelX);
  for (const auto& label : labels) out += cformat("(%s) xur %g showstring\n", label.text.c_str(), label.y);
  if (title) {
    // Room for every character to become a four-character escape.
    std::vector<char> escaped(4 * std::char_traits<char>::length(title) + 1);
    std::copy_n(title, escaped.size() / 4, escaped.begin());
    bromlet::MkePSString(escaped.data(), static_cast<int>(escaped.size()));
    out += cformat("\n/lorg 6 def %g SetMyFont 0 setgray\n", g.titleSize);
    out += cformat("(%s) %g %g showstring\n", escaped.data(), g.titleX, g.titleY);
  }
  out += "grestore /lorg 0 def\n%%PS-OBJECT: ColorBar end\n\n";
  ps->write(out);
}

}  // namespace

std::vector<ColorBarLabel> colorBarLabels(float yMin, float yMax, float zMin, float zMax) {
  return labelsOf(geometry(12.0f, 0.0f, 1.0f, 1.0f, yMin, yMax, zMin, zMax), yMin, yMax, zMin, zMax);
}

void DrawColorBar(QPainter* p, PostScriptStream* ps, const char* title, float fontSize, int labelColour,
                  float xMin, float xMax, float xLength, float yMin, float yMax, float zMin, float zMax,
                  float stretch1, float stretch2) {
  bromlet::CMapInitialize(zMin, zMax, stretch1, stretch2);
  const auto g = geometry(fontSize, xMin, xMax, xLength, yMin, yMax, zMin, zMax);
  const auto labels = labelsOf(g, yMin, yMax, zMin, zMax);
  if (p) {
    const int lorg = mCGS.lorg, doFill = mCGS.doFill, frameText = mCGS.frameText;
    SetLorgVal(p, 8);
    SetDoFill(p, 0);
    mCGS.frameText = 0;
    ClipVWP(p, 0);
    drawOnScreen(p, g, labels, title, labelColour, zMin, zMax);
    SetLorgVal(p, lorg);
    SetDoFill(p, doFill);
    mCGS.frameText = frameText;
    if (mCGS.clipToViewport) ClipVWP(p, 1);
  }
  if (ps) writePostScript(ps, g, labels, title, labelColour, yMin, zMin, zMax);
}

}  // namespace qel
