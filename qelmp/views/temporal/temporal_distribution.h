#pragma once
// Temporal Distribution: how the stations of the valid-station list spread
// over the calendar months (all years together) and over the years, drawn
// as two histograms on one portrait page, on the screen, a printer or as
// Encapsulated PostScript.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/draw/stamps.h"

class QPainter;

namespace qel {

struct CollectionPaths;
class CurrentStation;
class RCollection;
class RunStatus;
struct UtilityServices;

inline constexpr int32_t kNoCountYet = -9999999;

struct TemporalDistribution {
  int32_t maxMonthCount = kNoCountYet;
  int32_t maxYearCount = kNoCountYet;
  int32_t firstYear = 10000000;  // of the valid-list cruise table
  int32_t lastYear = kNoCountYet;
  int32_t monthCounts[12] = {};     // January first
  std::vector<int32_t> yearCounts;  // bin k: the year firstYear + k

  int yearBins() const { return static_cast<int>(yearCounts.size()); }
};

// The year range from the cruise table of the valid-station list, the
// counts from the headers of the list's stations: a month outside 1..12 or a
// year outside the range is not counted on that chart.
std::unique_ptr<TemporalDistribution> collectTemporalDistribution(RCollection& c);

// What the page shows besides the counts: the title and the stamps.
struct TemporalPageTexts {
  std::string title;    // the collection name
  std::string appName;  // the stamp beside each chart
  CollectionStamp collection;
};
TemporalPageTexts temporalPageTexts(const CollectionPaths& paths, const UtilityServices& services, int viewMode);

// The page drawn into a width x height pixel area standing for 21 x 30 cm;
// fontScale multiplies the label sizes; stamp 1 adds the collection stamp.
void drawTemporalDistribution(QPainter* p, const TemporalPageTexts& texts, const TemporalDistribution& d, int width,
                              int height, float fontScale, int stamp);
// The font scale of the page on a width x height screen area: 0.75, or
// more where the labels would otherwise be smaller than text of textPixels
// (the screen's own text) and hard to read.
float temporalScreenFontScale(int width, int height, double textPixels);

// Asks for the file (starting in the collection's picture directory, which
// then becomes the chosen file's) and writes the page as EPS; 1 when written.
int writeTemporalDistributionEPS(CollectionPaths& paths, const TemporalDistribution& d, const TemporalPageTexts& texts,
                                 const UtilityServices& services);

// The command: the dialog over the valid-station list; nothing without stations.
void showTemporalDistribution(RCollection& c, CurrentStation& current, RunStatus& run, const UtilityServices& services,
                              int viewMode);

}  // namespace qel
