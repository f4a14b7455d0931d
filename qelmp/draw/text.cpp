#include "qelmp/draw/text.h"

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
    const float w = static_cast<float>(p->fontMetrics().horizontalAdvance(latin1Char(c)));
    dli.width += w;
    if (static_cast<size_t>(k) >= widths.size()) widths.resize(static_cast<size_t>(k) + 1);
    widths[static_cast<size_t>(k)] = w;
    return;
  }
  if (c != ' ') {
    const int cx = static_cast<int>(std::trunc(dli.curX));
    const int cy = static_cast<int>(std::trunc(dli.curY - (dli.baseShift + rise) * dli.lineHeight));
    p->drawText(QPoint(cx, cy), latin1Char(c));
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
  const double w = p->fontMetrics().horizontalAdvance(QStringLiteral("I"));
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
