#include "qelmp/draw/text.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <cstring>
#include <vector>

#include "qelmp/draw/drawing_state.h"

namespace qel {

namespace {

using bromlet::dli;

// Width of each character of the last text measured, by character number.
std::vector<float>& charWidths() {
  static std::vector<float> widths;
  return widths;
}

QString latin1Char(char c) { return QString::fromLatin1(&c, 1); }

// The character a byte stands for in the symbol font: its letters are the
// Greek alphabet (and a few signs), as in the PostScript Symbol encoding, so
// that the escape "~$" writes the same letters on the canvas as on paper.
QString symbolFontChar(char c) {
  static constexpr char16_t kUpper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
                                          0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1,
                                          0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
  static constexpr char16_t kLower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9,
                                          0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1,
                                          0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return QString(QChar(kUpper[u - 'A']));
  if (u >= 'a' && u <= 'z') return QString(QChar(kLower[u - 'a']));
  switch (u) {
    case '*': return QString(QChar(0x2217));
    case '-': return QString(QChar(0x2212));
    case '~': return QString(QChar(0x223C));
    case 0xA5: return QString(QChar(0x221E));
    case 0xB4: return QString(QChar(0x00D7));
    case 0xB8: return QString(QChar(0x00F7));
    default: return latin1Char(c);
  }
}

// The symbol font's characters are drawn from the text font's Greek
// letters at the symbol font's size: fonts that carry a symbol encoding of
// their own draw Unicode Greek as nothing, and others have no symbol letters.
QFont fontOfSymbols(const QFont& symbolFont) {
  QFont f = symbolFont;
  f.setFamily(QString::fromLatin1(mFS.textFace));
  return f;
}

QPolygon boxPolygon() {
  QPolygon box(5);
  for (int i = 0; i < 5; ++i) box.setPoint(i, dli.box[i].x, dli.box[i].y);
  return box;
}

// Pass 0 and the painter transform that puts the layout relative to its
// anchor, turned by angle; the painter is saved and must be restored.
void layOutAtAnchor(QPainter* p, const char* text, float x, float y, float angle, float size) {
  p->setBackgroundMode(Qt::TransparentMode);
  ScanString(p, text, x, y, size, 0);
  const int px = VX.pixel(x);
  const int py = VY.pixel(y);
  p->save();
  QTransform t;
  t.translate(px, py);
  t.rotate(-angle);
  p->setWorldTransform(t);
  for (auto& corner : dli.box) {
    corner.x -= px;
    corner.y -= py;
  }
  dli.curX -= static_cast<float>(px);
  dli.curY -= static_cast<float>(py);
}

void outlineBox(QPainter* p, const QColor& colour, int width) {
  p->setPen(QPen(colour, width, Qt::SolidLine));
  p->setBrush(Qt::NoBrush);
  p->drawPolyline(boxPolygon());
}

}  // namespace

void CharOut(QPainter* p, char c, float rise, int pass, int k) {
  auto& widths = charWidths();
  if (pass == 0) {
    const bool symbols = mCGS.fontKind == 2;
    // Widths of the font's design, not rounded per character: a text is as
    // wide as on paper.
    const QFontMetricsF metrics(symbols ? fontOfSymbols(p->font()) : p->font(), p->device());
    const float w = static_cast<float>(metrics.horizontalAdvance(symbols ? symbolFontChar(c) : latin1Char(c)));
    dli.width += w;
    if (static_cast<size_t>(k) >= widths.size()) widths.resize(static_cast<size_t>(k) + 1);
    widths[static_cast<size_t>(k)] = w;
    return;
  }
  if (c != ' ') {
    const int cx = static_cast<int>(std::trunc(dli.curX));
    const int cy = static_cast<int>(std::trunc(dli.curY - (dli.baseShift + rise) * dli.lineHeight));
    if (mCGS.fontKind == 2) {
      const QFont symbolFont = p->font();
      p->setFont(fontOfSymbols(symbolFont));
      p->drawText(QPoint(cx, cy), symbolFontChar(c));
      p->setFont(symbolFont);
    } else {
      p->drawText(QPoint(cx, cy), latin1Char(c));
    }
  }
  if (static_cast<size_t>(k) < widths.size()) dli.curX += widths[static_cast<size_t>(k)];
}

void ScanString(QPainter* p, const char* text, float x, float y, float size, int pass) {
  const size_t length = text ? std::strlen(text) : 0;
  if (length == 0 || !p) return;
  const float smallSize = 0.65f * size;
  int font = 1;
  SetMYFont(p, 1, size);
  if (pass == 0) {
    dli.width = 0;
    dli.charHeight = GetTextHeight(p->fontMetrics());
    dli.lineHeight = 1.2 * dli.charHeight;
    charWidths().clear();
  }
  dli.baseShift = 0;
  size_t i = 0;
  int k = 0;
  while (i < length) {
    const char c = text[i];
    const char next = i + 1 < length ? text[i + 1] : '\0';
    if (c == '~' && (next == '#' || next == '$')) {
      font = next == '#' ? 1 : 2;
      SetMYFont(p, font, size);
      i += 2;
    } else if (c == '~' && (next == '_' || next == '^') && i + 2 < length) {
      SetMYFont(p, font, smallSize);
      CharOut(p, text[i + 2], next == '_' ? -0.08f : 0.35f, pass, k);
      i += 3;
      ++k;
      SetMYFont(p, font, size);
    } else {
      CharOut(p, c, 0.0f, pass, k);
      ++i;
      ++k;
    }
  }
  if (pass != 0) return;
  const double px = VX.pixel(x);
  const double py = VY.pixel(y);
  SetMYFont(p, 1, size);
  const double w = QFontMetricsF(p->font(), p->device()).horizontalAdvance(QStringLiteral("I"));
  dli.width += w;
  const double x0 = dli.lorgX * dli.width + px;
  const double y0 = py - dli.lorgY * dli.lineHeight;
  const double xs[5] = {x0, x0 + dli.width, x0 + dli.width, x0, x0};
  const double ys[5] = {y0, y0, y0 - dli.lineHeight, y0 - dli.lineHeight, y0};
  for (int c = 0; c < 5; ++c) {
    dli.boxX[c] = xs[c];
    dli.boxY[c] = ys[c];
    dli.box[c].x = static_cast<int32_t>(std::trunc(xs[c]));
    dli.box[c].y = static_cast<int32_t>(std::trunc(ys[c]));
  }
  dli.curX = static_cast<float>(x0 + (mFS.italic ? 0.4 : 0.5) * w);
  dli.curY = static_cast<float>(y0 - 0.244 * dli.charHeight);
}

void DrawString(QPainter* p, PostScriptStream*, const char* text, float x, float y, float angle, float size) {
  if (!p || !text || !*text) return;
  layOutAtAnchor(p, text, x, y, angle, size);
  if (mCGS.doFill) {
    const int entryColour = mCGS.colorIndex[0];
    SetColor(15);
    p->setPen(QPen(currentColor, 1, Qt::SolidLine));
    p->setBrush(currentColor);
    p->drawPolygon(boxPolygon());
    SetColor(entryColour);
  }
  p->setBrush(currentColor);
  p->setPen(QPen(currentColor, 1, Qt::SolidLine));
  ScanString(p, text, x, y, size, 1);
  if (mCGS.frameText) outlineBox(p, currentColor, mCGS.lineWidth);
  p->restore();
}

void DrawStringEx(QPainter* p, PostScriptStream*, const char* text, float x, float y, float angle, float size,
                  int lorg, int textColour, int boxColour, int frameColour, int frameWidth) {
  if (!p || !text || !*text) return;
  const int previousLorg = mCGS.lorg;
  SetLorgVal(p, lorg);
  layOutAtAnchor(p, text, x, y, angle, size);
  const auto isPaletteColour = [](int c) { return c >= 0 && c < mCGS.nPalEntries; };
  if (isPaletteColour(boxColour)) {
    SetColor(boxColour);
    p->setPen(QPen(currentColor, 1, Qt::SolidLine));
    p->setBrush(currentColor);
    p->drawPolygon(boxPolygon());
  }
  SetColor(textColour);
  p->setBrush(currentColor);
  p->setPen(QPen(currentColor, 1, Qt::SolidLine));
  ScanString(p, text, x, y, size, 1);
  if (frameWidth > 0 && isPaletteColour(frameColour)) {
    SetColor(frameColour);
    float pageWidth = 0;
    outlineBox(p, currentColor, bromlet::PixelLineWidth(frameWidth, &pageWidth));
  }
  p->restore();
  SetLorgVal(p, previousLorg);
}

}  // namespace qel
