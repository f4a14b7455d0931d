#include "qelmp/draw/canvas_device.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QPolygonF>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/contour.h"
#include "bromlet/contour_label_layout.h"
#include "bromlet/contour_plane.h"
#include "bromlet/drawing/drawable.h"
#include "bromlet/drawing/text.h"
#include "bromlet/drawing/viewport_state.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "platform/vector_upper_state.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/symbol_font.h"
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
                                                           .mapFrameSetsTextState = true, .psShortColourRepeats = true,
                                                           .contourLabelsFirst = true, .dotRadiusFactor = 0.42,
                                                           .dotRadiusRounded = true, .polyHeldToPointBuffer = false,
                                                           .viewportClipHasBottomRow = true,
                                                           .viewportFrameAtLeastTwoPixels = true,
                                                           .mapBarsNarrowerOutside = true,
                                                           .colourBarRowsFromBandTops = true,
                                                           .colourBarLabelFactor = 0.85f,
                                                           .colourBarSmallestLabel = 5.5f,
                                                           .colourBarZeroSnapped = true,
                                                           .mapLayerInSinglePrecision = true,
                                                           .psOnePointLayerLines = true};
constexpr bromlet::drawing::TextConventions kCanvasText{.longXLabelOffset = true, .yTitleByLabelExtent = true,
                                                        .thickTicksByXScale = true, .mapLabelsKeptOnDrawing = true,
                                                        .axisPenOfWidthIndex0 = true,
                                                        .painterTurnsText = true, .scriptSize = 0.65f,
                                                        .superscriptRise = 0.35f, .fixedLineHeight = true,
                                                        .extentsInPointBuffer = false, .psFontKind = true,
                                                        .fontStateWithoutSurface = true};

// The painter keeps its own pen and brush, saved and restored round each
// figure; lines are antialiased, marks are filled squares of side + 1 pixels.
class CanvasDevice final : public bromlet::drawing::Device {
 public:
  CanvasDevice(QPainter* p, PostScriptStream* ps) : Device(ps, kCanvasConventions), p_(p), ps_(ps) {}

  bool onScreen() const override { return p_ != nullptr; }
  // The colour of the canvas's pens and brushes follows the index.
  void setColour(int index) override { SetColor(index); }
  void setLabelOrigin(int lorg) override { bromlet::drawing::SetLorgVal(*this, lorg); }
  void setFill(int fill) override { bromlet::drawing::SetDoFill(*this, fill); }
  void clipToViewport(int on) override { bromlet::drawing::ClipVWP(*this, on); }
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
    bromlet::drawing::DrawString(*this, text, x, y, angle, size);
  }

  void psPath(float* x, float* y, int n) override { DrawPoly(nullptr, ps_, x, y, n, 0, kPolyPathOnly); }

  // Contours.
  // One layout serves the canvas and PostScript: the label is measured in
  // the text font at the larger of its sizes on the canvas and in print.
  bromlet::TextExtent contourLabelExtent(const std::string& text, int size) override {
    return layoutTextExtent(text.c_str(), static_cast<float>(size));
  }
  // The level's pen stays the painter's after its lines.
  void beginContourLevel(const bromlet::ContourLevel& level) override {
    SetColor(level.lineColour);
    SetLineStyle(level.lineStyle);
    float pageWidth = 0;
    p_->setPen(QPen(currentColor, bromlet::PixelLineWidth(level.lineWidth, &pageWidth),
                    static_cast<Qt::PenStyle>(mCGSCanvas.penStyle)));
    p_->setBrush(Qt::NoBrush);
  }
  void endContourLevel() override {}
  // Lines are antialiased through their exact plane points.
  void contourPiece(const std::vector<bromlet::PlanePoint>& plane) override {
    QPolygonF line;
    for (const bromlet::PlanePoint& point : plane) line << QPointF(point.x, point.y);
    p_->save();
    smoothLines(p_);
    p_->drawPolyline(line);
    p_->restore();
  }
  const char* psLineStyleName(int style) const override { return qel::psLineStyleName(style); }
  const bromlet::drawing::TextConventions& textConventions() const override { return kCanvasText; }
  void setUpUserSystem(float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                       float yOffset) override {
    qel::SetupUsrSys(xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset);
  }
  // The program's own size, of the viewport as recorded (shrunk onto the
  // printed page while printing), against the canvas's page.
  float defaultLabelSize(float, float) const override {
    return static_cast<float>(DfltFontSize(VX.length, VY.length));
  }
  double axisTextUnit() override {
    SetMYFont(p_, 1, mCGS.dfltFontSize);
    return 1.25 * p_->fontMetrics().horizontalAdvance(QStringLiteral("W"));
  }
  void measureText(const char* text, float x, float y, float size) override {
    bromlet::drawing::ScanString(*this, text, x, y, 0.0f, size, 0);
  }
  // The painter's state is saved with the pen and put back at its end.
  void beginPen(int width) override {
    p_->save();
    p_->setPen(currentPen(width));
  }
  void endPen() override { p_->restore(); }
  // The painter's rectangle from corner to corner, one more pixel right and
  // below for the pen.
  void mapBarBox(int left, int top, int right, int bottom, bool white) override {
    p_->save();
    p_->setPen(QPen(currentColor, 1, Qt::SolidLine));
    p_->setBrush(white ? QBrush(Qt::white) : QBrush(currentColor));
    p_->drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
    p_->restore();
  }

  void fillBox(int left, int top, int right, int bottom) override {
    p_->fillRect(QRect(left, top, right - left, bottom - top), currentColor);
  }
  void fillPolygon(const std::vector<Pixel>& corners) override {
    p_->save();
    p_->setPen(QPen(currentColor, 1, Qt::SolidLine));
    p_->setBrush(currentColor);
    p_->drawPolygon(qtPolygon(corners));
    p_->restore();
  }

  // Map layers: one painter state for a whole file, a file holding
  // thousands of records; the painter is set for fills or for lines only
  // when a record needs the other.
  void beginLayer() override {
    const auto style = static_cast<Qt::PenStyle>(mCGSCanvas.penStyle);
    layerFillPen_ = QPen(currentColor, 1, style);
    layerLinePen_ = QPen(currentColor, mCGS.lineWidth, style);
    antialiased_ = p_->testRenderHint(QPainter::Antialiasing);
    layerTransform_ = p_->worldTransform();
    layerDrawing_ = LayerDrawing::None;
    p_->save();
  }
  void endLayer() override { p_->restore(); }
  // The polygon DrawPoly fills, drawn from a polygon kept from record to
  // record. A layer's records repeat most pixels at a map's scale: a point
  // on the pixel of the one before is left out, as an edge of no length
  // adds nothing to the fill or to the pen's outline of it.
  void fillLayerPolygon(float* x, float* y, int n) override {
    QPoint* line = layerPixels(x, y, n);
    int count = 0;
    for (int k = 0; k < n; ++k)
      if (bromlet::drawing::drawable(x[k], y[k]))
        count = appendNewPixel(line, count, QPoint(farClamped(pixelXs_[k]), farClamped(pixelYs_[k])));
    setLayerDrawing(LayerDrawing::Fills);
    p_->drawPolygon(line, count, Qt::OddEvenFill);
    platform::clearVectorUpperState();  // for the next record's placing
  }
  // Smoothed as smoothLines does; fills stay exact. A point on the pixel of
  // the one before is left out, as for the fills.
  void strokeLayerLine(float* x, float* y, int n) override {
    QPoint* line = layerPixels(x, y, n);
    int count = 0;
    for (int k = 0; k < n; ++k) count = appendNewPixel(line, count, QPoint(pixelXs_[k], pixelYs_[k]));
    setLayerDrawing(LayerDrawing::Lines);
    p_->drawPolyline(line, count);
    platform::clearVectorUpperState();
  }
  void psPathDrawn(float* x, float* y, int n, bool fill) override {
    DrawPoly(nullptr, ps_, x, y, n, 0, fill ? kPolyFill : kPolyOutline);
  }

  // Symbols.
  void beginSymbols(bool) override {
    p_->save();
    p_->setPen(QPen(currentColor, mCGS.lineWidth, Qt::SolidLine));
    if (mCGS.doFill) {
      p_->setBrush(currentColor);
    } else {
      p_->setBrush(Qt::NoBrush);
    }
  }
  void endSymbols() override { p_->restore(); }
  // The painter draws both ends of a line: it stops a step short of b.
  void symbolLine(Pixel a, Pixel b) override {
    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    if (steps == 0) return;
    const QPoint last(a.x + (b.x - a.x) * (steps - 1) / steps, a.y + (b.y - a.y) * (steps - 1) / steps);
    p_->drawLine(QPoint(a.x, a.y), last);
  }
  void symbolPolygon(const std::vector<Pixel>& corners) override { p_->drawPolygon(qtPolygon(corners)); }
  void symbolEllipse(int left, int top, int right, int bottom) override {
    p_->drawEllipse(QRect(left, top, right - left, bottom - top));
  }
  void symbolPoint(Pixel p) override { p_->drawPoint(p.x, p.y); }

  // Text: fonts are sized in points of the page and never turned (the
  // painter turns the layout); the symbol font's characters are the text
  // font's Greek letters.
  void selectFont(int kind, float size, int, const char* face) override {
    if (p_) p_->setFont(drawingFont(face, fontPixelSize(kind, size), *p_->device()));
  }
  void alignText(int) override {}
  double fontCharHeight() override { return GetTextHeight(p_->fontMetrics()); }
  // Widths of the font's design, not rounded per character: a text is as
  // wide as on paper.
  bromlet::TextExtent charExtent(char c) override {
    const bool symbols = mCGS.fontKind == bromlet::kSymbolFont;
    const QFontMetricsF metrics(symbols ? fontOfSymbols(p_->font()) : p_->font(), p_->device());
    const QString text = symbols ? symbolFontChar(c) : QString::fromLatin1(&c, 1);
    return {static_cast<float>(metrics.horizontalAdvance(text)), 0.0};
  }
  // Measured in the text font at the size, which stays selected.
  double textMargin(float size) override {
    bromlet::drawing::SetMYFont(*this, bromlet::kTextFont, size, 0);
    return QFontMetricsF(p_->font(), p_->device()).horizontalAdvance(QStringLiteral("I"));
  }
  void drawChar(char c, int x, int y) override {
    if (mCGS.fontKind != bromlet::kSymbolFont) {
      p_->drawText(QPoint(x, y), QString::fromLatin1(&c, 1));
      return;
    }
    const QFont symbolFont = p_->font();
    p_->setFont(fontOfSymbols(symbolFont));
    p_->drawText(QPoint(x, y), symbolFontChar(c));
    p_->setFont(symbolFont);
  }
  void beginText() override { p_->setBackgroundMode(Qt::TransparentMode); }
  // The painter's state is saved with the turn and put back by endText; the
  // turn is made within the painter's own placement (a page moved on paper).
  void turnText(int px, int py, float angle) override {
    p_->save();
    QTransform t;
    t.translate(px, py);
    t.rotate(-angle);
    p_->setWorldTransform(t, true);
  }
  void endText() override { p_->restore(); }
  // Colour 15, white in the standard palette; the entry colour stays current.
  void fillTextBoxBlank() override {
    const int entryColour = mCGS.colorIndex[0];
    SetColor(15);
    fillTextBox();
    SetColor(entryColour);
  }
  void fillTextBox() override {
    p_->setPen(QPen(currentColor, 1, Qt::SolidLine));
    p_->setBrush(currentColor);
    p_->drawPolygon(textBox());
  }
  void outlineTextBox(int width) override {
    p_->setPen(QPen(currentColor, width, Qt::SolidLine));
    p_->setBrush(Qt::NoBrush);
    p_->drawPolyline(textBox());
  }
  void textInCurrentColour() override {
    p_->setBrush(currentColor);
    p_->setPen(QPen(currentColor, 1, Qt::SolidLine));
  }
  // Polylines, curves and arrows; the viewport clip and the fill state.
  void clipToRect(int left, int top, int right, int bottom) override {
    p_->setClipRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized());
  }
  void liftClip() override { p_->setClipping(false); }
  void setOpaqueBackground(bool opaque) override {
    p_->setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  }
  // Far-off points are held where the painter's integer geometry is safe.
  void poly(const std::vector<Pixel>& points, bool fill, bool outline) override {
    QPolygon polygon(static_cast<int>(points.size()));
    for (int i = 0; i < polygon.size(); ++i)
      polygon.setPoint(i, farClamped(points[static_cast<size_t>(i)].x), farClamped(points[static_cast<size_t>(i)].y));
    if (fill) p_->drawPolygon(polygon, Qt::OddEvenFill);
    if (outline) p_->drawPolyline(polygon);
  }
  // The painter's state is saved with the pen and put back at its end.
  void beginLinePen(int width) override {
    QPen pen = currentPen(width);
    pen.setJoinStyle(Qt::RoundJoin);
    p_->save();
    smoothLines(p_);
    p_->setPen(pen);
  }
  void endLinePen() override { p_->restore(); }
  void segment(Pixel a, Pixel b) override { p_->drawLine(QPoint(a.x, a.y), QPoint(b.x, b.y)); }
  void connectedLine(const std::vector<Pixel>& points) override { p_->drawPolyline(qtPolygon(points)); }
  // Indices above 5 take the thickest name.
  const char* psLineWidthName(int index) const override { return qel::psLineWidthName(index); }

 private:
  QPainter* p_;
  PostScriptStream* ps_;

  static QPolygon textBox() {
    QPolygon box(5);
    for (int i = 0; i < 5; ++i) box.setPoint(i, bromlet::dli.box[i].x, bromlet::dli.box[i].y);
    return box;
  }
  // A pixel far off the canvas moved in to where the painter still draws
  // its edges as they run.
  static int farClamped(int pixel) {
    constexpr int kFar = 32760;
    return std::clamp(pixel, -kFar, kFar);
  }
  // The pixels of a record's n points into pixelXs_ and pixelYs_, each
  // axis's at once; room for its line in layerLine_, returned. The buffers
  // are kept from record to record: a file holds tens of thousands of them.
  QPoint* layerPixels(const float* x, const float* y, int n) {
    const auto size = static_cast<size_t>(n);
    if (layerLine_.size() < size) {
      layerLine_.resize(size);
      pixelXs_.resize(size);
      pixelYs_.resize(size);
    }
    VX.pixels(x, n, pixelXs_.data());
    VY.pixels(y, n, pixelYs_.data());
    return layerLine_.data();
  }
  // The count of line's points once pixel is added to its count first ones,
  // unless it is the last of them.
  static int appendNewPixel(QPoint* line, int count, QPoint pixel) {
    if (count == 0 || line[count - 1] != pixel) line[count++] = pixel;
    return count;
  }

  enum class LayerDrawing { None, Fills, Lines };
  // Fills: the painter's own smoothing and placement, the fill colour's
  // brush and a one-pixel pen; lines: smoothed, moved by half a pixel, the
  // layer's pen without a brush.
  void setLayerDrawing(LayerDrawing drawing) {
    if (layerDrawing_ == drawing) return;
    layerDrawing_ = drawing;
    const bool lines = drawing == LayerDrawing::Lines;
    p_->setRenderHint(QPainter::Antialiasing, lines || antialiased_);
    p_->setWorldTransform(lines ? QTransform(layerTransform_).translate(0.5, 0.5) : layerTransform_);
    p_->setPen(lines ? layerLinePen_ : layerFillPen_);
    if (lines)
      p_->setBrush(Qt::NoBrush);
    else
      p_->setBrush(layerFillPen_.color());
  }

  QPen layerFillPen_, layerLinePen_;
  bool antialiased_ = false;  // the painter's own setting, which fills keep
  QTransform layerTransform_;  // the painter's own placement, which fills keep
  LayerDrawing layerDrawing_ = LayerDrawing::None;
  std::vector<int32_t> pixelXs_, pixelYs_;  // of the record being drawn, point by point
  std::vector<QPoint> layerLine_;  // its line: its pixels, a repeated one left out
};

}  // namespace

std::unique_ptr<bromlet::drawing::Device> canvasDevice(QPainter* p, PostScriptStream* ps) {
  return std::make_unique<CanvasDevice>(p, ps);
}

}  // namespace qel
