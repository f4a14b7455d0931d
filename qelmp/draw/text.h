#pragma once
// Text on the canvas: a small layout engine with the escapes "~#" (text
// font), "~$" (symbol font), "~_" and "~^" (the next character as subscript
// or superscript), label origins, rotation, box and frame. Text is drawn on
// the screen only; PostScript writers write their own text commands, so the
// stream arguments are not used. The layout of the last text is bromlet::dli
// (lineHeight holds the box height, 1.2 line heights; charHeight the line
// height).
#include "bromlet/contour_label_layout.h"
#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

// Pass 0 measures text for the user point (x, y) into dli; pass 1 draws it
// from the cursor pass 0 left. An empty text does nothing.
void ScanString(QPainter* p, const char* text, float x, float y, float size, int pass);
// Measures (pass 0) or draws (pass 1) character number k of the last text at
// the cursor, raised by rise box heights.
void CharOut(QPainter* p, char c, float rise, int pass, int k);

// Text at a user point with the current label origin, turned angle degrees
// counter-clockwise about it; a white box behind it when doFill is set, its
// box framed when frameText is set.
void DrawString(QPainter* p, PostScriptStream* ps, const char* text, float x, float y, float angle, float size);
// As DrawString with its own label origin (the previous one restored) and
// colours: a box filled in boxColour and a frame of frameColour, frameWidth
// (a line-width index) when those are palette colours.
void DrawStringEx(QPainter* p, PostScriptStream* ps, const char* text, float x, float y, float angle, float size,
                  int lorg, int textColour, int boxColour, int frameColour, int frameWidth);
// The pixels a text of size points takes in the text font at the larger of
// its sizes on the canvas and in print: a layout made from it serves both.
bromlet::TextExtent layoutTextExtent(const char* text, float size);

}  // namespace qel
