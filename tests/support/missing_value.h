#pragma once
// The missing-value marker as the tests write it.
#include "bromlet/constants.h"

namespace qel::test {

inline constexpr float kMiss = bromlet::xmiss;

}  // namespace qel::test
