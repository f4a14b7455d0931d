/*
 * Counts the stations of the valid list per month and per year. collectTemporalDistribution first
 * takes the year range from the cruise table, because yearCounts needs its final size before
 * countStation can place a station in a bin, and then reads the station headers one by one.
 * temporalPageTexts separately gathers the title and stamps shown beside the counts.
 */
#include "qelmp/views/temporal/temporal_distribution.h"

#include <algorithm>
#include <cmath>

#include "qelmp/collection/collection_paths.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/views/postscript/collection_stamp.h"
#include "qelmp/views/utility_services.h"

namespace qel {
namespace {

// Years of dates beyond this are taken as broken, not as a reason for a
// histogram of billions of bins.
constexpr double kYearLimit = 100000.0;

int32_t yearOfDate(double yyyymmdd) {
  // 19930615 * 0.0001 is 1993.0615, cut to 1993. The clamp comes before the cast because
  // converting a double outside the int32_t range is undefined.
  return static_cast<int32_t>(std::trunc(std::clamp(yyyymmdd * 0.0001, -kYearLimit, kYearLimit)));
}

void countStation(TemporalDistribution& d, const StationHeader& h) {
  if (h.month >= 1 && h.month <= 12) {
    const int32_t n = ++d.monthCounts[h.month - 1];
    d.maxMonthCount = std::max(d.maxMonthCount, n);
  }
  // Widened to 64 bits so that an extreme header year cannot overflow the subtraction.
  const int64_t bin = int64_t{h.year} - d.firstYear;
  if (bin >= 0 && bin < d.yearBins()) {
    const int32_t n = ++d.yearCounts[static_cast<size_t>(bin)];
    d.maxYearCount = std::max(d.maxYearCount, n);
  }
}

}  // namespace

std::unique_ptr<TemporalDistribution> collectTemporalDistribution(RCollection& c) {
  auto d = std::make_unique<TemporalDistribution>();
  // A negative validCruiseCount counts as 0, and one larger than the table is cut to the table's
  // size.
  const size_t cruises =
      std::min(c.selection.validCruises.size(), static_cast<size_t>(std::max(c.selection.validCruiseCount, 0)));
  for (size_t k = 0; k < cruises; ++k) {
    d->firstYear = std::min(d->firstYear, yearOfDate(c.selection.validCruises[k].dateMin));
    d->lastYear = std::max(d->lastYear, yearOfDate(c.selection.validCruises[k].dateMax));
  }
  // With no cruises lastYear stays below firstYear and yearCounts stays empty, so countStation
  // then counts months only. A range of 1990 to 1992 gives 3 bins.
  if (d->lastYear >= d->firstYear) d->yearCounts.assign(static_cast<size_t>(d->lastYear - d->firstYear + 1), 0);
  StationHeader h;
  int16_t counts[kStationVarSlots] = {};
  StationHeaderScan headers(c);
  for (int k = 1; k <= c.selection.validCount; ++k) {
    StationListEntry entry;
    // A station whose list entry or header cannot be read is left out of both charts.
    if (c.readValidStation(k, entry) && headers.read(entry.station, h, counts) == 0) countStation(*d, h);
  }
  return d;
}

TemporalPageTexts temporalPageTexts(const CollectionPaths& paths, const UtilityServices& services, int viewMode) {
  TemporalPageTexts texts;
  texts.title = paths.name;
  texts.appName = services.appName;
  texts.collection = collectionStampFor(paths, services, viewMode);
  return texts;
}

}  // namespace qel
