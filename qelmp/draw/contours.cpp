#include "qelmp/draw/contours.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>

#include "bromlet/constants.h"
#include "bromlet/contour_output.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/lifecycle.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"

namespace qel {

namespace {

using platform::cformat;

// Paths are labelled per started this many points.
constexpr int kLabelGroupPoints = 250;

}  // namespace

void CToutpth(QPainter* p, PostScriptStream* ps, std::vector<ContourLabel>* labels, float value, int, int, int,
              int labelsPerPath, int labelColour, int labelSize, int labelFill) {
  const int n = bromlet::nVp;
  if (n < 2) return;
  if (p) {
    const int32_t* pix = bromlet::Vip;
    QPolygon line(n);
    for (int i = 0; i < n; ++i) line.setPoint(i, pix[2 * i], pix[2 * i + 1]);
    p->save();
    smoothLines(p);
    p->drawPolyline(line);
    p->restore();
  }
  bromlet::CTwritePath(ps, value, 0);
  if (!labels) return;
  bromlet::CTplaceLabels(value, labelsPerPath, labelColour, labelSize, labelFill, kLabelGroupPoints,
                         [&](const ContourLabel& label) {
                           if (static_cast<int>(labels->size()) < bromlet::kContourLabelCapacity)
                             labels->push_back(label);
                         });
}

void CToutlbl(QPainter* p, PostScriptStream* ps, const std::vector<ContourLabel>& labels) {
  if (p) {
    SetLorgVal(p, 0);
    QRegion free(QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1 - 1, VY.pix0 - 1)));
    for (const ContourLabel& label : labels) {
      SetColor(label.colour);
      SetDoFill(p, label.fill);
      const std::string text = cformat("%g", label.value);
      DrawString(p, nullptr, text.c_str(), label.x, label.y, label.angle, static_cast<float>(label.size));
      // The box 1.25 text widths wide and half a line pitch high, centred on
      // the label and turned with it (pixel rows grow downwards).
      const double w = 0.625 * bromlet::dli.width, h = 0.25 * bromlet::dli.lineHeight;
      const double a = label.angle * std::numbers::pi / 180.0;
      const double c = std::cos(a), s = std::sin(a);
      const double cx = VX.pixel(label.x), cy = VY.pixel(label.y);
      const double corners[5][2] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}, {-w, -h}};
      QPolygon box(5);
      for (int k = 0; k < 5; ++k) {
        const double dx = corners[k][0], dy = corners[k][1];
        box.setPoint(k, static_cast<int>(std::lround(cx + dx * c + dy * s)),
                     static_cast<int>(std::lround(cy - dx * s + dy * c)));
      }
      free = free.subtracted(QRegion(box, Qt::OddEvenFill));
    }
    p->setClipRegion(free);
    SetColor(0);
  }
  if (ps) {
    ps->write("dousrclip\n\n");
    for (const ContourLabel& label : labels) {
      bromlet::CTwriteLabel(ps, label);
      ps->write(cformat("%g %g %g clipRotatedText\n\n", label.angle, label.x, label.y));
    }
    ps->write("0 setgray\n");
    ps->forgetColour();
  }
}

void ContourField(QPainter* p, PostScriptStream* ps, const float* field, const float* x, int nx, const float* y,
                  int ny, const ContourLevelDef* levels, int nLevels) {
  const int remembered = mCGS.colorIndex[0];
  bromlet::CTseedLabelPlaces();
  std::vector<ContourLabel> labels;
  try {
    labels.reserve(bromlet::kContourLabelCapacity);
  } catch (const std::bad_alloc&) {
    platform::showMessage(platform::MessageIcon::Warning, "ContourField ...",
                          "Could not allocate space for contour labels.");
    return;
  }
  // A colour of -1 is the colour map's colour of the level.
  std::vector<ContourLevelDef> defs;
  for (int k = 0; k < nLevels; ++k) defs.push_back(bromlet::CTlevelColours(levels[k]));
  const auto trace = [&](QPainter* painter, PostScriptStream* stream, std::vector<ContourLabel>* list,
                         const ContourLevelDef& d, int labelsPerPath) {
    bromlet::CTtrace(field, x, nx, y, ny, d.level, [&] {
      CToutpth(painter, stream, list, d.level, d.lineColour, d.lineStyle, d.lineWidth, labelsPerPath, d.labelColour,
               d.labelSize, d.labelFill);
    });
  };
  for (const ContourLevelDef& d : defs) trace(nullptr, nullptr, &labels, d, d.labelsPerPath);

  if (p) {
    CToutlbl(p, nullptr, labels);
    SetColor(remembered);
  }
  if (ps) {
    ps->write("\n%%PS-OBJECT: ContourField begin\ngsave\n\n%%PS-OBJECT: ContourLabels begin\n");
    CToutlbl(nullptr, ps, labels);
    ps->write("%%PS-OBJECT: ContourLabels end\n\n\n%%PS-OBJECT: ContourLines begin\n");
  }
  // Labels placed while the lines are drawn are not shown.
  std::vector<ContourLabel> unused;
  for (const ContourLevelDef& d : defs) {
    if (p) {
      SetColor(d.lineColour);
      SetLineStyle(d.lineStyle);
      float pageWidth = 0;
      p->setPen(QPen(currentColor, bromlet::PixelLineWidth(d.lineWidth, &pageWidth),
                     static_cast<Qt::PenStyle>(mCGSCanvas.penStyle)));
      p->setBrush(Qt::NoBrush);
      trace(p, nullptr, &unused, d, d.labelsPerPath);
    }
    if (ps) {
      PSSetColor(ps, d.lineColour);
      ps->write(cformat("%s %s\n", psLineWidthName(d.lineWidth), psLineStyleName(d.lineStyle)));
      ps->forgetState();
      trace(nullptr, ps, &unused, d, p ? 0 : d.labelsPerPath);
    }
    unused.clear();
  }
  if (ps) {
    ps->write(cformat("0 setgray %s %s\n%%%%PS-OBJECT: ContourLines end\n", "very_thin_line", "solid_line"));
    ps->forgetState();
    ps->write("grestore\n%%PS-OBJECT: ContourField end\n\n");
  }
  if (p) {
    // The viewport clip also takes the label holes away.
    ClipVWP(p, 1);
    if (mCGS.frameAfterContour) FrameVWP(p, remembered);
  }
}

}  // namespace qel
