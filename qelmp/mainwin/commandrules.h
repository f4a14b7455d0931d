#pragma once
// Whether a menu command may run now: the one place of these rules. The
// dispatcher drops a command they refuse, batch command files skip its line,
// and every menu greys out its items that they refuse when it opens.
#include <functional>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/files/apppaths.h"

namespace qel {

class RCollection;
class RStation;

// What the rules read of one data window of the current view mode.
struct DataWindowState {
  int xVar = 0;  // negative: reversed axis
  int yVar = 0;
  int zVar = 0;
  int plotMode = 0;  // 0 dots, 1 and 2 gridded, 6 arrows, others (numbers, ...)
  bool colourShading = false;  // of the window's gridding properties
};

// The state the rules look at; they never change it.
struct CommandState {
  int runState = 0;
  int viewMode = -1;
  int canvasCleared = 0;
  const RCollection* collection = nullptr;
  const RStation* station = nullptr;  // the current station
  const AppPaths* paths = nullptr;    // the gazetteer and info-file tests
  int windowCount = 0;                // data windows of the current view mode
  int graphicsObjectCount = 0;
  int viewUndoLevel = -1;  // -1: no snapshot to undo to
  bool sectionReady = false;  // the section is set up
  // Data window n (1..20) of the current view mode.
  std::function<DataWindowState(int window)> window = [](int) { return DataWindowState{}; };
};

// The most graphics objects there may be.
inline constexpr int kMaxGraphicsObjects = 1000;

// Whether command id may run. context is a window (-1 background, 0 the
// station map, 1..20 a data window) or, for Edit Data, a variable number.
bool isCommandEnabled(const CommandState& state, MenuCommandId id, int context);

}  // namespace qel
