#pragma once
// Find Outliers: every value of one variable, over the stations of the
// valid-station list, that lies outside an accepted range goes into the
// outlier list; the user then sees the count, may view the list and may
// inspect and edit the values one by one.
#include <string>

namespace qel {

class CurrentStation;
class RCollection;
class RStation;
class RunStatus;
struct UtilityServices;

inline constexpr char kOutlierScanCaption[] = "Identifying outliers ...";

struct OutlierScanResult {
  int count = 0;
  bool aborted = false;  // Escape stopped the scan: the list holds what was found until then
  bool opened = false;   // the list could be created
};

// Writes the outlier list of variable v (values < min or > max; missing
// values never) to listPath, reading every station of the valid-station
// list into s (quality filter and derived variables applied). The
// progress display runs meanwhile. A scan that finds nothing leaves no file.
OutlierScanResult writeOutlierList(RCollection& c, RunStatus& run, RStation& s, int v, float min, float max,
                                   const std::string& listPath);

// The command: the range dialog on DlgParamBlock, then scanOutliers.
void findOutliers(RCollection& c, CurrentStation& current, RunStatus& run, RStation& s,
                  const UtilityServices& services);

// The command after its range dialog: the scan with only v and what it
// depends on loaded, the report, and when values were changed, the replot
// of the windows that show v. The load flags and the current station are as
// before afterwards. Returns the number of outliers found.
int scanOutliers(RCollection& c, CurrentStation& current, RunStatus& run, RStation& s, int v, float min, float max,
                 const UtilityServices& services);

// Tells the user what the scan found; with outliers, offers the list in the
// text viewer and, for a stored variable, the inspection. Returns the number
// of values the inspection changed.
int reportOutliers(RCollection& c, CurrentStation& current, RunStatus& run, RStation& s, const std::string& listPath,
                   int v, const OutlierScanResult& scan, const UtilityServices& services);

}  // namespace qel
