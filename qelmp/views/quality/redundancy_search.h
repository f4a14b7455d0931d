#pragma once
// The search for redundant stations: a station is redundant with an earlier
// one when their times, longitudes and latitudes all differ by less than the
// tolerances. Stations are taken in order; each one not yet listed collects
// every later station not yet listed that is redundant with it, and those
// are listed once and compared no more. Stations are binned by position and
// time in cells as wide as the tolerances, so that a station is compared
// only with the stations of its own and the neighbouring cells.
#include <functional>
#include <limits>
#include <vector>

namespace qel {

struct RedundancyTolerances {
  int days = 0;       // taken as at least 0.01 days
  float lon = 0.01f;  // degrees, taken as at least 1e-8
  float lat = 0.01f;
};

// Where and when a station was taken: longitude and latitude in degrees as
// the header holds them, time in days on a continuous day count.
struct StationPlace {
  float lon = 0.0f;
  float lat = 0.0f;
  double day = 0.0;
};

// The place of a station whose header cannot be read: redundant with none.
inline constexpr StationPlace kUnreadablePlace{0.0f, 0.0f, std::numeric_limits<double>::quiet_NaN()};

// Whether a place takes part in the search (finite numbers).
bool isUsablePlace(const StationPlace& place);

// Longitude in 0..360.
double wrappedRedundancyLongitude(double lon);

// The pair test. Longitudes are compared around the globe (359.995 and
// 0.001 lie 0.006 degrees apart).
class RedundancyTest {
 public:
  explicit RedundancyTest(const RedundancyTolerances& tolerances);
  bool redundant(const StationPlace& a, const StationPlace& b) const;
  // Differences in units of the tolerances.
  double lonScale() const { return lonScale_; }
  double latScale() const { return latScale_; }
  double dayScale() const { return dayScale_; }

 private:
  double lonScale_;
  double latScale_;
  double dayScale_;
};

// A reference station (1-based number) and its redundant later stations, ascending.
struct RedundantGroup {
  int reference = 0;
  std::vector<int> duplicates;
};

// The groups of places[0..N-1] (station n at index n - 1), in reference
// order. keepGoing is asked before each station (0-based index) and ends the
// search when it answers false; the groups found until then are returned.
std::vector<RedundantGroup> findRedundantGroups(const std::vector<StationPlace>& places,
                                                const RedundancyTolerances& tolerances,
                                                const std::function<bool(int index)>& keepGoing);

}  // namespace qel
