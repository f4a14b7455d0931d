// Contour lines and their labels on the raster surface and in PostScript.
#include <QFontMetricsF>
#include <QPoint>
#include <QString>
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "bromlet/contour_output.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/field_drawing.h"
#include "bromlet/fonts.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"

namespace bromlet {

namespace {

using qel::platform::cformat;

int styleIndex(int style) { return std::clamp(style, 0, 4); }
int widthIndex(int width) { return std::clamp(width, 0, 5); }

// A label's text in pixels, in the font its drawing selects.
TextExtent labelExtent(const std::string& text, int size) {
  const QFontMetricsF metrics(draw::textFont(kTextFont, static_cast<float>(size)));
  return {metrics.horizontalAdvance(QString::fromLatin1(text.c_str())), metrics.ascent() + metrics.descent()};
}

QPoint nearestPixel(const PlanePoint& p) {
  return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

// One level's pieces of line on the device, with the level's pen.
void levelOnDevice(RasterSurface* hdc, const ContourLevel& level, const TracedPath* pieces, size_t count) {
  SelectMyPalette(hdc, hMYpal);
  SetColor(level.lineColour);
  hdc->setBackgroundOpaque(false);
  float pageWidth = 0;
  const Pen pen =
      SelectMyPen(hdc, lStyle[styleIndex(level.lineStyle)], PixelLineWidth(level.lineWidth, &pageWidth), mCGS.color);
  std::vector<QPoint> points;
  for (size_t k = 0; k < count; ++k) {
    points.clear();
    for (const PlanePoint& p : pieces[k].plane) points.push_back(nearestPixel(p));
    hdc->polyline(points.data(), static_cast<int>(points.size()));
  }
  ResetMyPen(hdc, pen);
  ResetMyPalette(hdc);
}

void levelInFile(PostScriptFile* ps, const ContourLevel& level, const TracedPath* pieces, size_t count) {
  ps->forgetColour();
  PSSetColor(ps, level.lineColour);
  ps->write(cformat("%s %s\n", szPSlWidth[widthIndex(level.lineWidth)], szPSlStyle[styleIndex(level.lineStyle)]));
  ps->forgetState();
  for (size_t k = 0; k < count; ++k) CTwritePath(ps, level.level, CToutpthFormat, pieces[k]);
}

}  // namespace

void CToutpth(RasterSurface* hdc, PostScriptFile* ps, ContourLabel* labels, int* labelCount, float level, int colour,
              int style, int width, int labelsPerPath, int labelColour, int labelSize, int labelFill) {
  const int n = nVp;
  if (n < 2 || !Vfp || !Vip) return;
  if (hdc) {
    std::vector<QPoint> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) points[static_cast<size_t>(i)] = QPoint(Vip[2 * i], Vip[2 * i + 1]);
    hdc->polyline(points.data(), n);
  }
  CTwritePath(ps, level, CToutpthFormat);
  if (!labels || !labelCount) return;
  CTplaceLabels(level, labelsPerPath, labelColour, labelSize, labelFill, kLabelGroupPoints,
                [&](const ContourLabel& label) {
                  if (*labelCount >= 0 && *labelCount < kContourLabelCapacity) labels[(*labelCount)++] = label;
                });
}

void CToutlbl(RasterSurface* hdc, PostScriptFile* ps, const ContourLabel* labels, int count) {
  if (!labels) count = 0;
  if (hdc) {
    SetLorgVal(hdc, 0);
    for (int k = 0; k < count; ++k) {
      const ContourLabel& label = labels[k];
      SetColor(label.colour);
      SetDoFill(hdc, label.fill);
      DrawString(hdc, cformat("%g", label.value).c_str(), label.x, label.y, label.angle,
                 static_cast<float>(label.size));
    }
    SetColor(0);
  }
  if (ps) {
    ps->gsave();
    ps->write("dousrclip\n\n");
    for (int k = 0; k < count; ++k) CTwriteLabel(ps, labels[k]);
    ps->grestore();
    ps->write("0 setgray\n");
    ps->forgetColour();
  }
}

void ContourField(const float* field, const float* x, int nx, const float* y, int ny, const ContourLevel* levels,
                  int n, RasterSurface* hdc, PostScriptFile* ps) {
  HostWindow* progress = MyProgressBar(100, 1);
  CTseedLabelPlaces();
  if (!levels) n = 0;
  std::vector<ContourLevel> drawn;
  for (int k = 0; k < n; ++k) drawn.push_back(CTlevelColours(levels[k]));
  ContourDrawing drawing;
  try {
    drawing = CTlayOutField(field, x, nx, y, ny, drawn.data(), n, kLabelGroupPoints, labelExtent,
                            [&](int k) { SetProgressBarPos(progress, 100 * k / n); });
  } catch (const std::bad_alloc&) {
    qel::platform::showMessage(qel::platform::MessageIcon::Warning, "ContourField ...",
                               "Could not allocate space for contour labels.");
    RemoveProgressBar(progress);
    return;
  }
  const int remembered = mCGS.colorIndex[0];
  if (ps) ps->write("\n%%PS-OBJECT: ContourLines begin\n");
  // The pieces come in the order of their levels.
  const TracedPath* piece = drawing.pieces.data();
  const TracedPath* const end = piece + drawing.pieces.size();
  for (int k = 0; k < n; ++k) {
    const TracedPath* first = piece;
    while (piece != end && piece->level == k) ++piece;
    const auto count = static_cast<size_t>(piece - first);
    if (hdc) levelOnDevice(hdc, drawn[static_cast<size_t>(k)], first, count);
    if (ps) levelInFile(ps, drawn[static_cast<size_t>(k)], first, count);
  }
  const int count = static_cast<int>(drawing.labels.size());
  if (hdc) {
    CToutlbl(hdc, nullptr, drawing.labels.data(), count);
    SetColor(remembered);
    if (mCGS.frameAfterContour) FrameVWP(hdc, remembered);
  }
  if (ps) {
    ps->write("%%PS-OBJECT: ContourLines end\n\n%%PS-OBJECT: ContourLabels begin\n");
    CToutlbl(nullptr, ps, drawing.labels.data(), count);
    ps->write(cformat("\n0 setgray %s %s\n", "solid_line", "very_thin_line"));
    ps->forgetState();
    ps->write("%%PS-OBJECT: ContourLabels end\n\n");
  }
  RemoveProgressBar(progress);
}

}  // namespace bromlet
