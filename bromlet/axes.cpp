#include "bromlet/axes.h"

#include <algorithm>
#include <cmath>

#include "bromlet/strings.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

// Truncation of an index held within a range that no axis exceeds, so that
// wild spacings cannot overflow the integer.
int truncIndex(double v) {
  constexpr double kLimit = 1.0e9;
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

// Whether x is a whole number to the precision of a float.
bool whole(double x) { return std::fabs(x - std::round(x)) <= 1.0e-5 * std::fabs(x); }

// The power of ten of a step's last digit: -2 for 0.25, 3 for 5000; a step
// of no short decimal form (a third) counts one digit beyond its first.
int lastDigitPower(double step) {
  const int first = static_cast<int>(std::floor(std::log10(step) + 1.0e-6));
  for (int power = first; power >= first - 3; --power)
    if (whole(step / std::pow(10.0, power))) return power;
  return first - 1;
}

}  // namespace

int labelDigits(float v, float spacing) {
  constexpr int kPlain = 6, kFloatDigits = 9;
  const double step = std::fabs(static_cast<double>(spacing));
  const double size = std::fabs(static_cast<double>(v));
  if (!(step > 0.0) || !std::isfinite(step) || !(size > 0.0) || !std::isfinite(size)) return kPlain;
  const int needed = static_cast<int>(std::floor(std::log10(size) + 1.0e-9)) - lastDigitPower(step) + 1;
  return std::clamp(needed, kPlain, kFloatDigits);
}

void SetAxisAnnotationPos(int* first, int* last, float* spacing, float start, float minimum, float maximum,
                          float length) {
  if (*spacing == 0.0f || !std::isfinite(*spacing)) {
    *first = 0;
    *last = -1;
    return;
  }
  for (int pass = 0; pass < 2; ++pass) {
    const int a = truncIndex(static_cast<float>((minimum - start) / *spacing));
    const int b = truncIndex(static_cast<float>((maximum - start) / *spacing));
    *last = std::max(a, b);
    *first = std::min(a, b);
    if (*first == *last) *last = *first + 1;
    const int k = length > 0.0f ? truncIndex((static_cast<double>(*last) - *first) / length) + 1 : 1;
    *spacing = static_cast<float>(k) * *spacing;
    if (k <= 1) break;
  }
}

bool axisTickRange(float lo, float hi, float start, float tic, int* first, int* last) {
  if (tic == 0.0f || !std::isfinite(tic)) return false;
  const int a = truncIndex((lo - start) / tic);
  const int b = truncIndex((hi - start) / tic);
  *first = std::min(a, b);
  *last = std::max(a, b);
  return static_cast<double>(*last) - *first < kMaxAxisTicks;
}

std::string axisLabelText(float v, float spacing) {
  if (std::fabs(v / spacing) < 1.0e-5f) v = 0.0f;
  std::string text = qel::platform::cformat("%.*g", labelDigits(v, spacing), v);
  return Tstrip(text.data());
}

}  // namespace bromlet
