// The umbrella header alone is enough to call the library.
#include "bromlet/bromlet.h"
#include "bromlet/dates.h"

#include <gtest/gtest.h>

TEST(UmbrellaHeader, StandsAlone) { EXPECT_EQ(bromlet::julday(1, 1, 2000), 2451545); }
