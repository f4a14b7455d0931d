#include "qelmp/draw/text.h"

#include "bromlet/drawing/text.h"
#include "qelmp/draw/canvas_device.h"

namespace qel {

void CharOut(QPainter* p, char c, float rise, int pass, int k) {
  bromlet::drawing::CharOut(*canvasDevice(p, nullptr), c, rise, pass, 1, k);
}

void ScanString(QPainter* p, const char* text, float x, float y, float size, int pass) {
  bromlet::drawing::ScanString(*canvasDevice(p, nullptr), text, x, y, 0.0f, size, pass);
}

void DrawString(QPainter* p, PostScriptStream*, const char* text, float x, float y, float angle, float size) {
  bromlet::drawing::DrawString(*canvasDevice(p, nullptr), text, x, y, angle, size);
}

void DrawStringEx(QPainter* p, PostScriptStream*, const char* text, float x, float y, float angle, float size,
                  int lorg, int textColour, int boxColour, int frameColour, int frameWidth) {
  bromlet::drawing::DrawStringEx(*canvasDevice(p, nullptr), text, x, y, angle, size, lorg, textColour, boxColour,
                                 frameColour, frameWidth);
}

}  // namespace qel
