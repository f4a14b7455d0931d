#include "qelmp/draw/canvas_device.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/symbols.h"
#include "qelmp/draw/text.h"

namespace qel {

namespace {

using bromlet::drawing::Pixel;

QPolygon qtPolygon(const std::vector<Pixel>& pixels) {
  QPolygon polygon(static_cast<int>(pixels.size()));
  for (int i = 0; i < polygon.size(); ++i) polygon.setPoint(i, pixels[i].x, pixels[i].y);
  return polygon;
}

constexpr bromlet::drawing::Conventions kCanvasConventions{.psKeepsState = false, .strokesClipOutline = true,
                                                           .mapFrameSetsTextState = true, .psShortColourRepeats = true};
constexpr bromlet::drawing::TextConventions kCanvasText{.longXLabelOffset = true, .yTitleByLabelExtent = true,
                                                        .thickTicksByXScale = true, .mapLabelsKeptOnDrawing = true,
                                                        .axisPenOfWidthIndex0 = true,
                                                        .fontSizeFromRecordedLengths = true};

// The painter keeps its own pen and brush, saved and restored round each
// figure; lines are antialiased, marks are filled squares of side + 1 pixels.
class CanvasDevice final : public bromlet::drawing::Device {
 public:
  CanvasDevice(QPainter* p, PostScriptStream* ps) : Device(ps, kCanvasConventions), p_(p), ps_(ps) {}

  bool onScreen() const override { return p_ != nullptr; }
  // The colour of the canvas's pens and brushes follows the index.
  void setColour(int index) override { SetColor(index); }
  void setFill(int fill) override { SetDoFill(p_, fill); }
  void setLabelOrigin(int lorg) override { SetLorgVal(p_, lorg); }
  void clipToViewport(int on) override { ClipVWP(p_, on); }
  void clipToOutline(const std::vector<Pixel>& outline) override {
    p_->setClipRegion(QRegion(qtPolygon(outline), Qt::OddEvenFill));
  }

  void strokeLine(float* x, float* y, int n, int widthIndex) override {
    float pageWidth = 0;
    p_->save();
    smoothLines(p_);
    p_->setPen(currentPen(bromlet::PixelLineWidth(widthIndex, &pageWidth)));
    p_->setBrush(Qt::NoBrush);
    DrawPoly(p_, nullptr, x, y, n, 0, kPolyOutline);
    p_->restore();
  }

  void beginThinPen() override {
    if (!p_) return;
    p_->save();
    p_->setPen(currentPen(1));
    p_->setBrush(Qt::NoBrush);
  }
  void endThinPen() override {
    if (p_) p_->restore();
  }
  void polyline(const std::vector<Pixel>& points) override {
    if (p_) p_->drawPolyline(qtPolygon(points));
  }
  void mark(Pixel centre, int side) override {
    const int half = side / 2;
    if (p_) p_->fillRect(QRect(centre.x - half, centre.y - half, side + 1, side + 1), currentColor);
  }

  // Cells cover their far edge pixels too, so that neighbours overlap by a pixel.
  void beginCells() override {}
  void fillCell(int left, int top, int right, int bottom) override {
    p_->fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), currentColor);
  }
  void endCells() override {}

  void text(const char* text, float x, float y, float angle, float size) override {
    DrawString(p_, nullptr, text, x, y, angle, size);
  }

  void psPath(float* x, float* y, int n) override { DrawPoly(nullptr, ps_, x, y, n, 0, kPolyPathOnly); }

  const bromlet::drawing::TextConventions& textConventions() const override { return kCanvasText; }
  void setUpUserSystem(float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                       float yOffset) override {
    qel::SetupUsrSys(xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset);
  }
  double axisTextUnit() override {
    SetMYFont(p_, 1, mCGS.dfltFontSize);
    return 1.25 * p_->fontMetrics().horizontalAdvance(QStringLiteral("W"));
  }
  void measureText(const char* text, float x, float y, float size) override { ScanString(p_, text, x, y, size, 0); }
  // The painter's state is saved with the pen and put back at its end.
  void beginPen(int width) override {
    p_->save();
    p_->setPen(currentPen(width));
  }
  void endPen() override { p_->restore(); }
  void mapFrameBars(bool alongX, float start, float step) override {
    alongX ? DrawXMapFrame(p_, nullptr, start, step) : DrawYMapFrame(p_, nullptr, start, step);
  }

 private:
  QPainter* p_;
  PostScriptStream* ps_;
};

}  // namespace

std::unique_ptr<bromlet::drawing::Device> canvasDevice(QPainter* p, PostScriptStream* ps) {
  return std::make_unique<CanvasDevice>(p, ps);
}

}  // namespace qel
