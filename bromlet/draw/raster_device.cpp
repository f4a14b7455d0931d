#include "bromlet/draw/raster_device.h"

#include <QFontMetricsF>
#include <QPoint>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>

#include "bromlet/constants.h"
#include "bromlet/contour.h"
#include "bromlet/contour_label_layout.h"
#include "bromlet/contour_plane.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/fonts.h"
#include "bromlet/map_axes.h"

namespace bromlet::drawing {

namespace {

std::vector<QPoint> qtPoints(const std::vector<Pixel>& pixels) {
  std::vector<QPoint> points;
  points.reserve(pixels.size());
  for (const Pixel& p : pixels) points.emplace_back(p.x, p.y);
  return points;
}

constexpr Conventions kRasterConventions{.psKeepsState = true, .strokesClipOutline = false,
                                         .mapFrameSetsTextState = false, .psShortColourRepeats = false,
                                         .contourLabelsFirst = false, .dotRadiusFactor = 0.51,
                                         .dotRadiusRounded = false};
constexpr TextConventions kRasterText{.longXLabelOffset = false, .yTitleByLabelExtent = false,
                                      .thickTicksByXScale = false, .mapLabelsKeptOnDrawing = false,
                                      .axisPenOfWidthIndex0 = false, .fontSizeFromRecordedLengths = false};

// Pens and brushes are selected into the surface around each figure, GDI
// style; marks are drawn row by row with the pen, side x side pixels.
class RasterDevice final : public Device {
 public:
  RasterDevice(RasterSurface* hdc, PostScriptFile* ps) : Device(ps, kRasterConventions), hdc_(hdc) {}

  bool onScreen() const override { return hdc_ != nullptr; }
  void clipToViewport(int on) override { ClipVWP(hdc_, on); }
  void clipToOutline(const std::vector<Pixel>& outline) override {
    const std::vector<QPoint> points = qtPoints(outline);
    hdc_->setClipPolygon(points.data(), static_cast<int>(points.size()));
  }
  void setColour(int index) override { SetColor(index); }
  void setFill(int fill) override { SetDoFill(hdc_, fill); }
  void setLabelOrigin(int lorg) override { SetLorgVal(hdc_, lorg); }

  void strokeLine(float* x, float* y, int n, int widthIndex) override {
    float pageWidth = 0;
    draw::DrawScope scope(hdc_, kPenSolid, PixelLineWidth(widthIndex, &pageWidth));
    DrawPoly(hdc_, nullptr, x, y, n, 0, 1);
  }

  void beginThinPen() override {
    SelectMyPalette(hdc_, hMYpal);
    thinPen_ = SelectMyPen(hdc_, kPenSolid, 1, mCGS.color);
  }
  void endThinPen() override {
    ResetMyPen(hdc_, thinPen_);
    ResetMyPalette(hdc_);
  }

  // Within beginPen .. endPen each line selects the pen for itself, as the
  // text drawn between the lines selects pens of its own.
  void polyline(const std::vector<Pixel>& points) override {
    if (!hdc_) return;
    const std::vector<QPoint> q = qtPoints(points);
    if (penWidth_ == kNoPen) {
      hdc_->polyline(q.data(), static_cast<int>(q.size()));
      return;
    }
    draw::DrawScope pen(hdc_, kPenSolid, penWidth_);
    hdc_->polyline(q.data(), static_cast<int>(q.size()));
  }

  void mark(Pixel centre, int side) override {
    if (!hdc_) return;
    const int half = side / 2;
    for (int row = centre.y - half; row < centre.y + side - half; ++row) {
      hdc_->moveTo(centre.x - half, row);
      hdc_->lineTo(centre.x + side - half, row);
    }
  }

  // A brush of the current colour, selected anew when the colour changes;
  // the fill leaves out the right column and bottom row of its rectangle,
  // so the right edge column is added and the bottom edge row belongs to
  // the cell below.
  void beginCells() override {
    SelectMyPalette(hdc_, hMYpal);
    brushSelected_ = false;
  }
  void fillCell(int left, int top, int right, int bottom) override {
    if (!brushSelected_ || brush_.color != mCGS.color) {
      brush_ = SelectMyBrush(hdc_, mCGS.color);
      brushSelected_ = true;
    }
    hdc_->fillRect(left, top, right + 1, bottom, brush_);
  }
  void endCells() override {
    ResetMyBrush(hdc_, brush_);
    ResetMyPalette(hdc_);
  }

  // A pen of one pixel is selected while the text (and its frame) is drawn.
  void text(const char* text, float x, float y, float angle, float size) override {
    draw::DrawScope scope(hdc_, kPenSolid, 1);
    DrawString(hdc_, text, x, y, angle, size);
  }


  void psPath(float* x, float* y, int n) override { DrawPoly(nullptr, ps(), x, y, n, 0, 0); }

  // Contours.
  TextExtent contourLabelExtent(const std::string& text, int size) override {
    const QFontMetricsF metrics(draw::textFont(kTextFont, static_cast<float>(size)));
    return {metrics.horizontalAdvance(QString::fromLatin1(text.c_str())), metrics.ascent() + metrics.descent()};
  }
  // Lines go to the nearest pixels, with the level's pen over a transparent background.
  void beginContourLevel(const ContourLevel& level) override {
    SelectMyPalette(hdc_, hMYpal);
    SetColor(level.lineColour);
    hdc_->setBackgroundOpaque(false);
    float pageWidth = 0;
    levelPen_ = SelectMyPen(hdc_, lStyle[std::clamp(level.lineStyle, 0, 4)],
                            PixelLineWidth(level.lineWidth, &pageWidth), mCGS.color);
  }
  void endContourLevel() override {
    ResetMyPen(hdc_, levelPen_);
    ResetMyPalette(hdc_);
  }
  void contourPiece(const std::vector<PlanePoint>& plane) override {
    std::vector<QPoint> points;
    points.reserve(plane.size());
    for (const PlanePoint& p : plane) {
      points.emplace_back(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    }
    hdc_->polyline(points.data(), static_cast<int>(points.size()));
  }
  const char* psLineStyleName(int style) const override { return szPSlStyle[std::clamp(style, 0, 4)]; }
  const TextConventions& textConventions() const override { return kRasterText; }
  void setUpUserSystem(float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                       float yOffset) override {
    SetupUsrSys(xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset);
  }
  double axisTextUnit() override {
    SetMYFont(hdc_, kTextFont, mCGS.dfltFontSize, 0);
    return hdc_->textExtent("H").height();
  }
  void measureText(const char* text, float x, float y, float size) override {
    ScanString(hdc_, text, x, y, 0, size, 0);
  }
  void beginPen(int width) override { penWidth_ = width; }
  void endPen() override { penWidth_ = kNoPen; }
  // The outline runs through the corners, both included.
  void mapBarBox(int left, int top, int right, int bottom, bool white) override {
    draw::DrawScope scope(hdc_, kPenSolid, 1, draw::DrawScope::Fill::Hollow);
    hdc_->selectBrush(white ? kWhiteBrush : Brush{mCGS.color, false});
    const QPoint path[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    hdc_->polygon(path, 5);
  }

  // The colour is the palette's.
  void fillBox(int left, int top, int right, int bottom) override {
    SelectMyPalette(hdc_, hMYpal);
    hdc_->fillRect(left, top, right, bottom, Brush{mCGS.color, false});
    ResetMyPalette(hdc_);
  }
  void fillPolygon(const std::vector<Pixel>& corners) override {
    draw::DrawScope scope(hdc_, kPenSolid, 1, draw::DrawScope::Fill::Solid);
    const std::vector<QPoint> points = qtPoints(corners);
    hdc_->polygon(points.data(), static_cast<int>(points.size()));
  }

  // Map layers: the library palette is selected for the file unless it is already.
  void beginLayer() override {
    layerPalette_ = hdc_->palette() != hMYpal;
    if (layerPalette_) SelectMyPalette(hdc_, hMYpal);
  }
  void endLayer() override {
    if (layerPalette_) ResetMyPalette(hdc_);
  }
  void fillLayerPolygon(float* x, float* y, int n) override {
    const Pen pen = SelectMyPen(hdc_, mCGS.lineStyle, 1, mCGS.color);
    const Brush brush = SelectMyBrush(hdc_, mCGS.color);
    DrawPoly(hdc_, nullptr, x, y, n, 0, 2);
    ResetMyBrush(hdc_, brush);
    ResetMyPen(hdc_, pen);
  }
  void strokeLayerLine(float* x, float* y, int n) override {
    const Pen pen = SelectMyPen(hdc_, mCGS.lineStyle, mCGS.lineWidth, mCGS.color);
    DrawPoly(hdc_, nullptr, x, y, n, 0, 1);
    ResetMyPen(hdc_, pen);
  }
  void psPathDrawn(float* x, float* y, int n, bool fill) override { DrawPoly(nullptr, ps(), x, y, n, 0, fill ? 2 : 1); }

  // Symbols.
  void beginSymbols(bool closed) override {
    using Fill = draw::DrawScope::Fill;
    symbolScope_.emplace(hdc_, kPenSolid, mCGS.lineWidth, !closed ? Fill::None : mCGS.doFill ? Fill::Solid : Fill::Hollow);
  }
  void endSymbols() override { symbolScope_.reset(); }
  void symbolLine(Pixel a, Pixel b) override {
    hdc_->moveTo(a.x, a.y);
    hdc_->lineTo(b.x, b.y);
  }
  void symbolPolygon(const std::vector<Pixel>& corners) override {
    const std::vector<QPoint> points = qtPoints(corners);
    hdc_->polygon(points.data(), static_cast<int>(points.size()));
  }
  void symbolEllipse(int left, int top, int right, int bottom) override { hdc_->ellipse(left, top, right, bottom); }
  // A line's end pixel is left out: a step up draws the one pixel.
  void symbolPoint(Pixel p) override { symbolLine(p, {p.x, p.y - 1}); }

 private:
  RasterSurface* hdc_;
  // The width of the pen of beginPen; none outside beginPen .. endPen.
  static constexpr int kNoPen = -1;
  int penWidth_ = kNoPen;
  Pen thinPen_;
  Pen levelPen_;
  std::optional<draw::DrawScope> symbolScope_;
  Brush brush_;
  bool brushSelected_ = false;
  bool layerPalette_ = false;
};

}  // namespace

std::unique_ptr<Device> rasterDevice(RasterSurface* hdc, PostScriptFile* ps) {
  return std::make_unique<RasterDevice>(hdc, ps);
}

}  // namespace bromlet::drawing
