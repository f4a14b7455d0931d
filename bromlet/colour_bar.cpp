#include "bromlet/colour_bar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bromlet/autoscale.h"
#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/drawing_state.h"
#include "bromlet/postscript.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"

namespace bromlet {

using qel::platform::cformat;

namespace {
constexpr double kMaxLabels = 1000;
}  // namespace

ColorBarGeometry colorBarGeometry(float fontSize, float x1, float x2, float windowLength, float y1, float y2,
                                  float zmin, float zmax) {
  ColorBarGeometry g;
  g.labelSize = std::max(0.8f * fontSize, 7.0f);
  g.titleSize = 1.15f * g.labelSize;

  float min = 0, max = 0, tic = 0;
  AutoScale(zmin, zmax, &min, &max, &g.start, &tic, &g.spacing);
  if (std::fabs((zmax - zmin) / g.spacing) < 4.0f) g.spacing *= 0.5f;
  // AutoScale gives a finite range a few dozen labels at most; a range
  // beyond the float numbers gets none.
  const bool finite = std::isfinite(zmin) && std::isfinite(zmax) && std::isfinite(zmax - zmin);
  const double first = std::trunc((min - g.start) / g.spacing) - 1.0;
  const double last = std::trunc((max - g.start) / g.spacing) + 1.0;
  if (finite && std::isfinite(first) && std::isfinite(last) && last - first <= kMaxLabels) {
    g.firstLabel = static_cast<int>(first);
    g.lastLabel = static_cast<int>(last);
  }

  const float w = windowLength > 0.0f ? std::max(0.35f / windowLength, 0.03f) : 0.03f;
  g.bw = w * (x2 - x1);
  g.xll = x2 + g.bw;
  g.xur = g.xll + g.bw;
  g.dely = (y2 - y1) / kColorBarBands;
  g.dz = (zmax - zmin) / kColorBarBands;

  g.bp = truncToPixel(static_cast<double>(VX.pixPerUser) * g.bw);
  g.barLeft = VX.pix1 + g.bp;
  g.barRight = g.barLeft + g.bp;
  g.dp = g.dely * VY.pixPerUser;

  g.labelX = g.xur + 0.075f * g.bw;
  g.titleX = g.xll - 0.2f * g.bw;
  g.titleY = y2 + g.dely;
  return g;
}

bool colorBarLabel(const ColorBarGeometry& g, int i, float y1, float y2, float zmin, float zmax, std::string* text,
                   float* y) {
  const float v = static_cast<float>(i) * g.spacing + g.start;
  const float f = (v - zmin) / (zmax - zmin);
  if (!(f >= -0.02f && f <= 1.02f)) return false;
  std::string number = cformat("%g", v);
  *text = Tstrip(number.data());
  *y = y1 + f * (y2 - y1);
  return true;
}

void writeColorBarPostScript(PostScriptFile* ps, const ColorBarGeometry& g, const char* title, float y1, float y2,
                             float zmin, float zmax) {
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
  // The bands and triangles set their own colours.
  ps->forgetColour();
  ps->font(g.labelSize);
  ps->colour("0 setgray");
  ps->write(cformat("/xur %g def\n", g.labelX));
  std::string text;
  float y = 0;
  for (int i = g.firstLabel; i <= g.lastLabel; ++i) {
    if (colorBarLabel(g, i, y1, y2, zmin, zmax, &text, &y)) ps->write(cformat("(%s) xur %g showstring\n", text.c_str(), y));
  }
  if (title) {
    // Room for every character to become a four-character escape.
    std::vector<char> escaped(4 * std::char_traits<char>::length(title) + 1);
    std::copy_n(title, escaped.size() / 4, escaped.begin());
    MkePSString(escaped.data(), static_cast<int>(escaped.size()));
    ps->write("\n/lorg 6 def\n");
    ps->font(g.titleSize);
    ps->colour("0 setgray");
    ps->write(cformat("(%s) %g %g showstring\n", escaped.data(), g.titleX, g.titleY));
  }
  ps->grestore();
  ps->write("/lorg 0 def\n%%PS-OBJECT: ColorBar end\n\n");
}

}  // namespace bromlet
