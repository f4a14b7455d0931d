#include "qelmp/mainwin/startupsteps.h"

#include "bromlet/neutral_density.h"
#include "qelmp/collection/atm_history.h"
#include "qelmp/collection/rcollection.h"

namespace qel {

// Each empty body stays empty until the routine named in the header exists.
void startupLoadDefaultPalette() {}
void startupInitDrawingState(int, int, float, float) {}

void startupReadAtmosphericHistories(const AppPaths& paths, RCollection& collection) {
  readAtmHistories(paths.includeDir, collection.derived.atmHistories);
}

void startupInitNeutralDensity(bromlet::NeutralDensityTables& tables, RCollection& collection) {
  bromlet::NDinitialize(&tables);
  collection.derived.neutralDensity = &tables;
}

void startupOpenFile(RCollection& collection, const std::string& path) { collection.openFile(path); }

}  // namespace qel
