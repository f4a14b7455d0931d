#include "qelmp/draw/contours.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <new>
#include <string>

#include "bromlet/contour_output.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"

namespace qel {

namespace {

using platform::cformat;

// Paths are labelled per started this many points.
constexpr int kLabelGroupPoints = 250;

// The pen of a level's lines on the painter.
void selectLinePen(QPainter* p, const ContourLevelDef& d) {
  SetColor(d.lineColour);
  SetLineStyle(d.lineStyle);
  float pageWidth = 0;
  p->setPen(QPen(currentColor, bromlet::PixelLineWidth(d.lineWidth, &pageWidth),
                 static_cast<Qt::PenStyle>(mCGSCanvas.penStyle)));
  p->setBrush(Qt::NoBrush);
}

void writeLineStyle(PostScriptStream* ps, const ContourLevelDef& d) {
  PSSetColor(ps, d.lineColour);
  ps->write(cformat("%s %s\n", psLineWidthName(d.lineWidth), psLineStyleName(d.lineStyle)));
  ps->forgetState();
}

// The extent in canvas pixels of a label's text of size points: in the text
// font at the larger of its sizes on the canvas and in PostScript, so that
// one layout fits both.
bromlet::TextExtent contourLabelExtent(const std::string& text, int size) {
  const double onCanvas = fontPixelSize(1, static_cast<float>(size));
  const double inPostScript = kPostScriptTextPerPoint * mFS.sizeFactor * size * VY.pixPerPage;
  // Any device serves: the font is made for it in pixels and measured on it.
  static const QImage device(1, 1, QImage::Format_RGB32);
  const QFont font = drawingFont(mFS.textFace, std::max(onCanvas, inPostScript), device);
  const QFontMetricsF metrics(font, &device);
  return {metrics.horizontalAdvance(QString::fromLatin1(text.c_str())), metrics.ascent() + metrics.descent()};
}

}  // namespace

void CToutpth(QPainter* p, PostScriptStream* ps, const bromlet::TracedPath& piece, float value) {
  if (piece.size() < 2) return;
  if (p) {
    QPolygonF line;
    for (const bromlet::PlanePoint& point : piece.plane) line << QPointF(point.x, point.y);
    p->save();
    smoothLines(p);
    p->drawPolyline(line);
    p->restore();
  }
  bromlet::CTwritePath(ps, value, 0, piece);
}

void CToutlbl(QPainter* p, PostScriptStream* ps, const std::vector<ContourLabel>& labels) {
  if (p) {
    SetLorgVal(p, 0);
    for (const ContourLabel& label : labels) {
      SetColor(label.colour);
      SetDoFill(p, label.fill);
      DrawString(p, nullptr, cformat("%g", label.value).c_str(), label.x, label.y, label.angle,
                 static_cast<float>(label.size));
    }
    SetColor(0);
  }
  if (ps) {
    ps->write("dousrclip\n\n");
    for (const ContourLabel& label : labels) bromlet::CTwriteLabel(ps, label);
    ps->write("0 setgray\n");
    ps->forgetColour();
  }
}

void ContourField(QPainter* p, PostScriptStream* ps, const float* field, const float* x, int nx, const float* y, int ny,
                  const ContourLevelDef* levels, int nLevels) {
  const int remembered = mCGS.colorIndex[0];
  bromlet::CTseedLabelPlaces();
  // A colour of -1 is the colour map's colour of the level.
  std::vector<ContourLevelDef> defs;
  for (int k = 0; k < nLevels; ++k) defs.push_back(bromlet::CTlevelColours(levels[k]));
  bromlet::ContourDrawing drawing;
  try {
    drawing =
        bromlet::CTlayOutField(field, x, nx, y, ny, defs.data(), nLevels, kLabelGroupPoints, contourLabelExtent, {});
  } catch (const std::bad_alloc&) {
    platform::showMessage(platform::MessageIcon::Warning, "ContourField ...",
                          "Could not allocate space for contour labels.");
    return;
  }

  if (p) {
    CToutlbl(p, nullptr, drawing.labels);
    SetColor(remembered);
  }
  if (ps) {
    ps->write("\n%%PS-OBJECT: ContourField begin\ngsave\n\n%%PS-OBJECT: ContourLabels begin\n");
    CToutlbl(nullptr, ps, drawing.labels);
    ps->write("%%PS-OBJECT: ContourLabels end\n\n\n%%PS-OBJECT: ContourLines begin\n");
  }
  // The pieces come in the order of their levels.
  auto piece = drawing.pieces.cbegin();
  for (int k = 0; k < nLevels; ++k) {
    const ContourLevelDef& d = defs[static_cast<size_t>(k)];
    if (p) selectLinePen(p, d);
    if (ps) writeLineStyle(ps, d);
    for (; piece != drawing.pieces.cend() && piece->level == k; ++piece) CToutpth(p, ps, *piece, d.level);
  }
  if (ps) {
    ps->write(cformat("0 setgray %s %s\n%%%%PS-OBJECT: ContourLines end\n", "very_thin_line", "solid_line"));
    ps->forgetState();
    ps->write("grestore\n%%PS-OBJECT: ContourField end\n\n");
  }
  if (p) {
    ClipVWP(p, 1);
    if (mCGS.frameAfterContour) FrameVWP(p, remembered);
  }
}

}  // namespace qel
