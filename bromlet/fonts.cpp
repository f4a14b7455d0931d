/*
 * Holds the shared font settings and text layout, chooses font names, and works out where a
 * measured text goes. lorgOffsets turns a label-origin code into fractions of the text size, and
 * placeTextBox uses those fractions, with the measured width and line height, to place the rotated
 * box and the drawing start. The functions work on the records passed to them, not directly on the
 * globals.
 */
#include "bromlet/fonts.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "bromlet/drawing_state.h"

namespace bromlet {

FontSet mFS;
TextLayout dli;

namespace {

template <size_t N>
void setText(char (&field)[N], const char* text) {
  // N comes from the array itself, so a long name is cut to N - 1 characters and still terminated.
  std::snprintf(field, N, "%s", text);
}

}  // namespace

void SetDfltFont(FontSet* fonts) {
  fonts->sizeFactor = 1.0f;
  fonts->weightIndex = 3;
  fonts->italic = 0;
  fonts->underline = 0;
  fonts->strikeOut = 0;
  setText(fonts->textFace, "Arial");
  setText(fonts->symbolFace, "Symbol");
  setText(fonts->psFontName, "Helvetica");
}

void SetPSFontName(FontSet* fonts) {
  const bool bold = fonts->weightIndex == 3;
  const bool italic = fonts->italic != 0;
  const char* name = "Helvetica";
  // The family name may stand anywhere in the face but its case must match: "Times New Roman"
  // counts as Times. Nothing updates the result when the face or style changes later.
  if (std::strstr(fonts->textFace, "Times")) {
    if (bold && italic) name = "Times-BoldItalic";
    else if (italic) name = "Times-Italic";
    else if (bold) name = "Times-Bold";
  } else if (std::strstr(fonts->textFace, "Courier")) {
    if (bold && italic) name = "Courier-BoldOblique";
    else if (italic) name = "Courier-Oblique";
    else if (bold) name = "Courier-Bold";
  } else {
    if (bold && italic) name = "Helvetica-BoldOblique";
    else if (italic) name = "Helvetica-Oblique";
    else if (bold) name = "Helvetica-Bold";
  }
  setText(fonts->psFontName, name);
}

void lorgOffsets(int code, double* x, double* y) {
  static const double kOffsets[9][2] = {{-0.5, -0.5}, {-0.5, -1.0}, {-0.5, 0.0}, {-1.0, -1.0}, {-1.0, 0.0},
                                        {0.0, -1.0},  {0.0, 0.0},   {-1.0, -0.5}, {0.0, -0.5}};
  // Row 0 is the centre and serves codes outside 1..8.
  const int row = code >= 1 && code <= 8 ? code : 0;
  *x = kOffsets[row][0];
  *y = kOffsets[row][1];
}

void placeTextBox(TextLayout& t, double xp, double yp, double margin, double angleDegrees, bool italic) {
  const double a = angleDegrees * M_PI / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  // The margin is added to the stored width, so call this once per measurement; a second call
  // would widen the box again.
  t.width += margin;
  const double A = t.lorgX * t.width;
  const double B = t.lorgY * t.lineHeight;
  double px[5], py[5];
  // Corner 0 is the start of the text's lower edge, with pixel y growing downward. Centred on
  // (200, 100) at angle 0 with width 100 and line height 24, it is (150, 112); the others follow
  // at (250, 112), (250, 88) and (150, 88).
  px[0] = xp + A * c - B * s;
  py[0] = yp - A * s - B * c;
  px[1] = px[0] + t.width * c;
  py[1] = py[0] - t.width * s;
  px[2] = px[1] - t.lineHeight * s;
  py[2] = py[1] - t.lineHeight * c;
  px[3] = px[2] - t.width * c;
  py[3] = py[2] + t.width * s;
  px[4] = px[0];
  py[4] = py[0];
  for (int i = 0; i < 5; ++i) {
    t.boxX[i] = px[i];
    t.boxY[i] = py[i];
    t.box[i] = {truncToPixel(px[i]), truncToPixel(py[i])};
  }
  // Drawing starts half a margin in, or a quarter for italics, and half the extra line height up
  // from corner 0, both turned with the text.
  const double u = margin * (italic ? 0.25 : 0.5);
  const double v = t.lineExtra * t.charHeight * 0.5;
  t.curX = static_cast<float>(px[0] + u * c - v * s);
  t.curY = static_cast<float>(py[0] - u * s - v * c);
}

}  // namespace bromlet
