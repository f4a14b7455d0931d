/*
 * Marks the points of a gridding set as filled dots on the surface and as a list of short commands
 * in PostScript. OAMarkDataPos settles one point count for both outputs, and each is skipped when
 * the device lacks it.
 */
#include "bromlet/drawing/data_point_marks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bromlet/drawing/symbols.h"
#include "bromlet/objective_analysis.h"
#include "bromlet/postscript.h"
#include "platform/cnumeric.h"

namespace bromlet::drawing {

namespace {

using qel::platform::cformat;

// The points every array of the set holds.
int pointCount(const OASet& set) {
  // The smallest length bounds the loops: nPoints of 50 with 40 inUse entries gives 40, so no
  // index runs past an array.
  return std::min({set.nPoints, static_cast<int>(set.x.size()), static_cast<int>(set.y.size()),
                   static_cast<int>(set.inUse.size())});
}

void drawDots(Device& dev, const OASet& set, int n, float size, int colour, int which) {
  std::vector<float> xs, ys;
  for (int k = 0; k < n; ++k) {
    // Both sides are reduced to true or false first, so a which of 2 matches an inUse of 1.
    if ((set.inUse[k] != 0) != (which != 0)) continue;
    xs.push_back(set.x[k]);
    ys.push_back(set.y[k]);
  }
  dev.setColour(colour);
  dev.setFill(1);
  DrawDots(dev, xs.data(), ys.data(), static_cast<int>(xs.size()), size * 0.1f);
  dev.setColour(0);
}

void writeMarks(Device& dev, const OASet& set, int n, float size, int colour, const DataMarkPostScript& text) {
  PostScriptFile* ps = dev.ps();
  ps->write("\n%%PS-OBJECT: DataPointMarks begin\n");
  dev.psColour(colour);
  // The dot size is fixed once in the procedure d, leaving two coordinates per point. A dotFactor
  // of 2 and size 1.5 give "3.000 dotr".
  std::string marks = cformat("/d { %5.3f dotr } bind def /fill? true def %s\n", text.dotFactor * size, text.lineWidth);
  for (int k = 0; k < n; ++k) {
    if (set.inUse[k] != 0) marks += cformat("%g %g d\n", set.x[k], set.y[k]);
  }
  ps->write(marks);
  ps->write(cformat("%s\n%%%%PS-OBJECT: DataPointMarks end\n\n", text.reset));
  // The marks' width and reset commands went out as plain text, unknown to the writer.
  ps->forgetState();
}

}  // namespace

void OAMarkDataPos(Device& dev, const OASet* set, float size, int colour, int which, const DataMarkPostScript& text) {
  if (!set) return;
  const int n = pointCount(*set);
  if (dev.onScreen()) drawDots(dev, *set, n, size, colour, which);
  if (dev.ps()) writeMarks(dev, *set, n, size, colour, text);
}

}  // namespace bromlet::drawing
