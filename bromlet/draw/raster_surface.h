#pragma once
// The library's drawing device: a raster surface over a QImage (or a
// printer) with the device-context conventions the drawing routines are
// written against. It holds one selected pen, brush, palette and font, a
// text colour, alignment and background mode, and a clip rectangle. Colour
// values are red + 256 green + 65536 blue, or kPaletteIndexFlag + entry of
// the selected palette (black when no palette holds the entry). Lines leave
// out their end pixel, filled rectangles their right column and bottom row,
// and an ellipse lies inside its box's right and bottom edges.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPrinter>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/drawing_state.h"

class QPrinter;

namespace bromlet {

// The image behind a surface.
class Bitmap {
 public:
  Bitmap(int width, int height);
  QImage& image() { return image_; }
  const QImage& image() const { return image_; }

 private:
  QImage image_;
};

// A logical palette: up to 256 colours, selected into a surface by value.
class Palette {
 public:
  Palette() = default;
  explicit Palette(std::vector<QRgb> entries) : entries_(std::move(entries)) {}
  int size() const { return static_cast<int>(entries_.size()); }
  QRgb entry(int i) const { return entries_[static_cast<size_t>(i)]; }

 private:
  std::vector<QRgb> entries_;
};

// Text alignment flags (combinable: one horizontal, one vertical).
enum TextAlign { kAlignLeft = 0, kAlignRight = 2, kAlignCenter = 6, kAlignTop = 0, kAlignBottom = 8, kAlignBaseline = 24 };

class RasterSurface {
 public:
  // A surface over a new white bitmap; bitsPerPixel sets the colour count the
  // device reports (1 << min(bits, 30)), not how pixels are stored.
  RasterSurface(int width, int height, int bitsPerPixel = 32);
  // A surface that draws on a printer page.
  explicit RasterSurface(std::unique_ptr<QPrinter> printer);
  ~RasterSurface();
  RasterSurface(const RasterSurface&) = delete;
  RasterSurface& operator=(const RasterSurface&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The bitmap drawn on; null for a printer.
  Bitmap* bitmap() { return bitmap_.get(); }
  QPrinter* printer() { return printer_.get(); }
  // False when the device could not be painted on (a printer that refused).
  bool isActive() const { return painter_.isActive(); }

  // Device capabilities.
  int horzSizeMM() const;
  int vertSizeMM() const;
  int deviceColors() const;

  // Selected objects; each returns the one selected before.
  Pen selectPen(const Pen& pen);
  Brush selectBrush(const Brush& brush);
  const Palette* selectPalette(const Palette* palette);
  const Palette* palette() const { return paletteHandle_; }
  const Pen& pen() const { return pen_; }
  const Brush& brush() const { return brush_; }
  void selectFont(const QFont& font, int escapement);
  const QFont& font() const { return font_; }
  void setTextColor(uint32_t color) { textColor_ = color; }
  void setTextAlign(int align) { textAlign_ = align; }
  int textAlign() const { return textAlign_; }
  void setBackgroundOpaque(bool opaque) { opaque_ = opaque; }
  bool backgroundOpaque() const { return opaque_; }
  // Clip to the rectangle (right and bottom exclusive), or to nothing.
  void setClipRect(int left, int top, int right, int bottom);
  void clearClip();
  // Clip to the inside of a polygon (odd-even rule); its bounding box is
  // clipRect(). Fewer than 3 points clip everything away.
  void setClipPolygon(const QPoint* points, int n);
  bool clipped() const { return clipped_; }
  QRect clipRect() const { return clip_; }

  // The colour of a colour value through the selected palette.
  QColor resolve(uint32_t color) const;

  // Drawing in pixels with the selected pen and brush.
  void moveTo(int x, int y);
  void lineTo(int x, int y);
  void polyline(const QPoint* points, int n);
  // Filled with the brush (odd-even rule), outlined with the pen.
  void polygon(const QPoint* points, int n);
  void ellipse(int left, int top, int right, int bottom);
  void fillRect(int left, int top, int right, int bottom, const Brush& brush);
  // Latin-1 text at (x, y) after the alignment, in the selected font turned
  // by its escapement, in the text colour, on the background when opaque.
  void textOut(int x, int y, const std::string& text);
  // Width and height of a Latin-1 text in the selected font.
  QSize textExtent(const std::string& text) const;
  TextMetric textMetric() const;
  // The colour value of a pixel; 0xFFFFFFFF outside the bitmap or on a printer.
  uint32_t pixel(int x, int y) const;
  // Copies a w x h block of src from (sx, sy) to (x, y) on this surface.
  void copyFrom(const RasterSurface& src, int x, int y, int w, int h, int sx, int sy);
  // An image stretched into the rectangle (right and bottom exclusive).
  void drawImage(int left, int top, int right, int bottom, const QImage& image);

 private:
  QPen qtPen() const;
  // A line of the pen one pixel wide from a to b, b left out, pixel by pixel.
  void thinLine(QPoint a, QPoint b);
  // Whether lines are drawn pixel by pixel (a thin pen on a bitmap).
  bool thinPen() const;
  void applyPen();
  void applyBrush();

  std::unique_ptr<Bitmap> bitmap_;
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 32;
  Pen pen_ = kBlackPen;
  Brush brush_ = kWhiteBrush;
  Palette selectedPalette_;
  const Palette* paletteHandle_ = nullptr;
  QFont font_;
  int escapement_ = 0;
  uint32_t textColor_ = 0;
  int textAlign_ = kAlignLeft | kAlignTop;
  bool opaque_ = true;
  bool clipped_ = false;
  QRect clip_;
  // The polygon clip's pixels (non-zero inside) for lines drawn pixel by
  // pixel; null while the clip is a rectangle or off.
  QImage clipMask_;
  QPoint current_;
};

}  // namespace bromlet
