#include "bromlet/draw/raster_device.h"

#include <QFontMetricsF>
#include <QPoint>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colour_table.h"
#include "bromlet/constants.h"
#include "bromlet/contour.h"
#include "bromlet/contour_label_layout.h"
#include "bromlet/contour_plane.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/draw/raster_text.h"
#include "bromlet/drawing/text.h"
#include "bromlet/drawing/viewport_state.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/lifecycle.h"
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
                                         .dotRadiusRounded = false, .polyHeldToPointBuffer = true,
                                         .viewportClipHasBottomRow = false};
constexpr TextConventions kRasterText{.longXLabelOffset = false, .yTitleByLabelExtent = false,
                                      .thickTicksByXScale = false, .mapLabelsKeptOnDrawing = false,
                                      .axisPenOfWidthIndex0 = false,
                                      .painterTurnsText = false, .scriptSize = 0.7f, .superscriptRise = 0.4f,
                                      .fixedLineHeight = false, .extentsInPointBuffer = true, .psFontKind = false,
                                      .fontStateWithoutSurface = false};

// Pens and brushes are selected into the surface around each figure, GDI
// style; marks are drawn row by row with the pen, side x side pixels.
class RasterDevice final : public Device {
 public:
  RasterDevice(RasterSurface* hdc, PostScriptFile* ps) : Device(ps, kRasterConventions), hdc_(hdc) {}

  bool onScreen() const override { return hdc_ != nullptr; }
  void clipToViewport(int on) override { drawing::ClipVWP(*this, on); }
  void clipToOutline(const std::vector<Pixel>& outline) override {
    const std::vector<QPoint> points = qtPoints(outline);
    hdc_->setClipPolygon(points.data(), static_cast<int>(points.size()));
  }
  void setColour(int index) override { SetColor(index); }
  void setLabelOrigin(int lorg) override { drawing::SetLorgVal(*this, lorg); }
  void setFill(int fill) override { drawing::SetDoFill(*this, fill); }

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
    DrawString(*this, text, x, y, angle, size);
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
  float defaultLabelSize(float xLength, float yLength) const override { return DfltFontSize(xLength, yLength); }
  double axisTextUnit() override {
    SetMYFont(hdc_, kTextFont, mCGS.dfltFontSize, 0);
    return hdc_->textExtent("H").height();
  }
  void measureText(const char* text, float x, float y, float size) override {
    ScanString(*this, text, x, y, 0, size, 0);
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

  // Text: fonts are made turned; characters are drawn aligned left and
  // bottom on a transparent background with the library palette.
  void selectFont(int kind, float size, int angle, const char*) override {
    selectRasterFont(hdc_, kind, size, angle);
  }
  void alignText(int lorg) override {
    if (hdc_) hdc_->setTextAlign(lorgAlignment(lorg));
  }
  double fontCharHeight() override { return mCGS.textMetric.height; }
  TextExtent charExtent(char c) override {
    const QSize extent = hdc_->textExtent(std::string(1, c));
    return {static_cast<double>(extent.width()), static_cast<double>(extent.height())};
  }
  // Measured in the font the text left current.
  double textMargin(float) override { return hdc_->textExtent("I").width() * dli.charSpacing; }
  void drawChar(char c, int x, int y) override { hdc_->textOut(x, y, std::string(1, c)); }
  void beginText() override {
    SelectMyPalette(hdc_, hMYpal);
    hdc_->setTextAlign(kAlignLeft | kAlignBottom);
    hdc_->setBackgroundOpaque(false);
  }
  void turnText(int, int, float) override {}
  void endText() override {}
  // The stock white pen and brush.
  void fillTextBoxBlank() override {
    hOP = hdc_->selectPen(kWhitePen);
    hOB = hdc_->selectBrush(kWhiteBrush);
    textBox(&RasterSurface::polygon);
    hdc_->selectPen(hOP);
    hdc_->selectBrush(hOB);
  }
  void fillTextBox() override {
    const Pen pen = SelectMyPen(hdc_, kPenSolid, 1, mCGS.color);
    const Brush brush = SelectMyBrush(hdc_, mCGS.color);
    textBox(&RasterSurface::polygon);
    ResetMyBrush(hdc_, brush);
    ResetMyPen(hdc_, pen);
  }
  void outlineTextBox(int width) override {
    const Pen pen = SelectMyPen(hdc_, kPenSolid, width, mCGS.color);
    textBox(&RasterSurface::polyline);
    ResetMyPen(hdc_, pen);
  }
  void textInCurrentColour() override { hdc_->setTextColor(mCGS.color); }
  // Polylines, curves and arrows; the viewport clip and the fill state.
  void clipToRect(int left, int top, int right, int bottom) override { hdc_->setClipRect(left, top, right, bottom); }
  void liftClip() override { hdc_->setClipRect(0, 0, VX.pixExtent, VY.pixExtent); }
  void setOpaqueBackground(bool opaque) override { hdc_->setBackgroundOpaque(opaque); }
  // The pixels pass through the point buffer Vip; nothing is drawn without it.
  void poly(const std::vector<Pixel>& points, bool fill, bool outline) override {
    if (!Vip) return;
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
      Vip[2 * i] = points[static_cast<size_t>(i)].x;
      Vip[2 * i + 1] = points[static_cast<size_t>(i)].y;
    }
    const std::vector<QPoint> q = qtPoints(points);
    if (fill) hdc_->polygon(q.data(), n);
    if (outline) hdc_->polyline(q.data(), n);
  }
  void beginLinePen(int width) override { linePen_.emplace(hdc_, kPenSolid, width, draw::DrawScope::Fill::None); }
  void endLinePen() override { linePen_.reset(); }
  void segment(Pixel a, Pixel b) override {
    hdc_->moveTo(a.x, a.y);
    hdc_->lineTo(b.x, b.y);
  }
  // GDI's moves and lines: each piece is a line of its own, without joins.
  void connectedLine(const std::vector<Pixel>& points) override {
    for (size_t i = 0; i < points.size(); ++i) {
      i == 0 ? hdc_->moveTo(points[i].x, points[i].y) : hdc_->lineTo(points[i].x, points[i].y);
    }
  }
  // Indices outside 0..5 draw one pixel, as PixelLineWidth's page width of
  // 0.05 is nearest the medium line.
  const char* psLineWidthName(int index) const override {
    return index >= 0 && index <= 5 ? szPSlWidth[index] : szPSlWidth[2];
  }

 private:
  RasterSurface* hdc_;
  // The width of the pen of beginPen; none outside beginPen .. endPen.
  static constexpr int kNoPen = -1;
  int penWidth_ = kNoPen;
  Pen thinPen_;
  Pen levelPen_;
  std::optional<draw::DrawScope> symbolScope_;
  std::optional<draw::DrawScope> linePen_;
  Brush brush_;
  bool brushSelected_ = false;

  // The text box of dli through the surface's polygon or polyline call.
  void textBox(void (RasterSurface::*figure)(const QPoint*, int)) {
    QPoint box[5];
    for (int i = 0; i < 5; ++i) box[i] = QPoint(dli.box[i].x, dli.box[i].y);
    (hdc_->*figure)(box, 5);
  }
  bool layerPalette_ = false;
};

}  // namespace

std::unique_ptr<Device> rasterDevice(RasterSurface* hdc, PostScriptFile* ps) {
  return std::make_unique<RasterDevice>(hdc, ps);
}

}  // namespace bromlet::drawing
