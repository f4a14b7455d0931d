// Fonts, label origins and the two-pass text layout on the raster surface.
#include <QFontMetricsF>
#include <cmath>
#include <cstdio>
#include <map>

#include "bromlet/draw/drawing_support.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/fonts.h"
#include "bromlet/lifecycle.h"

namespace bromlet {

RasterSurface* VCFontHDC = nullptr;
int VCFontSelects = 0;

namespace {

// Cell height (ascent + descent) per pixel of font size for a family, so
// that a font can be made with a given cell height as the text routines
// measure it.
double cellHeightRatio(const QFont& font) {
  static std::map<QString, double> ratios;
  const QString key = font.family() + QString::number(font.weight()) + (font.italic() ? "i" : "");
  auto it = ratios.find(key);
  if (it != ratios.end()) return it->second;
  QFont probe(font);
  probe.setPixelSize(1000);
  const QFontMetricsF fm(probe);
  const double ratio = fm.ascent() + fm.descent() > 0 ? (fm.ascent() + fm.descent()) / 1000.0 : 1.0;
  ratios.emplace(key, ratio);
  return ratio;
}

QFont::Weight fontWeight(int index) {
  static const QFont::Weight kWeights[4] = {QFont::Light, QFont::Normal, QFont::Medium, QFont::Bold};
  return kWeights[index >= 0 && index <= 3 ? index : 3];
}

// Device alignment of each label-origin code (index 0: any other code).
int lorgAlignment(int code) {
  static const int kAlign[9] = {kAlignCenter | kAlignBaseline, kAlignCenter | kAlignTop, kAlignCenter | kAlignBottom,
                                kAlignRight | kAlignTop,       kAlignRight | kAlignBottom, kAlignLeft | kAlignTop,
                                kAlignLeft | kAlignBottom,     kAlignRight | kAlignBaseline,
                                kAlignLeft | kAlignBaseline};
  return kAlign[code >= 1 && code <= 8 ? code : 0];
}

void outlineBox(RasterSurface* hdc) {
  QPoint box[5];
  for (int i = 0; i < 5; ++i) box[i] = QPoint(dli.box[i].x, dli.box[i].y);
  hdc->polyline(box, 5);
}

void fillBox(RasterSurface* hdc) {
  QPoint box[5];
  for (int i = 0; i < 5; ++i) box[i] = QPoint(dli.box[i].x, dli.box[i].y);
  hdc->polygon(box, 5);
}

// Step 1 of both string routines: the palette, left and bottom alignment,
// a transparent background, and the measuring pass.
bool measure(RasterSurface* hdc, const char* text, float x, float y, float angle, float size) {
  if (!hdc || !text || !*text) return false;
  SelectMyPalette(hdc, hMYpal);
  hdc->setTextAlign(kAlignLeft | kAlignBottom);
  hdc->setBackgroundOpaque(false);
  ScanString(hdc, text, x, y, angle, size, 0);
  return true;
}

}  // namespace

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
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(height / cellHeightRatio(font)))));
  return font;
}

void SetMYFont(RasterSurface* hdc, int kind, float size, int angle) {
  if (!hdc) return;
  const QFont font = draw::textFont(kind, size);
  const char* face = kind == kSymbolFont ? mFS.symbolFace : mFS.textFace;
  hdc->selectFont(font, angle);
  mCGS.textMetric = hdc->textMetric();
  ++VCFontSelects;
  mCGS.fontKind = kind;
  mCGS.fontSize = size;
  mCGS.textAngle = angle;
  VCFontHDC = hdc;
  mCGS.cosAngle = std::cos(angle * 0.00174533);
  mCGS.sinAngle = std::sin(angle * 0.00174533);
  std::snprintf(mCGS.fontFace, sizeof mCGS.fontFace, "%s", face);
}

void SetLorgVal(RasterSurface* hdc, int code) {
  mCGS.lorg = code;
  lorgOffsets(code, &dli.lorgX, &dli.lorgY);
  if (hdc) hdc->setTextAlign(lorgAlignment(code));
}

void ScanString(RasterSurface* hdc, const char* text, float x, float y, float angle, float size, int pass) {
  if (!hdc || !text || !*text || !Vfp) return;
  const int esc = pass == 1 ? truncToPixel(angle * 10.0) : 0;
  const float small = 0.7f * size;
  int kind = kTextFont;
  SetMYFont(hdc, kTextFont, size, esc);
  if (pass == 0) {
    dli.width = 0;
    dli.charHeight = mCGS.textMetric.height;
    dli.lineHeight = (1.0 + dli.lineExtra) * dli.charHeight;
  }
  dli.baseShift = 0;
  int k = 0;
  for (const char* p = text; *p && k < kPointBufferPoints;) {
    if (p[0] == '~' && (p[1] == '#' || p[1] == '$')) {
      kind = p[1] == '#' ? kTextFont : kSymbolFont;
      SetMYFont(hdc, kind, size, esc);
      p += 2;
    } else if (p[0] == '~' && (p[1] == '_' || p[1] == '^') && p[2]) {
      SetMYFont(hdc, kind, small, esc);
      CharOut(hdc, p[2], p[1] == '_' ? -0.08f : 0.4f, pass, 1, k);
      SetMYFont(hdc, kind, size, esc);
      p += 3;
      ++k;
    } else {
      CharOut(hdc, *p, 0.0f, pass, 1, k);
      ++p;
      ++k;
    }
  }
  if (pass != 0) return;
  const double a = angle * M_PI / 180.0;
  mCGS.cosAngle = std::cos(a);
  mCGS.sinAngle = std::sin(a);
  const double margin = hdc->textExtent("I").width() * dli.charSpacing;
  placeTextBox(dli, VX.pixel(x), VY.pixel(y), margin, angle, mFS.italic != 0);
}

void CharOut(RasterSurface* hdc, char c, float shift, int pass, int advance, int k) {
  if (!hdc || !Vfp || k < 0 || k >= kPointBufferPoints) return;
  const std::string ch(1, c);
  if (pass == 0) {
    const QSize extent = hdc->textExtent(ch);
    Vfp[2 * k] = static_cast<float>(extent.width());
    Vfp[2 * k + 1] = static_cast<float>(extent.height());
    dli.width += extent.width();
    return;
  }
  const double off = (dli.baseShift + shift) * dli.lineHeight;
  if (c != ' ') {
    hdc->textOut(truncToPixel(dli.curX - mCGS.sinAngle * off), truncToPixel(dli.curY - mCGS.cosAngle * off), ch);
  }
  if (advance) {
    dli.curX += static_cast<float>(Vfp[2 * k] * mCGS.cosAngle);
    dli.curY -= static_cast<float>(Vfp[2 * k] * mCGS.sinAngle);
  }
}

void DrawString(RasterSurface* hdc, const char* text, float x, float y, float angle, float size) {
  if (!measure(hdc, text, x, y, angle, size)) return;
  if (mCGS.doFill) {
    hOP = hdc->selectPen(kWhitePen);
    hOB = hdc->selectBrush(kWhiteBrush);
    fillBox(hdc);
    hdc->selectPen(hOP);
    hdc->selectBrush(hOB);
  }
  hdc->setTextColor(mCGS.color);
  ScanString(hdc, text, x, y, angle, size, 1);
  if (mCGS.frameText) {
    const Pen pen = SelectMyPen(hdc, kPenSolid, mCGS.lineWidth, mCGS.color);
    outlineBox(hdc);
    ResetMyPen(hdc, pen);
  }
}

void DrawStringEx(RasterSurface* hdc, const char* text, float x, float y, float angle, float size, int lorg,
                  int textColor, int backgroundColor, int frameColor, int frameWidth) {
  if (!hdc || !text || !*text) return;
  const int oldLorg = mCGS.lorg;
  SetLorgVal(hdc, lorg);
  measure(hdc, text, x, y, angle, size);
  if (backgroundColor >= 0 && backgroundColor < mCGS.nPalEntries) {
    SetColor(backgroundColor);
    const Pen pen = SelectMyPen(hdc, kPenSolid, 1, mCGS.color);
    const Brush brush = SelectMyBrush(hdc, mCGS.color);
    fillBox(hdc);
    ResetMyBrush(hdc, brush);
    ResetMyPen(hdc, pen);
  }
  SetColor(textColor);
  hdc->setTextColor(mCGS.color);
  ScanString(hdc, text, x, y, angle, size, 1);
  if (frameWidth > 0 && frameColor >= 0 && frameColor < mCGS.nPalEntries) {
    SetColor(frameColor);
    float pageWidth = 0;
    const Pen pen = SelectMyPen(hdc, kPenSolid, PixelLineWidth(frameWidth, &pageWidth), mCGS.color);
    outlineBox(hdc);
    ResetMyPen(hdc, pen);
  }
  SetLorgVal(hdc, oldLorg);
}

}  // namespace bromlet
