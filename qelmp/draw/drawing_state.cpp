/*
 * Keeps the canvas's side of the drawing state beside the library's. The state is global: the
 * scale, colour and pen style set by one call hold for later ones until they are set again. Calls
 * that need a painter wrap it in a canvas device for just that call, with no PostScript stream.
 * setCanvasExtent has to come before text is sized, because fontPixelSize multiplies by the scale
 * it sets.
 */
#include "qelmp/draw/drawing_state.h"

#include "bromlet/drawing/text.h"
#include "bromlet/drawing/state_defaults.h"
#include "bromlet/drawing/user_system.h"
#include "bromlet/drawing/viewport_state.h"
#include "bromlet/drawing/viewport_frame.h"
#include "bromlet/interactive.h"
#include "qelmp/draw/canvas_device.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/postscript.h"

#include <QApplication>
#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cmath>

namespace qel {

CanvasGraphicsState mCGSCanvas;
QColor currentColor(0, 0, 0);

void InitCGS(GraphicsState* state, QColor* colour) {
  // The library's defaults come first, as the lines below override some of them. mCGSCanvas is
  // reset too, whichever state is passed in.
  bromlet::drawing::setStateDefaults(state);
  state->frameText = 0;
  state->doFill = 0;
  state->colorIndex[0] = 0;
  state->colorMode = 1;  // colour values are the RGB of Vcolor
  mCGSCanvas = CanvasGraphicsState{};
  *colour = QColor(0, 0, 0);
}

void setCanvasExtent(int pixelWidth, int pixelHeight, float pageWidth, float pageHeight) {
  VX.pixExtent = pixelWidth;
  VY.pixExtent = pixelHeight;
  VX.pageLength = pageWidth;
  VY.pageLength = pageHeight;
  // Whole pixels per cm: 1000 pixels over 21 cm give 47, so the page takes up 987 and never
  // exceeds the canvas. A page without length gets scale 0 instead of a division by zero.
  VX.pixPerPage = pageWidth > 0.0f ? std::trunc(pixelWidth / pageWidth) : 0.0f;
  VY.pixPerPage = pageHeight > 0.0f ? std::trunc(pixelHeight / pageHeight) : 0.0f;
}

void SetupUsrSys(float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                 float yOffset) {
  if (mCGSCanvas.printing) {
    // On paper a length of 10 becomes 9.2 and an offset of 2 becomes 2.84.
    const float shrink = 0.92f;
    xLength = shrink * xLength;
    xOffset = shrink * xOffset + 1.0f;
    yLength = shrink * yLength;
    yOffset = shrink * yOffset + 1.0f;
  }
  // The library's set-up scales the recorded lengths by sizeScale; the
  // canvas's viewports are never scaled, its symbol factor notwithstanding.
  const float symbolScale = mCGS.sizeScale;
  mCGS.sizeScale = 1.0f;
  bromlet::SetupUsrSys(xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset);
  mCGS.sizeScale = symbolScale;
}

void UsrSys(QPainter* p, float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax,
            float yLength, float yOffset) {
  const auto dev = canvasDevice(p, nullptr);
  bromlet::drawing::UsrSys(*dev, xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset);
}

void ClipVWP(QPainter* p, int on) {
  const auto dev = canvasDevice(p, nullptr);
  bromlet::drawing::ClipVWP(*dev, on);
}

QColor tableColour(int index) {
  // Clamping keeps the lookup inside Vcolor: -1 yields entry 0, whereas SetColor ignores such an
  // index.
  index = std::clamp(index, 0, bromlet::kColorTableSize - 1);
  return QColor(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]);
}

void SetColor(int index) {
  bromlet::SetColor(index);
  // An index outside the table leaves the colour as it was.
  if (index >= 0 && index < bromlet::kColorTableSize) {
    currentColor = tableColour(index);
  }
}

void SetDoFill(QPainter* p, int fill) {
  const auto dev = canvasDevice(p, nullptr);
  bromlet::drawing::SetDoFill(*dev, fill);
}

// Styles 3 and 4 look alike, and a value not listed, 0 included, is drawn solid.
void SetLineStyle(int style) {
  switch (style) {
    case 1:
      mCGSCanvas.penStyle = Qt::DashLine;
      break;
    case 2:
      mCGSCanvas.penStyle = Qt::DotLine;
      break;
    case 3:
    case 4:
      mCGSCanvas.penStyle = Qt::DashDotLine;
      break;
    default:
      mCGSCanvas.penStyle = Qt::SolidLine;
  }
}

// The temporary device lives to the end of the full expression, hence throughout the library call.
void SetLorgVal(QPainter* p, int lorg) { bromlet::drawing::SetLorgVal(*canvasDevice(p, nullptr), lorg); }

void SetMYFont(QPainter* p, int font, float size) {
  bromlet::drawing::SetMYFont(*canvasDevice(p, nullptr), font, size, 0);
}

// The factors multiply, so font 2 in print comes out at its plain size: 0.8 * 1.25 = 1. The result
// is 0 while the page has no scale.
double fontPixelSize(int font, float size) {
  double points = mFS.sizeFactor * size;
  if (mCGSCanvas.printing) points *= 0.8;
  // The prolog's text height per point against a point's length.
  if (mCGSCanvas.pageText) points *= kPostScriptTextPerPoint * kPointsPerCm;
  if (font == 2) points *= 1.25;
  return points * VY.pixPerPage / kPointsPerCm;
}

QFont drawingFont(const char* family, double pixels, const QPaintDevice& device) {
  static const QFont::Weight kWeights[4] = {QFont::Light, QFont::Normal, QFont::DemiBold, QFont::Bold};
  QFont f(QString::fromLatin1(family));
  // Point sizes keep the fraction of a pixel that small text needs.
  const int dpi = device.logicalDpiY();
  // The device must be the one drawn on, since its resolution turns the points back into pixels:
  // 16 pixels at 96 dpi are 12 points. A size of 0 or less leaves Qt's default.
  if (pixels > 0.0 && dpi > 0) f.setPointSizeF(pixels * 72.0 / dpi);
  // A weight index outside 0..3 falls back to Normal.
  f.setWeight(kWeights[mFS.weightIndex >= 0 && mFS.weightIndex <= 3 ? mFS.weightIndex : 1]);
  f.setItalic(mFS.italic != 0);
  f.setUnderline(mFS.underline != 0);
  f.setStrikeOut(mFS.strikeOut != 0);
  // Outlines and advances as designed, at every size: text keeps the shape
  // and width it has on paper.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

void KBAddKey(int type, int one, int two) {
  using namespace bromlet;
  // The ring is full when the slot after the last key is the first one: in a ring of 8, last 7 and
  // first 0. KBEmpty keeps an empty ring with indices standing the same way from being taken for
  // full. The new key is dropped with a beep and the waiting ones stay.
  if (!KBEmpty && (KBlast + 1) % kKeyBufferSize == KBfirst) {
    QApplication::beep();
    return;
  }
  bromlet::KBAddKey(type, one, two);
}

int GetTextHeight(QFontMetrics metrics) { return metrics.height(); }

// The shift puts whole coordinates on pixel centres, so a one-pixel line fills one row instead of
// blending over two. It adds to the painter's transform: a second call without a restore between
// shifts by a whole pixel.
void smoothLines(QPainter* p) {
  p->setRenderHint(QPainter::Antialiasing);
  p->translate(0.5, 0.5);
}

QPen currentPen(int width, Qt::PenStyle style) {
  // The pen copies the colour, so a later SetColor does not change pens already made.
  QPen pen(currentColor, width, style);
  return pen;
}

void FrameVWP(QPainter* p, int colour) {
  if (!p) return;
  const auto dev = canvasDevice(p, nullptr);
  bromlet::drawing::FrameVWP(*dev, colour);
}

}  // namespace qel
