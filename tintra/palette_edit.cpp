/*
 * Changes palette entries and shows the result at once. A drag step shifts a control point and
 * runs EvalChannelCurve, which redraws only the scale and the plot; a colour edit passes 16
 * entries through the chooser's custom colours and redraws everything. Drags rely on the plot's
 * coordinate system that either drawing leaves current.
 */
#include "tintra/palette_edit.h"

#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <cmath>

#include "bromlet/axis_system.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "platform/prompter.h"
#include "tintra/colour_scale_fit.h"
#include "tintra/editor_state.h"
#include "tintra/palette_drawing.h"
#include "tintra/palette_model.h"

namespace tintra {

void EvalChannelCurve(bromlet::RasterSurface* hdc) {
  evaluateSelectedCurve();
  DrawColorScale(hdc);
  bromlet::UpdateView();
}

void MoveControlPoint(bromlet::RasterSurface* hdc, int x, int y) {
  // The anchor is kept in back-buffer pixels, so scrolling between two steps counts as movement
  // too.
  const int bx = x + bromlet::iHscrollPos;
  const int by = y + bromlet::iVscrollPos;
  const int dx = bx - theEditor.anchorX;
  const int dy = by - theEditor.anchorY;
  theEditor.anchorX = bx;
  theEditor.anchorY = by;
  const int channel = theEditor.selectedChannel - 1;
  const int j = theEditor.draggedPoint;
  if (channel >= 0 && channel <= 2 && j >= 0 && j < theFit.n && bromlet::VX.pixPerUser != 0.0f &&
      bromlet::VY.pixPerUser != 0.0f) {
    float* point = &theFit.spline[channel].points[2 * j];
    point[0] += static_cast<float>(dx) / bromlet::VX.pixPerUser;
    point[1] += static_cast<float>(dy) / bromlet::VY.pixPerUser;
  }
  EvalChannelCurve(hdc);
}

int customColourBase(int e) {
  const RowGeometry* row = rowOfEntry(e);
  if (!row) return -1;
  // A scale entry gets index 8 of the 16: entry 32 gives 24 to 39, reaching into the neighbouring
  // fixed row.
  return row == &theRows[kScaleRow] ? e - 8 : row->first;
}

int applyCustomColours(int base, const uint8_t (*colours)[3]) {
  constexpr float kByteToIntensity = 0.003921569f;  // 1 / 255
  int changed = 0;
  for (int j = 0; j < 16; ++j) {
    const int q = base + j;
    float v[3];
    bool differs = false;
    for (int c = 0; c < 3; ++c) {
      v[c] = static_cast<float>(colours[j][c]) * kByteToIntensity;
      // An untouched colour returns only as its byte: 0.5 goes out as 127 and comes back as 0.498.
      // The limit exceeds one byte step, 0.0039, so such an entry keeps its exact intensity.
      if (std::fabs(thePalette.intensity[c][q] - v[c]) > 0.005f) differs = true;
    }
    if (!differs) continue;
    for (int c = 0; c < 3; ++c) thePalette.change(c, q, v[c]);
    ++changed;
  }
  return changed;
}

void PickColorEntry(bromlet::RasterSurface* hdc, int e) {
  const int base = customColourBase(e);
  if (base < 0) return;
  uint8_t colours[16][3];
  for (int j = 0; j < 16; ++j) {
    QColorDialog::setCustomColor(j, QColor(thePalette.byte[kRed][base + j], thePalette.byte[kGreen][base + j],
                                           thePalette.byte[kBlue][base + j]));
  }
  outlineEntryCell(hdc, *rowOfEntry(e), e);
  bromlet::UpdateView();

  QColorDialog chooser(QColor(thePalette.byte[kRed][e], thePalette.byte[kGreen][e], thePalette.byte[kBlue][e]));
  chooser.setOption(QColorDialog::DontUseNativeDialog);
  if (qel::platform::prompter().runDialog(chooser) == QDialog::Accepted) {
    // Only the custom slots are read; the colour selected in the chooser has no effect by itself.
    for (int j = 0; j < 16; ++j) {
      const QColor c = QColorDialog::customColor(j);
      colours[j][0] = static_cast<uint8_t>(c.red());
      colours[j][1] = static_cast<uint8_t>(c.green());
      colours[j][2] = static_cast<uint8_t>(c.blue());
    }
    applyCustomColours(base, colours);
  }
  // Needed after a cancel as well, to remove the red outline from the back buffer.
  DrawPaletteRows(hdc);
}

}  // namespace tintra
