#include "bromlet/drawing/colour_bar.h"

#include <algorithm>
#include <cmath>

#include "bromlet/axes.h"
#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/drawing_state.h"
#include "bromlet/postscript.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"

namespace bromlet::drawing {

namespace {

using qel::platform::cformat;

// The rows of the bar on the surface: band i's top row, the apex's distance
// from the bar's ends and the bar's top row.
struct BarRows {
  explicit BarRows(const Device& dev, float dp)
      : dp_(dp), fromTops_(dev.conventions().colourBarRowsFromBandTops), step_(truncToPixel(dp)) {}
  // The canvas measures a band down from the next band's boundary in single
  // precision; the library up from its own in double precision.
  int bandTop(int i) const {
    if (fromTops_) return VY.pix0 + static_cast<int>(std::trunc(static_cast<float>(i + 1) * dp_));
    return VY.pix0 + truncToPixel(i * static_cast<double>(dp_)) + step_ - 1;
  }
  // Rows grow downwards: the band height dp is negative.
  int bandHeight() const { return 1 - step_; }
  int apex() const {
    return fromTops_ ? static_cast<int>(std::trunc(3.0f * dp_)) : truncToPixel(3.0 * static_cast<double>(dp_));
  }

 private:
  float dp_;
  bool fromTops_;
  int step_;
};

void drawBar(Device& dev, const ColorBarGeometry& g, const std::vector<ColourBarLabel>& labels, const char* title,
             int labelColour, float zmin, float zmax) {
  dev.setLabelOrigin(8);
  dev.setFill(0);
  mCGS.frameText = 0;
  dev.clipToViewport(0);
  const BarRows rows(dev, g.dp);
  for (int i = 0; i < kColorBarBands; ++i) {
    dev.setColour(CMapCalColor(zmin + static_cast<float>(i) * g.dz));
    const int top = rows.bandTop(i);
    dev.fillBox(g.barLeft, top, g.barRight, top + rows.bandHeight());
  }
  const int mid = (g.barLeft + g.barRight - 1) / 2;
  const auto triangle = [&](float value, int row, int apexRow) {
    dev.setColour(CMapCalColor(value));
    dev.fillPolygon({{g.barLeft, row}, {g.barRight - 1, row}, {mid, apexRow}, {g.barLeft, row}});
  };
  // The lower triangle hangs three bands below the bar, the upper one
  // stands on its top row.
  triangle(zmin - 10.0f * g.dz, VY.pix0, VY.pix0 - rows.apex());
  const int top = rows.bandTop(kColorBarBands - 1);
  triangle(zmax + 10.0f * g.dz, top, top + rows.apex());
  dev.setColour(labelColour);
  for (const ColourBarLabel& label : labels) dev.text(label.text.c_str(), g.labelX, label.y, 0, g.labelSize);
  if (title) {
    dev.setLabelOrigin(6);
    dev.text(title, g.titleX, g.titleY, 0, g.titleSize);
  }
}

// The font and colour of the labels, and their x as xur: a back end that
// keeps its state writes its state lines, black; the other the label
// colour, then the font with the label x.
void writeLabelState(Device& dev, const ColorBarGeometry& g, int labelColour) {
  PostScriptFile* ps = dev.ps();
  if (dev.conventions().psKeepsState) {
    // The bands and triangles set their own colours.
    ps->forgetColour();
    ps->font(g.labelSize);
    ps->colour("0 setgray");
    ps->write(cformat("/xur %g def\n", g.labelX));
  } else {
    dev.psColour(labelColour);
    ps->write(cformat("%g SetMyFont /xur %g def\n", g.labelSize, g.labelX));
  }
}

void writeTitle(Device& dev, const ColorBarGeometry& g, const char* title) {
  PostScriptFile* ps = dev.ps();
  // Room for every character to become a four-character escape.
  std::vector<char> escaped(4 * std::char_traits<char>::length(title) + 1);
  std::copy_n(title, escaped.size() / 4, escaped.begin());
  MkePSString(escaped.data(), static_cast<int>(escaped.size()));
  if (dev.conventions().psKeepsState) {
    ps->write("\n/lorg 6 def\n");
    ps->font(g.titleSize);
    ps->colour("0 setgray");
  } else {
    ps->write(cformat("\n/lorg 6 def %g SetMyFont 0 setgray\n", g.titleSize));
  }
  ps->write(cformat("(%s) %g %g showstring\n", escaped.data(), g.titleX, g.titleY));
}

}  // namespace

std::optional<ColourBarLabel> colourBarLabel(float v, float spacing, float y1, float y2, float zmin, float zmax) {
  const float f = (v - zmin) / (zmax - zmin);
  if (!(f >= -0.02f && f <= 1.02f)) return std::nullopt;
  std::string number = cformat("%.*g", labelDigits(v, spacing), v);
  return ColourBarLabel{Tstrip(number.data()), y1 + f * (y2 - y1)};
}

std::vector<ColourBarLabel> colourBarLabels(const ColorBarGeometry& g, float y1, float y2, float zmin, float zmax,
                                            bool zeroSnapped) {
  std::vector<ColourBarLabel> labels;
  for (int i = g.firstLabel; i <= g.lastLabel; ++i) {
    float v = static_cast<float>(i) * g.spacing + g.start;
    // Rounding leaves values such as 5.96e-08 where zero is meant.
    if (zeroSnapped && std::fabs(v / g.spacing) < 1e-5f) v = 0.0f;
    if (auto label = colourBarLabel(v, g.spacing, y1, y2, zmin, zmax)) labels.push_back(std::move(*label));
  }
  return labels;
}

void writeColourBar(Device& dev, const ColorBarGeometry& g, const std::vector<ColourBarLabel>& labels,
                    const char* title, int labelColour, float y1, float zmin, float zmax) {
  PostScriptFile* ps = dev.ps();
  if (!ps) return;
  ps->write("\n%%PS-OBJECT: ColorBar begin\n");
  ps->gsave();
  ps->write("/fill? false def /stroke? false def /lorg 8 def\n");
  ps->write(cformat("/xll %g def /xur %g def\n", g.xll, g.xur));
  ps->write(cformat("/dely %g def %g\n", g.dely, y1));
  for (int i = 0; i < kColorBarBands; ++i) {
    ps->write(cformat("%d T ", CMapCalColor(zmin + static_cast<float>(i) * g.dz)));
    if ((i + 1) % 12 == 0) ps->write("\n");
  }
  ps->write(cformat("\n/yp xdef %d C newpath xll yp M xur yp L xll xur mean yp %g dely mul add L fill\n",
                    CMapCalColor(zmax + 10.0f * g.dz), 3.0));
  ps->write(cformat("/yp %g def %d C newpath xll yp M xur yp L xll xur mean yp %g dely mul sub L fill\n", y1,
                    CMapCalColor(zmin - 10.0f * g.dz), 3.0));
  writeLabelState(dev, g, labelColour);
  for (const ColourBarLabel& label : labels) {
    ps->write(cformat("(%s) xur %g showstring\n", label.text.c_str(), label.y));
  }
  if (title) writeTitle(dev, g, title);
  ps->grestore();
  ps->write("/lorg 0 def\n%%PS-OBJECT: ColorBar end\n\n");
}

void DrawColorBar(Device& dev, const char* title, float fontSize, int labelColour, float x1, float x2,
                  float windowLength, float y1, float y2, float zmin, float zmax, float stretch1, float stretch2) {
  const int frameText = mCGS.frameText, doFill = mCGS.doFill, lorg = mCGS.lorg;
  CMapInitialize(zmin, zmax, stretch1, stretch2);
  const Conventions& conventions = dev.conventions();
  ColorBarGeometry g = colorBarGeometry(fontSize, x1, x2, windowLength, y1, y2, zmin, zmax);
  g.labelSize = std::max(conventions.colourBarLabelFactor * fontSize, conventions.colourBarSmallestLabel);
  g.titleSize = 1.15f * g.labelSize;
  const std::vector<ColourBarLabel> labels = colourBarLabels(g, y1, y2, zmin, zmax, conventions.colourBarZeroSnapped);
  if (dev.onScreen()) {
    drawBar(dev, g, labels, title, labelColour, zmin, zmax);
    dev.setLabelOrigin(lorg);
    dev.setFill(doFill);
    mCGS.frameText = frameText;
    if (mCGS.clipToViewport) dev.clipToViewport(1);
  }
  writeColourBar(dev, g, labels, title, labelColour, y1, zmin, zmax);
}

}  // namespace bromlet::drawing
