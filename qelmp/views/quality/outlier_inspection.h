#pragma once
// Inspection of the outlier list row by row: each listed value is made the
// current station and level and the user decides in a small dialog whether
// to leave it, flag it questionable or bad, or delete it. Changes go to the
// station in memory and the collection's log at once, and a changed station
// is written back when the inspection moves on to another station and at
// the end.
#include <string>

namespace qel {

class CurrentStation;
class RCollection;
class RStation;
class RunStatus;
struct UtilityServices;

// Choices of the action dialog.
enum OutlierAction : int { kActionLeave = 0, kActionQuestionable = 1, kActionBad = 2, kActionDelete = 3 };
// Results of the action dialog.
enum OutlierAnswer : int { kAnswerKeep = -1, kAnswerCancel = 0, kAnswerApply = 1, kAnswerApplyToAll = 2 };

// Runs the inspection on the list at listPath, with s (the main window's
// current station) as the station being edited. Returns the number of
// values changed; 0 at once when the list cannot be read. The selection
// criteria and the number of picked stations are as before afterwards,
// and the last inspected station and level are current.
int inspectOutliers(RCollection& c, CurrentStation& current, RunStatus& run, RStation& s, const std::string& listPath,
                    const UtilityServices& services);

}  // namespace qel
