/*
 * Draws one of several pictures, picked by the kind given at construction, over the area of the
 * parent frame. The colour bar works in two steps: the constructor fixes its geometry and label
 * steps, and painting combines them with the current colour map. The other kinds work out their
 * drawing at each paint from public members, global drawing state or the parameter block. The
 * temporal distribution goes through an installed callback.
 */
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"

#include <QBrush>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <algorithm>
#include <utility>

#include "bromlet/autoscale.h"
#include "bromlet/colormap.h"
#include "bromlet/rounding.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr int kShadow = 4;

TemporalDistributionPainter& temporalDistributionPainter() {
  static TemporalDistributionPainter painter;
  return painter;
}

}  // namespace

void setTemporalDistributionPainter(TemporalDistributionPainter painter) {
  temporalDistributionPainter() = std::move(painter);
}

UserDrawnWidget::UserDrawnWidget(QWidget* parent, int kind) : QWidget(parent), kind_(kind) {
  // The size is taken once, so the parent needs its final size by now. It also has to precede the
  // colour bar layout, which reads width and height.
  if (parent) setGeometry(0, 0, parent->width(), parent->height());
  if (kind_ == kUserDrawnColourBar) layOutColourBar();
}

void UserDrawnWidget::layOutColourBar() {
  const int w = width();
  const int h = height();
  const float low = bromlet::Vcmap.zMin;
  const float high = bromlet::Vcmap.zMax;
  bar_.levels = 99;
  bar_.barWidth = w / 4;
  bar_.barLeft = static_cast<int>(static_cast<float>(bar_.barWidth) * 0.7f);
  bar_.labelLeft = bar_.barLeft + bar_.barWidth;
  // The step is negative because y grows downwards while values rise. A height of 240 gives 234 /
  // 99, about -2.36 pixels a level, a span of 234, levelStepInt -2 and bottom 237.
  bar_.levelStep = static_cast<float>(h - 6) * (-1.0f / 99.0f);
  bar_.span = bar_.levelStep * -99.0f;
  bar_.levelStepInt = static_cast<int>(bar_.levelStep);
  bar_.bottom = h - 3;
  bar_.valueStep = (high - low) / 99.0f;
  bar_.low = low;

  float rangeMin = 0, rangeMax = 0, tic = 0;
  bromlet::AutoScale(low, high, &rangeMin, &rangeMax, &bar_.labelStart, &tic, &bar_.labelStep);
  // Fewer than four steps over the range would leave few labels, so the step is halved: a range of
  // 15 with step 5 gets 2.5.
  if (bar_.labelStep != 0 && std::fabs((high - low) / bar_.labelStep) < 4.0f) bar_.labelStep *= 0.5f;
  if (bar_.labelStep != 0) {
    // The casts cut towards zero, so one index more is taken at each end, and painting drops what
    // falls outside. With low -3, high 12, start 0 and step 2.5 the indices run from -2 to 5. A
    // step of 0 skips this and leaves the range empty.
    const int a = static_cast<int>((low - bar_.labelStart) / bar_.labelStep) - 1;
    const int b = static_cast<int>((high - bar_.labelStart) / bar_.labelStep) + 1;
    bar_.firstLabel = std::min(a, b);
    bar_.lastLabel = std::max(a, b);
  }
  const QFontMetrics metrics(font());
  bar_.halfText = (metrics.height() + metrics.leading()) / 2 + 1;
}

QString UserDrawnWidget::colourBarLabel(float value) {
  // Only the blanks go: a label keeps its four decimals.
  return QString::fromLatin1(platform::cformat("%12.4f", value).c_str()).trimmed();
}

int UserDrawnWidget::symbolRadius() const {
  const double r = bromlet::roundf(static_cast<float>(symbolSize) * mCGS.sizeScale * VX.pixPerPage * 0.006f, 0);
  return static_cast<int>(r);
}

void UserDrawnWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setBackgroundMode(Qt::TransparentMode);
  switch (kind_) {
    case kUserDrawnColourBar: paintColourBar(painter); break;
    case kUserDrawnSymbol: paintSymbol(painter); break;
    case kUserDrawnPicture: paintPicture(painter); break;
    case kUserDrawnTemporalDistribution:
      if (temporalDistributionPainter())
        temporalDistributionPainter()(painter, DlgParamBlock.ptr1, DlgParamBlock.ptr2, width(), height(),
                                      DlgParamBlock.fval1, 0);
      break;
    default: break;
  }
}

void UserDrawnWidget::paintColourBar(QPainter& painter) {
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  const bromlet::ColorMap& map = bromlet::Vcmap;
  for (int k = bar_.firstLabel; k <= bar_.lastLabel; ++k) {
    const float v = static_cast<float>(k) * bar_.labelStep + bar_.labelStart;
    const float f = (v - map.zMin) * map.invZSpan;
    // The margin of 2% keeps labels that lie at the ends of the bar or just past them.
    if (f < -0.02f || f > 1.02f) continue;
    painter.drawText(bar_.labelLeft + 2, bar_.bottom + bar_.halfText / 2 - static_cast<int>(f * bar_.span),
                     colourBarLabel(v));
  }
  for (int i = 0; i < bar_.levels; ++i) {
    const float v = static_cast<float>(i) * bar_.valueStep + bar_.low;
    // SetColor leaves its result in currentColor, which the pen and the brush then read.
    SetColor(bromlet::CMapCalColor(v));
    painter.setPen(QPen(currentColor, 1, Qt::SolidLine));
    painter.setBrush(QBrush(currentColor, Qt::SolidPattern));
    painter.drawRect(bar_.barLeft, bar_.bottom + static_cast<int>(static_cast<float>(i + 1) * bar_.levelStep),
                     bar_.barWidth, 1 - bar_.levelStepInt);
  }
}

void UserDrawnWidget::paintSymbol(QPainter& painter) {
  SetColor(colorIndex);
  painter.setPen(currentColor);
  painter.setBrush(currentColor);
  const int r = symbolRadius();
  painter.drawEllipse(width() / 2 - r, height() / 2 - r, 2 * r, 2 * r);
}

void UserDrawnWidget::paintPicture(QPainter& painter) {
  QImage image(pictureFile);
  if (image.isNull()) return;
  // The shadow needs 4 pixels on the right and below: a 413 x 240 widget leaves 409 x 236, where a
  // square picture becomes 236 x 236 at x = 86, y = 0.
  const int w = width() - kShadow;
  const int h = height() - kShadow;
  if (w <= 0 || h <= 0) return;
  image = image.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const int x = (w - image.width()) / 2;
  const int y = (h - image.height()) / 2;
  painter.setPen(Qt::black);
  painter.setBrush(Qt::black);
  painter.drawRect(x + kShadow, y + kShadow, image.width(), image.height());
  // Source mode replaces the pixels beneath instead of blending, so the black shadow does not show
  // through a picture with transparency.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(x, y, image);
}

}  // namespace qel
