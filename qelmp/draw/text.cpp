/*
 * Draws text on the canvas through the library's text routines and measures text for layouts. Each
 * drawing call makes a device that lasts until the call ends.
 */
#include "qelmp/draw/text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <algorithm>

#include "bromlet/drawing/text.h"
#include "bromlet/fonts.h"
#include "qelmp/draw/canvas_device.h"
#include "qelmp/draw/drawing_state.h"

namespace qel {

void CharOut(QPainter* p, char c, float rise, int pass, int k) {
  bromlet::drawing::CharOut(*canvasDevice(p, nullptr), c, rise, pass, 1, k);
}

void ScanString(QPainter* p, const char* text, float x, float y, float size, int pass) {
  bromlet::drawing::ScanString(*canvasDevice(p, nullptr), text, x, y, 0.0f, size, pass);
}

// The stream is accepted but not used: the device gets a null one, so this text reaches the canvas
// alone, as in DrawStringEx.
void DrawString(QPainter* p, PostScriptStream*, const char* text, float x, float y, float angle, float size) {
  bromlet::drawing::DrawString(*canvasDevice(p, nullptr), text, x, y, angle, size);
}

void DrawStringEx(QPainter* p, PostScriptStream*, const char* text, float x, float y, float angle, float size,
                  int lorg, int textColour, int boxColour, int frameColour, int frameWidth) {
  bromlet::drawing::DrawStringEx(*canvasDevice(p, nullptr), text, x, y, angle, size, lorg, textColour, boxColour,
                                 frameColour, frameWidth);
}

// Measures at the larger of the canvas and PostScript sizes, so the room suffices for either. Size
// 10 at factor 1 is 0.4 page units on paper, 16 pixels at 40 pixels per unit; if the canvas font
// has 13, 16 is taken.
bromlet::TextExtent layoutTextExtent(const char* text, float size) {
  const double onCanvas = fontPixelSize(1, size);
  const double inPostScript = kPostScriptTextPerPoint * mFS.sizeFactor * size * VY.pixPerPage;
  // Any device serves: the font is made for it in pixels and measured on it.
  static const QImage device(1, 1, QImage::Format_RGB32);
  const QFont font = drawingFont(mFS.textFace, std::max(onCanvas, inPostScript), device);
  const QFontMetricsF metrics(font, &device);
  return {metrics.horizontalAdvance(QString::fromLatin1(text)), metrics.ascent() + metrics.descent()};
}

}  // namespace qel
