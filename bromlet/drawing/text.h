#pragma once
// Text over a drawing device: the two-pass layout engine (measure, then
// draw character by character from the box the label origin places), with
// the in-line escapes "~#" text font, "~$" symbol font, "~_c" subscript c
// and "~^c" superscript c; any other "~" is drawn as it stands. Text goes to
// the device's surface only: PostScript writers write their own text.
#include "bromlet/drawing/device.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// Makes the font of kind (1 text, 2 symbol; on the canvas 3 the PostScript
// face) at size current, turned angle tenths of a degree where the back end
// turns its fonts, and records it in the drawing state.
void SetMYFont(Device& dev, int kind, float size, int angle);
// Label origin: mCGS.lorg, the layout offsets in dli and the back end's
// text alignment.
void SetLorgVal(Device& dev, int code);
// Pass 0 measures text for user point (x, y) into dli and places its box;
// pass 1 draws it from the position pass 0 left, angle in degrees.
void ScanString(Device& dev, const char* text, float x, float y, float angle, float size, int pass);
// Measures (pass 0) or draws (pass 1) output character k, shifted by shift
// line heights; advance moves the position on by the width measured for k.
void CharOut(Device& dev, char c, float shift, int pass, int advance, int k);

// Text at a user point with the current label origin, turned angle degrees
// counter-clockwise about it: a blank box behind it when mCGS.doFill is set,
// its box framed (mCGS.lineWidth) when mCGS.frameText is set.
void DrawString(Device& dev, const char* text, float x, float y, float angle, float size);
// As DrawString with its own label origin (the previous one restored) and
// colours: the box filled in boxColour and framed in frameColour with the
// line-width index frameWidth where those are palette colours.
void DrawStringEx(Device& dev, const char* text, float x, float y, float angle, float size, int lorg,
                  int textColour, int boxColour, int frameColour, int frameWidth);

}  // namespace drawing
}  // namespace bromlet
