/*
 * Draws the same stamp for two targets, through the drawing helpers on the canvas and as raw
 * operators in the PostScript stream; either target may be null.
 */
#include "qelmp/views/postscript/window_stamp.h"

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"

namespace qel {

void writePSStamp(QPainter* p, PostScriptStream* ps, float size, int colour, const std::string& name) {
  if (p) {
    SetColor(colour);
    // The name stands outside the viewport, so clipping is off while it is drawn; at size 12 the
    // gap is 0.25 * 12 / 28.35, about 0.11 cm.
    ClipVWP(p, 0);
    SetLorgVal(p, 5);
    SetDoFill(p, 0);
    DrawString(p, nullptr, name.c_str(), VX.umax + VX.userPerPage * 0.25f * size / 28.35f, VY.umin, 90.0f, size);
    ClipVWP(p, mCGS.clipToViewport);
  }
  if (!ps) return;
  ps->write("\n%%PS-OBJECT: QEL_Stamp begin\n/fill? false def /stroke? false def /lorg 5 def\n");
  PSSetColor(ps, colour);
  ps->write(platform::cformat("%g dfltFont getfont\n/labl [(%s)] def\n", size, name.c_str()) +
            platform::cformat("xmax %g rxd-h smul add ymin 3 ryd-h smul sub vertlabl\n", 0.25f * size) +
            platform::cformat("/lorg 0 def 12 SetMyFont %s\n%%%%PS-OBJECT: QEL_Stamp end\n\n", bromlet::szPSlWidth[0]));
  ps->forgetState();
}

}  // namespace qel
