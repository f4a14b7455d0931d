/*
 * Formats one value, rounding only where digits remain: at 2 decimals 0.126 (12.6) is rounded,
 * 0.004 (0.4) is not.
 */
#include "qelmp/collection/value_text.h"

#include <cmath>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "bromlet/rounding.h"

namespace qel {

bool valueText(float value, int decimals, std::string& text) {
  if (value == bromlet::xmiss) return false;
  const double shown = std::fabs(value) * std::pow(10.0, decimals) > 2.0 ? bromlet::roundf(value, decimals) : value;
  text = platform::cformat("%g", shown);
  return true;
}

}  // namespace qel
