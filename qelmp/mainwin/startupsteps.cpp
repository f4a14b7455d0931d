/*
 * Each function here forwards one start-up step to the routine that does the work, and the two
 * that serve derived variables reach them through the collection's variablesToWrite.
 */
#include "qelmp/mainwin/startupsteps.h"

#include "bromlet/neutral_density.h"
#include "qelmp/collection/atm_history.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"

namespace qel {

void startupLoadDefaultPalette() { LoadPaletteFile("dummy"); }

void startupInitDrawingState(int canvasWidth, int canvasHeight, float pageWidth, float pageHeight) {
  InitCGS(&mCGS, &currentColor);
  setCanvasExtent(canvasWidth, canvasHeight, pageWidth, pageHeight);
}

void startupReadAtmosphericHistories(const AppPaths& paths, RCollection& collection) {
  readAtmHistories(paths.includeDir, collection.variablesToWrite({}).derived.atmHistories);
}

void startupInitNeutralDensity(bromlet::NeutralDensityTables& tables, RCollection& collection) {
  bromlet::NDinitialize(&tables);
  // Just the address is stored, so tables must stay alive for as long as the collection's derived
  // variables may use it.
  collection.variablesToWrite({}).derived.neutralDensity = &tables;
}

void startupOpenFile(RCollection& collection, const std::string& path, const std::string& unpackedFrom) {
  collection.openFile(path, unpackedFrom);
}

}  // namespace qel
