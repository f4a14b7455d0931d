// The temporal-distribution page on a painter: the screen dialog's
// picture or a printer page.
#include <QBrush>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/constants.h"
#include "qelmp/draw/axes.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/stamps.h"
#include "qelmp/draw/text.h"
#include "qelmp/views/temporal/temporal_charts.h"
#include "qelmp/views/temporal/temporal_distribution.h"

namespace qel {
namespace {

constexpr int kChartFillColour = 7;
// The charts' viewports (cm): their default label size follows from these.
constexpr float kChartLength = 12.0f;
constexpr float kChartHeight = 9.0f;
constexpr float kScreenFontScale = 0.75f;

// The drawing state the page changes, put back at its end.
struct TemporalDrawingState {
  // The globals are copied when the object is constructed, so it has to be declared before the
  // first change to them; the destructor then restores them on leaving the scope.
  bromlet::AxisSystem vx = VX;
  bromlet::AxisSystem vy = VY;
  GraphicsState graphics = mCGS;
  ~TemporalDrawingState() {
    VX = vx;
    VY = vy;
    mCGS = graphics;
  }
};

// The axis systems of a width x height pixel area standing for the page.
void usePage(int width, int height) {
  VX.pixExtent = width;
  VY.pixExtent = height;
  VX.pageLength = 21.0f;
  VY.pageLength = 30.0f;
  // Despite its name, pixPerPage gets pixels per centimetre: a width of 630 gives 30. The two
  // directions are scaled separately, so an area not in the ratio 21:30 stretches the page.
  VX.pixPerPage = static_cast<float>(width) / 21.0f;
  VY.pixPerPage = static_cast<float>(height) / 30.0f;
}

// The step line filled down to zero in the fill colour, then drawn in black,
// inside the viewport, which is framed last.
void drawStepChart(QPainter* p, const std::vector<std::pair<float, int32_t>>& steps) {
  if (steps.empty()) return;
  QPolygon line;
  for (const auto& [x, count] : steps) line << QPoint(VX.pixel(x), VY.pixel(static_cast<float>(count)));
  // The fill needs a closed shape: from the last point down to zero, back along zero to the first
  // x and up to the first point. The line itself stays open, so the black stroke does not run
  // along the zero line.
  QPolygon outline = line;
  outline << QPoint(VX.pixel(steps.back().first), VY.pixel(0.0f))
          << QPoint(VX.pixel(steps.front().first), VY.pixel(0.0f)) << line.front();
  ClipVWP(p, 1);
  SetColor(kChartFillColour);
  p->setPen(currentPen(1));
  p->setBrush(QBrush(currentColor, Qt::SolidPattern));
  // The fill goes first; drawn after the black line it would cover part of it.
  p->drawPolygon(outline);
  SetColor(0);
  p->setPen(currentPen(1));
  p->setBrush(Qt::NoBrush);
  p->drawPolyline(line);
  FrameVWP(p, 0);
}

void drawMonthChart(QPainter* p, const TemporalPageTexts& texts, const TemporalDistribution& d,
                    const TemporalCharts& charts, float fontScale) {
  // One user unit is one month and the axis is 12 cm long, so a month is 1 cm wide.
  UsrSys(p, 0.0f, 12.0f, kChartLength, 5.5f, 0.0f, charts.monthMax, kChartHeight, 17.5f);
  // The default label size follows from the viewport, so fontScale is applied after UsrSys, once
  // for each chart.
  mCGS.dfltFontSize *= fontScale;
  const float size = mCGS.dfltFontSize;
  YAxisLabels(p, 0.0f, charts.monthY.start, charts.monthY.minor, charts.monthY.major, "No. Stations",
              kAxisHorizontalLabels);
  writePSStamp(p, nullptr, texts.appName.c_str(), 0.65f * size, 0);
  // The ticks and month names below lie under the zero line, outside the viewport to which
  // drawStepChart later confines the steps.
  ClipVWP(p, 0);
  SetLorgVal(p, 1);
  SetColor(0);
  p->setPen(currentPen(1));
  // The tick length follows the font: a line spacing of 20 pixels gives ticks of 8. Pixel rows
  // count downwards, so adding it to zeroRow points the tick away from the chart.
  const int tick = static_cast<int>(0.4 * p->fontMetrics().lineSpacing());
  const int zeroRow = VY.pixel(0.0f);
  for (int i = 0; i <= 12; ++i) {
    const int x = VX.pixel(static_cast<float>(i));
    p->drawLine(x, zeroRow, x, zeroRow + tick);
  }
  // A name stands at the middle of its bin, January at 0.5 and December at 11.5, and 2% of the
  // axis maximum below zero.
  for (int i = 1; i <= 12; ++i)
    DrawString(p, nullptr, bromlet::szMonth[i - 1], static_cast<float>(i) - 0.5f, -0.02f * charts.monthMax, 0.0f, size);
  SetLorgVal(p, 2);
  DrawString(p, nullptr, texts.title.c_str(), (VX.umin + VX.umax) / 2.0f, VY.umax + 0.01f * (VY.umax - VY.umin), 0.0f,
             1.3f * size);
  drawStepChart(p, temporalStepLine(0.0f, d.monthCounts, 12));
}

void drawYearChart(QPainter* p, const TemporalPageTexts& texts, const TemporalDistribution& d,
                   const TemporalCharts& charts, float fontScale) {
  UsrSys(p, charts.yearXMin, charts.yearXMax, kChartLength, 5.5f, 0.0f, charts.yearMax, kChartHeight, 4.5f);
  mCGS.dfltFontSize *= fontScale;
  XAxLabels(p, 0.0f, charts.yearX.start, charts.yearX.minor, charts.yearX.major, "Year", texts.title.c_str());
  YAxisLabels(p, charts.yearXMin, charts.yearY.start, charts.yearY.minor, charts.yearY.major, "No. Stations",
              kAxisHorizontalLabels);
  writePSStamp(p, nullptr, texts.appName.c_str(), 0.65f * mCGS.dfltFontSize, 0);
  // Without year bins the step line is empty and drawStepChart returns at once, so only the axes,
  // labels and stamp appear.
  drawStepChart(p, temporalStepLine(charts.yearXMin, d.yearCounts.data(), d.yearBins()));
}

}  // namespace

void drawTemporalDistribution(QPainter* p, const TemporalPageTexts& texts, const TemporalDistribution& d, int width,
                              int height, float fontScale, int stamp) {
  if (!p || width < 1 || height < 1) return;
  const TemporalDrawingState saved;
  usePage(width, height);
  mCGS.gridLines = 0;
  SetColor(0);
  // TemporalDrawingState covers the global drawing state only; the painter's own pen, brush and
  // clip are kept by this save and its restore below.
  p->save();
  p->setClipRect(QRect(0, 0, width, height));
  p->fillRect(QRect(0, 0, width, height), Qt::white);
  const TemporalCharts charts = temporalCharts(d);
  drawMonthChart(p, texts, d, charts, fontScale);
  drawYearChart(p, texts, d, charts, fontScale);
  writePSCollectionStamp(p, nullptr, texts.collection, stamp);
  p->restore();
}

float temporalScreenFontScale(int width, int height, double textPixels) {
  if (width < 1 || height < 1) return kScreenFontScale;
  // Nothing is drawn here, but usePage overwrites VX and VY, which must be as before when the
  // caller goes on.
  const TemporalDrawingState saved;
  usePage(width, height);
  // The height of a chart label at scale 1. With 10 pixels, a textPixels of 12 gives a scale of
  // 1.2, while 6 would give 0.6 and is raised to 0.75.
  const double labelPixels = fontPixelSize(1, static_cast<float>(DfltFontSize(kChartLength, kChartHeight)));
  return labelPixels > 0.0 ? std::max(kScreenFontScale, static_cast<float>(textPixels / labelPixels))
                           : kScreenFontScale;
}

}  // namespace qel
