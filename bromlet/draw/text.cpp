// Fonts and label alignment of the raster surface, and the library's text
// entry points over its raster device.
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>

#include "bromlet/axis_system.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/draw/raster_device.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/draw/raster_text.h"
#include "bromlet/drawing/text.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"

namespace bromlet {

// The surface that last had a font selected through selectRasterFont.
RasterSurface* VCFontHDC = nullptr;
// Goes up by one with each font selection, on whichever surface.
int VCFontSelects = 0;

namespace {

// Cell height (ascent + descent) per pixel of font size for a family, so
// that a font can be made with a given cell height as the text routines
// measure it.
double cellHeightRatio(const QFont& font) {
  // The ratio does not depend on the size asked for, so the key holds just family, weight and
  // slant.
  static std::map<QString, double> ratios;
  const QString key = font.family() + QString::number(font.weight()) + (font.italic() ? "i" : "");
  auto it = ratios.find(key);
  if (it != ratios.end()) return it->second;
  QFont probe(font);
  // A large probe size keeps rounding in the metrics small against the ratio.
  probe.setPixelSize(1000);
  const QFontMetricsF fm(probe);
  // Falls back to 1 for a font without height, as textFont divides by the result.
  const double ratio = fm.ascent() + fm.descent() > 0 ? (fm.ascent() + fm.descent()) / 1000.0 : 1.0;
  ratios.emplace(key, ratio);
  return ratio;
}

QFont::Weight fontWeight(int index) {
  static const QFont::Weight kWeights[4] = {QFont::Light, QFont::Normal, QFont::Medium, QFont::Bold};
  // An index outside 0 to 3 gives Bold.
  return kWeights[index >= 0 && index <= 3 ? index : 3];
}

}  // namespace

// Works out a cell height in pixels from the page scale and the font settings, then converts it to
// the pixel size Qt wants. A height of 48 in a family with ratio 1.2 gives size 40.
QFont draw::textFont(int kind, float size) {
  double h = VY.pixPerPage * mCGS.sizeScale * size * 0.04;
  if (kind == kSymbolFont) h *= 1.15;
  const int height = std::max(1, truncToPixel(mFS.sizeFactor * h));
  const char* face = kind == kSymbolFont ? mFS.symbolFace : mFS.textFace;
  QFont font(QString::fromLatin1(face));
  font.setWeight(fontWeight(mFS.weightIndex));
  font.setItalic(mFS.italic != 0);
  font.setUnderline(mFS.underline != 0);
  font.setStrikeOut(mFS.strikeOut != 0);
  font.setStyleHint(QFont::SansSerif);
  // Must follow the family, weight and italic settings, which select the ratio. The lower bound of
  // 1 matters because Qt does not accept a pixel size of 0.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(height / cellHeightRatio(font)))));
  return font;
}

// Needs a surface, as hdc is used without a test.
void drawing::selectRasterFont(RasterSurface* hdc, int kind, float size, int angle) {
  hdc->selectFont(draw::textFont(kind, size), angle);
  // Read after the selection, so that the metrics are those of the new font.
  mCGS.textMetric = hdc->textMetric();
  ++VCFontSelects;
  mCGS.textAngle = angle;
  VCFontHDC = hdc;
  // The factor is pi / 1800, from tenths of a degree to radians: 900 becomes about 1.5708, a
  // quarter turn.
  mCGS.cosAngle = std::cos(angle * 0.00174533);
  mCGS.sinAngle = std::sin(angle * 0.00174533);
}

// Codes 1 to 8 index the table directly, so 6 gives left and bottom; 0, 9 or a negative code gives
// centre and baseline.
int drawing::lorgAlignment(int code) {
  // Index 0: any other code.
  static const int kAlign[9] = {kAlignCenter | kAlignBaseline, kAlignCenter | kAlignTop, kAlignCenter | kAlignBottom,
                                kAlignRight | kAlignTop,       kAlignRight | kAlignBottom, kAlignLeft | kAlignTop,
                                kAlignLeft | kAlignBottom,     kAlignRight | kAlignBaseline,
                                kAlignLeft | kAlignBaseline};
  return kAlign[code >= 1 && code <= 8 ? code : 0];
}

// This and the entry points below pass a null PostScript file, so their text goes to the surface
// alone. The font's metrics and angle stay in mCGS between calls.
void SetMYFont(RasterSurface* hdc, int kind, float size, int angle) {
  drawing::SetMYFont(*drawing::rasterDevice(hdc, nullptr), kind, size, angle);
}

void SetLorgVal(RasterSurface* hdc, int code) { drawing::SetLorgVal(*drawing::rasterDevice(hdc, nullptr), code); }

void ScanString(RasterSurface* hdc, const char* text, float x, float y, float angle, float size, int pass) {
  drawing::ScanString(*drawing::rasterDevice(hdc, nullptr), text, x, y, angle, size, pass);
}

void CharOut(RasterSurface* hdc, char c, float shift, int pass, int advance, int k) {
  drawing::CharOut(*drawing::rasterDevice(hdc, nullptr), c, shift, pass, advance, k);
}

void DrawString(RasterSurface* hdc, const char* text, float x, float y, float angle, float size) {
  drawing::DrawString(*drawing::rasterDevice(hdc, nullptr), text, x, y, angle, size);
}

void DrawStringEx(RasterSurface* hdc, const char* text, float x, float y, float angle, float size, int lorg,
                  int textColor, int backgroundColor, int frameColor, int frameWidth) {
  drawing::DrawStringEx(*drawing::rasterDevice(hdc, nullptr), text, x, y, angle, size, lorg, textColor,
                        backgroundColor, frameColor, frameWidth);
}

}  // namespace bromlet
