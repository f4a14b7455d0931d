#pragma once
// The graphics objects the program places itself: the axis and title
// annotations around a data window and the unit arrow of a vector window.
// Both are automatic objects, made again with every plot of their window.
#include <string>

#include "qelmp/views/model/gobjects.h"

namespace qel {

struct VariableSet;
struct WindowSettings;

// An annotation of owner 0 (below a window), 1 (left of it) or 2 (above
// it), drawn after the data; only the title above can be dragged. 1 when
// made, 0 for an empty text or a full table.
int addProgramAnnotation(int owner, int parentWin, int coordsWin, const std::string& text, int textColor, int ptSize,
                         float orientation, float x, float y, int textAlign, int boxFlag, int frameFlag);

// The label of a vector window's unit arrow: the arrow scale (units per
// cm) and the unit of the x-component variable's label (what lies after
// its "[", without "]").
std::string unitArrowText(const VariableSet& variables, int viewMode, const WindowSettings& window);

// The unit arrow of data window n: a 1 cm arrow in the colour of the
// window's arrow settings, labelled with unitArrowText.
void addUnitArrow(const VariableSet& variables, int viewMode, const WindowSettings& window, int n, int textSize);

}  // namespace qel
