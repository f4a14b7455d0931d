/*
 * Lays out and draws one line of text in two passes of ScanString over the same string. Pass 0
 * measures each character through CharOut, adds up the width in dli and places the box and
 * starting position; pass 1 walks the string again and draws from that position using the recorded
 * widths. The passes share dli, mCGS and the width store, so another text must not be measured
 * between them. DrawString and DrawStringEx wrap the passes with box, colour and frame. A back end
 * that turns the layout itself gets it unturned, relative to the anchor.
 */
#include "bromlet/drawing/text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/contour_label_layout.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/lifecycle.h"

namespace bromlet::drawing {

namespace {

// Widths of the characters of the last text measured, where the back end
// keeps them outside the point buffer.
std::vector<float>& listedWidths() {
  // One list serves every device and call, and lasts only until the next measuring pass clears it.
  static std::vector<float> widths;
  return widths;
}

// The angle the layout itself is turned by: none where the back end turns
// the whole layout about its anchor.
float layoutAngle(Device& dev, float angle) { return dev.textConventions().painterTurnsText ? 0.0f : angle; }

const char* faceOf(const TextConventions& conventions, int kind) {
  if (kind == kSymbolFont) return mFS.symbolFace;
  return conventions.psFontKind && kind == 3 ? mFS.psFontName : mFS.textFace;
}

void recordWidth(const TextConventions& conventions, int k, const TextExtent& extent) {
  if (conventions.extentsInPointBuffer) {
    // Each character takes two floats, width then height, so character k sits at 2k and 2k + 1;
    // recordedWidth relies on this spacing.
    Vfp[2 * k] = static_cast<float>(extent.width);
    Vfp[2 * k + 1] = static_cast<float>(extent.height);
    return;
  }
  auto& widths = listedWidths();
  if (static_cast<size_t>(k) >= widths.size()) widths.resize(static_cast<size_t>(k) + 1);
  widths[static_cast<size_t>(k)] = static_cast<float>(extent.width);
}

float recordedWidth(const TextConventions& conventions, int k) {
  if (conventions.extentsInPointBuffer) return Vfp[2 * k];
  const auto& widths = listedWidths();
  return static_cast<size_t>(k) < widths.size() ? widths[static_cast<size_t>(k)] : 0.0f;
}

// A box laid out unturned about the anchor pixel, for a back end that turns
// it: the baseline 0.244 character heights above the bottom, the first
// character half a margin in (0.4 of one in italics).
void placeUnturnedBox(double xp, double yp, double margin) {
  // The margin must be added first, because the anchor offset is a fraction of the full box width:
  // with lorgX = -0.5, a full width of 100 and the anchor at 200, the left edge falls at 150.
  dli.width += margin;
  const double x0 = dli.lorgX * dli.width + xp;
  const double y0 = yp - dli.lorgY * dli.lineHeight;
  // The corners run bottom left, bottom right, top right, top left, and back to the first to close
  // the outline.
  const double xs[5] = {x0, x0 + dli.width, x0 + dli.width, x0, x0};
  const double ys[5] = {y0, y0, y0 - dli.lineHeight, y0 - dli.lineHeight, y0};
  for (int c = 0; c < 5; ++c) {
    dli.boxX[c] = xs[c];
    dli.boxY[c] = ys[c];
    dli.box[c] = {static_cast<int32_t>(std::trunc(xs[c])), static_cast<int32_t>(std::trunc(ys[c]))};
  }
  dli.curX = static_cast<float>(x0 + (mFS.italic ? 0.4 : 0.5) * margin);
  dli.curY = static_cast<float>(y0 - 0.244 * dli.charHeight);
}

// The end of the measuring pass: the margin and the box about the anchor.
void placeBox(Device& dev, float x, float y, float angle, float size) {
  const double margin = dev.textMargin(size);
  if (dev.textConventions().painterTurnsText) {
    placeUnturnedBox(VX.pixel(x), VY.pixel(y), margin);
    return;
  }
  const double a = angle * M_PI / 180.0;
  // CharOut reads these in the drawing pass to advance and shift characters along the turned
  // baseline, so they must be set before pass 1.
  mCGS.cosAngle = std::cos(a);
  mCGS.sinAngle = std::sin(a);
  placeTextBox(dli, VX.pixel(x), VY.pixel(y), margin, angle, mFS.italic != 0);
}

// The measuring pass, and where the back end turns the layout, the turn
// about the anchor with the box and position made relative to it.
void layOut(Device& dev, const char* text, float x, float y, float angle, float size) {
  dev.beginText();
  ScanString(dev, text, x, y, layoutAngle(dev, angle), size, 0);
  if (!dev.textConventions().painterTurnsText) return;
  const int px = VX.pixel(x);
  const int py = VY.pixel(y);
  dev.turnText(px, py, angle);
  // Only the whole-pixel corners and the text position become relative to the anchor; boxX and
  // boxY keep surface pixels. A corner at 150 with the anchor at 200 becomes -50.
  for (auto& corner : dli.box) {
    corner.x -= px;
    corner.y -= py;
  }
  dli.curX -= static_cast<float>(px);
  dli.curY -= static_cast<float>(py);
}

}  // namespace

void SetMYFont(Device& dev, int kind, float size, int angle) {
  const TextConventions& conventions = dev.textConventions();
  // Some back ends keep the font state current even with no surface open; for the others the call
  // then changes nothing.
  if (!dev.onScreen() && !conventions.fontStateWithoutSurface) return;
  const char* face = faceOf(conventions, kind);
  dev.selectFont(kind, size, angle, face);
  mCGS.fontKind = kind;
  mCGS.fontSize = size;
  std::snprintf(mCGS.fontFace, sizeof mCGS.fontFace, "%s", face);
}

void SetLorgVal(Device& dev, int code) {
  // The offsets stored here are read when the measuring pass places the box, so the code has to be
  // set before a text is laid out.
  mCGS.lorg = code;
  lorgOffsets(code, &dli.lorgX, &dli.lorgY);
  dev.alignText(code);
}

void ScanString(Device& dev, const char* text, float x, float y, float angle, float size, int pass) {
  const TextConventions& conventions = dev.textConventions();
  if (!dev.onScreen() || !text || !*text || (conventions.extentsInPointBuffer && !Vfp)) return;
  const int maxChars = conventions.extentsInPointBuffer ? kPointBufferPoints : std::numeric_limits<int>::max();
  // The font angle is in tenths of a degree, so 30 degrees gives 300. Measuring uses an unturned
  // font.
  const int esc = pass == 1 ? truncToPixel(angle * 10.0) : 0;
  const float small = conventions.scriptSize * size;
  int kind = kTextFont;
  SetMYFont(dev, kTextFont, size, esc);
  if (pass == 0) {
    dli.width = 0;
    dli.charHeight = dev.fontCharHeight();
    dli.lineHeight = (conventions.fixedLineHeight ? 1.2 : 1.0 + dli.lineExtra) * dli.charHeight;
    // Cleared in the measuring pass only, since the drawing pass still needs the widths.
    if (!conventions.extentsInPointBuffer) listedWidths().clear();
  }
  dli.baseShift = 0;
  int k = 0;
  // k counts characters drawn, not bytes read, so both passes give a character the same index:
  // "H~_2O" yields H at 0, the lowered 2 at 1 and O at 2.
  for (const char* p = text; *p && k < maxChars;) {
    if (p[0] == '~' && (p[1] == '#' || p[1] == '$')) {
      kind = p[1] == '#' ? kTextFont : kSymbolFont;
      SetMYFont(dev, kind, size, esc);
      // A script mark needs a character after it, so p[2] is checked; a "~_" at the very end is
      // drawn as two ordinary characters.
      p += 2;
    } else if (p[0] == '~' && (p[1] == '_' || p[1] == '^') && p[2]) {
      // The script character keeps the font chosen by the last "~#" or "~$"; the full size is
      // selected again right after it.
      SetMYFont(dev, kind, small, esc);
      CharOut(dev, p[2], p[1] == '_' ? -0.08f : conventions.superscriptRise, pass, 1, k);
      SetMYFont(dev, kind, size, esc);
      p += 3;
      ++k;
    } else {
      CharOut(dev, *p, 0.0f, pass, 1, k);
      ++p;
      ++k;
    }
  }
  if (pass == 0) placeBox(dev, x, y, angle, size);
}

void CharOut(Device& dev, char c, float shift, int pass, int advance, int k) {
  const TextConventions& conventions = dev.textConventions();
  if (!dev.onScreen() || k < 0) return;
  if (conventions.extentsInPointBuffer && (!Vfp || k >= kPointBufferPoints)) return;
  if (pass == 0) {
    const TextExtent extent = dev.charExtent(c);
    recordWidth(conventions, k, extent);
    dli.width += static_cast<float>(extent.width);
    return;
  }
  // A back end that turns the layout draws it unturned.
  const double cosAngle = conventions.painterTurnsText ? 1.0 : mCGS.cosAngle;
  const double sinAngle = conventions.painterTurnsText ? 0.0 : mCGS.sinAngle;
  // The shift is a fraction of the line height, positive upwards: -0.08 with a line height of 20
  // puts an unturned character 1.6 pixels lower.
  const double off = (dli.baseShift + shift) * dli.lineHeight;
  // A space draws nothing but still advances the position below.
  if (c != ' ') dev.drawChar(c, truncToPixel(dli.curX - sinAngle * off), truncToPixel(dli.curY - cosAngle * off));
  if (advance) {
    const float width = recordedWidth(conventions, k);
    // The step follows the baseline: at 90 degrees the cosine is 0 and the sine 1, so the text
    // climbs by the full width.
    dli.curX += static_cast<float>(width * cosAngle);
    dli.curY -= static_cast<float>(width * sinAngle);
  }
}

void DrawString(Device& dev, const char* text, float x, float y, float angle, float size) {
  if (!dev.onScreen() || !text || !*text) return;
  layOut(dev, text, x, y, angle, size);
  // The box is blanked after measuring, when its size is known, and before the characters, which
  // it would otherwise cover.
  if (mCGS.doFill) dev.fillTextBoxBlank();
  dev.textInCurrentColour();
  ScanString(dev, text, x, y, layoutAngle(dev, angle), size, 1);
  if (mCGS.frameText) dev.outlineTextBox(mCGS.lineWidth);
  dev.endText();
}

void DrawStringEx(Device& dev, const char* text, float x, float y, float angle, float size, int lorg,
                  int textColour, int boxColour, int frameColour, int frameWidth) {
  if (!dev.onScreen() || !text || !*text) return;
  // An index outside the palette, such as -1, leaves out the box or the frame it is given for.
  const auto isPaletteColour = [](int c) { return c >= 0 && c < mCGS.nPalEntries; };
  // SetLorgVal overwrites the shared alignment, so the old code is kept and set again at the end,
  // which also restores the offsets in dli.
  const int previousLorg = mCGS.lorg;
  SetLorgVal(dev, lorg);
  layOut(dev, text, x, y, angle, size);
  if (isPaletteColour(boxColour)) {
    dev.setColour(boxColour);
    dev.fillTextBox();
  }
  dev.setColour(textColour);
  dev.textInCurrentColour();
  ScanString(dev, text, x, y, layoutAngle(dev, angle), size, 1);
  if (frameWidth > 0 && isPaletteColour(frameColour)) {
    dev.setColour(frameColour);
    float pageWidth = 0;
    // frameWidth is a line-width index, not pixels, and is converted here; the page width that
    // comes back with it is not needed.
    dev.outlineTextBox(PixelLineWidth(frameWidth, &pageWidth));
  }
  dev.endText();
  SetLorgVal(dev, previousLorg);
}

}  // namespace bromlet::drawing
