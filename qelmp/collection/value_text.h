#pragma once
// The text with which a statistics field shows one value.
#include <string>

namespace qel {

// false for the missing value (the field keeps its text); otherwise the
// value, rounded to decimals when |value| x 10^decimals is above 2.0 (small
// values are not rounded away), formatted with "%g".
bool valueText(float value, int decimals, std::string& text);

}  // namespace qel
