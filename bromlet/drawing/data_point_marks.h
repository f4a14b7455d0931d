#pragma once
// The positions of a gridding set's points over a drawing device: dots on
// the device's surface and a "DataPointMarks" object in its PostScript.
#include "bromlet/drawing/device.h"

namespace bromlet {

struct OASet;

namespace [[gnu::visibility("hidden")]] drawing {

// What the back ends write differently round the marks in PostScript.
struct DataMarkPostScript {
  float dotFactor = 1;              // the dot procedure's size per mark size
  const char* lineWidth = nullptr;  // the line width command before the marks
  const char* reset = nullptr;      // the commands that end the marks' state
};

// Dots of size / 10 in colour index colour on the surface at the points in
// use (which != 0) or out of use (which == 0); the PostScript lists the
// points in use whatever which says.
void OAMarkDataPos(Device& dev, const OASet* set, float size, int colour, int which, const DataMarkPostScript& text);

}  // namespace drawing
}  // namespace bromlet
