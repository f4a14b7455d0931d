/*
 * Derives the axis ranges, tick steps and step-line points of the two histograms from the counts
 * alone, in user coordinates, so that the painter page and the EPS writer draw the same charts.
 */
#include "qelmp/views/temporal/temporal_charts.h"

#include <algorithm>

#include "bromlet/autoscale.h"

namespace qel {
namespace {

// The nice maximum and ticks of a count axis from 0; a chart that counted
// nothing runs from 0 to the nice maximum of 0.
float temporalCountAxis(int32_t maxCount, ChartTicks& ticks) {
  float min = 0.0f, max = 0.0f;
  bromlet::AutoScale(0.0f, static_cast<float>(std::max(maxCount, 0)), &min, &max, &ticks.start, &ticks.minor,
                     &ticks.major);
  return max;
}

}  // namespace

TemporalCharts temporalCharts(const TemporalDistribution& d) {
  TemporalCharts charts;
  charts.monthMax = temporalCountAxis(d.maxMonthCount, charts.monthY);
  charts.yearMax = temporalCountAxis(d.maxYearCount, charts.yearY);
  // Without year bins firstYear and lastYear still hold their start values, so the default axis
  // from 0 to 1 is kept.
  if (d.yearBins() > 0) {
    charts.yearXMin = static_cast<float>(d.firstYear);
    charts.yearXMax = static_cast<float>(d.lastYear + 1);
  }
  float min = 0.0f, max = 0.0f;
  // The ticks are scaled up to the last year itself, not to the closing edge of its bin: for 1990
  // to 1992 the axis ends at 1993 but the scaling at 1992.
  bromlet::AutoScale(charts.yearXMin, charts.yearXMax - 1.0f, &min, &max, &charts.yearX.start, &charts.yearX.minor,
                     &charts.yearX.major);
  charts.yearX.minor = std::max(charts.yearX.minor, 1.0f);
  charts.yearX.major = std::max(charts.yearX.major, 1.0f);
  return charts;
}

std::vector<std::pair<float, int32_t>> temporalStepLine(float x0, const int32_t* counts, int n) {
  std::vector<std::pair<float, int32_t>> points;
  if (n < 1) return points;
  points.reserve(static_cast<size_t>(2 * n));
  points.emplace_back(x0, counts[0]);
  for (int k = 1; k <= n; ++k) {
    points.emplace_back(x0 + static_cast<float>(k), counts[k - 1]);
    // The last edge has no bin after it, so counts[n] is not read. Counts {3, 5} from x0 = 0 give
    // (0,3), (1,3), (1,5), (2,5).
    if (k < n) points.emplace_back(x0 + static_cast<float>(k), counts[k]);
  }
  return points;
}

}  // namespace qel
