// PostScript text of contour paths and labels.
#include <string>

#include "bromlet/contour.h"
#include "bromlet/contour_output.h"
#include "bromlet/contour_plane.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"
#include "platform/cnumeric.h"

namespace bromlet {

using qel::platform::cformat;

namespace {

void writePoints(PostScriptFile* ps, float level, int format, const float* points, int n) {
  if (!ps || n < 2 || !points) return;
  std::string text;
  if (format == 0) {
    text = cformat("\n\n%%%%labl: (%g)\nnp\n%g %g M\n", level, points[0], points[1]);
    for (int i = 1; i < n; ++i) text += cformat("%g %g L\n", points[2 * i], points[2 * i + 1]);
    text += "stroke\n\n";
  } else if (format == 1) {
    text = cformat("%d %d\n", n, n);
    for (int i = 0; i < n; ++i) text += cformat("%g %g\n", points[2 * i], points[2 * i + 1]);
  }
  ps->write(text);
}

}  // namespace

void CTwritePath(PostScriptFile* ps, float level, int format) { writePoints(ps, level, format, Vfp, nVp); }

void CTwritePath(PostScriptFile* ps, float level, int format, const TracedPath& path) {
  writePoints(ps, level, format, path.user.data(), path.size());
}

void CTwriteLabel(PostScriptFile* ps, const ContourLabel& label) {
  if (!ps) return;
  // The colour is written every time: the procedures and the gsave/grestore
  // around labels change colours in ways the file does not follow.
  ps->forgetColour();
  PSSetColor(ps, label.colour);
  ps->write(cformat("%d SetMyFont %s", label.size, label.fill ? "/fill? true def\n" : "/fill? false def\n"));
  ps->forgetState();
  ps->write(cformat("(%g) %g %g %g rotatedText\n\n", label.value, label.angle, label.x, label.y));
}

}  // namespace bromlet
