// The positions of a gridding set's points: dots on the device and a
// DataPointMarks block in PostScript.
#include <algorithm>
#include <vector>

#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/field_drawing.h"
#include "bromlet/objective_analysis.h"
#include "bromlet/postscript.h"
#include "platform/cnumeric.h"

namespace bromlet {

using qel::platform::cformat;

void OAMarkDataPos(RasterSurface* hdc, PostScriptFile* ps, const OASet* set, float size, int colour, int which) {
  if (!set) return;
  const int n = std::min({set->nPoints, static_cast<int>(set->x.size()), static_cast<int>(set->y.size()),
                          static_cast<int>(set->inUse.size())});
  if (n < 1) return;
  if (hdc) {
    std::vector<float> xs, ys;
    for (int k = 0; k < n; ++k) {
      if ((set->inUse[k] != 0) != (which != 0)) continue;
      xs.push_back(set->x[k]);
      ys.push_back(set->y[k]);
    }
    SetColor(colour);
    SetDoFill(hdc, 1);
    DrawDots(hdc, xs.data(), ys.data(), static_cast<int>(xs.size()), size * 0.1f);
    SetColor(0);
  }
  if (ps) {
    // The file lists the points in use whichever set the device shows.
    ps->write("\n%%PS-OBJECT: DataPointMarks begin\n");
    PSSetColor(ps, colour);
    ps->write(cformat("/d { %5.3f dotr } bind def /fill? true def %s\n", size, "very_thin_line"));
    std::string points;
    for (int k = 0; k < n; ++k)
      if (set->inUse[k] != 0) points += cformat("%g %g d\n", set->x[k], set->y[k]);
    ps->write(points);
    ps->write("0 setgray /fill? false def\n%%PS-OBJECT: DataPointMarks end\n\n");
    ps->forgetState();
  }
}

}  // namespace bromlet
