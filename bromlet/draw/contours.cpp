// Contour lines and their labels on the raster surface and in PostScript.
#include <QPoint>
#include <algorithm>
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

// One level's lines on the device, with the level's pen; labels are placed
// here, once, when the device is drawn on.
void levelOnDevice(RasterSurface* hdc, const ContourLevel& level, const float* field, const float* x, int nx,
                   const float* y, int ny, ContourLabel* labels, int* count) {
  SelectMyPalette(hdc, hMYpal);
  SetColor(level.lineColour);
  hdc->setBackgroundOpaque(false);
  float pageWidth = 0;
  const Pen pen =
      SelectMyPen(hdc, lStyle[styleIndex(level.lineStyle)], PixelLineWidth(level.lineWidth, &pageWidth), mCGS.color);
  ContourLine(hdc, nullptr, field, labels, count, x, nx, y, ny, level);
  ResetMyPen(hdc, pen);
  ResetMyPalette(hdc);
}

void levelInFile(PostScriptFile* ps, ContourLevel level, bool labelledOnDevice, const float* field, const float* x,
                 int nx, const float* y, int ny, ContourLabel* labels, int* count) {
  ps->forgetColour();
  PSSetColor(ps, level.lineColour);
  ps->write(cformat("%s %s\n", szPSlWidth[widthIndex(level.lineWidth)], szPSlStyle[styleIndex(level.lineStyle)]));
  ps->forgetState();
  if (labelledOnDevice) level.labelsPerPath = 0;
  ContourLine(nullptr, ps, field, labels, count, x, nx, y, ny, level);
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
  std::vector<ContourLabel> labels;
  try {
    labels.resize(kContourLabelCapacity);
  } catch (const std::bad_alloc&) {
    qel::platform::showMessage(qel::platform::MessageIcon::Warning, "ContourField ...",
                               "Could not allocate space for contour labels.");
    RemoveProgressBar(progress);
    return;
  }
  if (!levels) n = 0;
  int count = 0;
  const int remembered = mCGS.colorIndex[0];
  if (ps) ps->write("\n%%PS-OBJECT: ContourLines begin\n");
  for (int k = 0; k < n; ++k) {
    SetProgressBarPos(progress, 100 * k / n);
    const ContourLevel level = CTlevelColours(levels[k]);
    if (hdc) levelOnDevice(hdc, level, field, x, nx, y, ny, labels.data(), &count);
    if (ps) levelInFile(ps, level, hdc != nullptr, field, x, nx, y, ny, labels.data(), &count);
  }
  if (hdc) {
    CToutlbl(hdc, nullptr, labels.data(), count);
    SetColor(remembered);
    if (mCGS.frameAfterContour) FrameVWP(hdc, remembered);
  }
  if (ps) {
    ps->write("%%PS-OBJECT: ContourLines end\n\n%%PS-OBJECT: ContourLabels begin\n");
    CToutlbl(nullptr, ps, labels.data(), count);
    ps->write(cformat("\n0 setgray %s %s\n", "solid_line", "very_thin_line"));
    ps->forgetState();
    ps->write("%%PS-OBJECT: ContourLabels end\n\n");
  }
  RemoveProgressBar(progress);
}

}  // namespace bromlet
