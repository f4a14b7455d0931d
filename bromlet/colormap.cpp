/*
 * Maps values to grey levels and palette entries through a tanh curve, and grey levels back to
 * values. All conversions read the shared Vcmap, so CMapInitialize has to run before them and
 * again whenever the range changes.
 */
#include "bromlet/colormap.h"

#include <algorithm>
#include <cmath>

namespace bromlet {

ColorMap Vcmap;

void CMapInitialize(float zmin, float zmax, float a, float b) {
  ColorMap& m = Vcmap;
  m.stretchMin = std::min(a, b);
  m.stretchMax = std::max(a, b);
  m.stretchSpan = m.stretchMax - m.stretchMin;
  m.tanhMin = std::tanh(m.stretchMin);
  m.tanhMax = std::tanh(m.stretchMax);
  m.invTanhSpan = 1.0f / (m.tanhMax - m.tanhMin);
  m.zMin = zmin;
  m.zMax = zmax;
  m.invZSpan = 1.0f / (zmax - zmin);
}

double CMapCalGray(float z) {
  const ColorMap& m = Vcmap;
  const double t = (double(z) - m.zMin) * m.invZSpan;
  // With equal stretch parameters the tanh formula is 0/0; its limit is the
  // linear map.
  double g = m.stretchSpan == 0.0f ? t : (std::tanh(t * m.stretchSpan + m.stretchMin) - m.tanhMin) * m.invTanhSpan;
  // Absorbs rounding at the ends, so that zMin and zMax themselves do not land in the out-of-range
  // colours.
  if (g > -0.001 && g < 0.0) g = 0.0;
  if (g > 1.0 && g < 1.001) g = 1.0;
  return g;
}

int CMapCalColor(float z) {
  const float g = static_cast<float>(CMapCalGray(z));
  // Negated so that a NaN also ends here instead of reaching the integer conversion.
  if (!(g >= 0.0f)) return kColorBelowRange;
  if (g > 1.0f) return kColorAboveRange;
  // Grey 0.5 gives 33 + 55 = 88, and grey 1 gives 143.
  return kColorScaleFirst + static_cast<int>(110.0f * g);
}

float CMapCalZval(float g) {
  const ColorMap& m = Vcmap;
  if (m.stretchSpan == 0.0f) return static_cast<float>(double(g) / m.invZSpan + m.zMin);
  // Keeps T off -1 and 1, where the logarithm below is infinite.
  constexpr double kLimit = 0.99999999999999;
  const double T = std::clamp((double(m.tanhMax) - m.tanhMin) * g + m.tanhMin, -kLimit, kLimit);
  const double atanhT = 0.5 * std::log((1.0 + T) / (1.0 - T));
  return static_cast<float>((atanhT - m.stretchMin) / m.stretchSpan / m.invZSpan + m.zMin);
}

}  // namespace bromlet
