#include "qelmp/mainwin/startupsteps.h"

namespace qel {

// Each body stays empty until the routine named in the header exists.
void startupLoadDefaultPalette() {}
void startupInitDrawingState(int, int, float, float) {}
void startupReadAtmosphericHistories(const AppPaths&) {}
void startupInitNeutralDensity() {}
void startupRunCommandFile(const std::string&) {}
void startupOpenFile(RCollection&, const std::string&) {}

}  // namespace qel
