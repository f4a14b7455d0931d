#pragma once
// The axes and step lines of the two temporal-distribution charts, the same
// for the screen, the printer and the EPS file.
#include <cstdint>
#include <utility>
#include <vector>

#include "qelmp/views/temporal/temporal_distribution.h"

namespace qel {

struct ChartTicks {
  float start = 0.0f;
  float minor = 0.0f;
  float major = 0.0f;
};

struct TemporalCharts {
  float monthMax = 0.0f;  // nice maximum of the month counts
  ChartTicks monthY;
  float yearMax = 0.0f;
  ChartTicks yearY;
  // The year axis runs from the first year to the end of the last year's bin.
  float yearXMin = 0.0f;
  float yearXMax = 1.0f;
  ChartTicks yearX;  // steps of at least one year
};

TemporalCharts temporalCharts(const TemporalDistribution& d);

// The step line over n bins from x0: (x0, c0), then at each bin edge k the
// count before and after it: 2n points.
std::vector<std::pair<float, int32_t>> temporalStepLine(float x0, const int32_t* counts, int n);

}  // namespace qel
