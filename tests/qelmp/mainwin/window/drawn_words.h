#pragma once
// The words the views draw, read off the paint path itself: the layout
// drawn once more (as a picture of the screen is drawn) onto a device that
// keeps no pixels but notes each glyph run the painter hands it, where it
// stands on the device and which way it runs. Glyphs that follow each other
// along one baseline make a word, as a reader joins them; the label
// formatting of the views is not involved in reading them back.
#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QTextItem>
#include <QTransform>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bromlet/projection.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/quiet_paint_engine.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/layout_output.h"

namespace qel::test {

// A word on the device: its text, the start and end of its baseline in
// device pixels, the unit vector along it and the height of its glyphs.
struct DrawnWord {
  std::string text;
  QPointF start, end, along;
  double height = 0.0;

  // Whether it reads left to right.
  bool level() const { return std::abs(along.y()) < 0.01 && along.x() > 0.0; }
};

class WordRecordingDevice final : public QPaintDevice {
 public:
  WordRecordingDevice(int width, int height, int dotsPerMeter)
      : width_(width), height_(height), dotsPerMeter_(dotsPerMeter) {}

  QPaintEngine* paintEngine() const override { return &engine_; }
  const std::vector<DrawnWord>& words() const { return engine_.words; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    const int dpi = static_cast<int>(std::lround(dotsPerMeter_ * 0.0254));
    switch (metric) {
      case PdmWidth: return width_;
      case PdmHeight: return height_;
      case PdmWidthMM: return width_ * 1000 / dotsPerMeter_;
      case PdmHeightMM: return height_ * 1000 / dotsPerMeter_;
      case PdmNumColors: return 0;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return dpi;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return QPaintDevice::metric(metric);
    }
  }

 private:
  // Figures and pictures are dropped; text arrives as glyph runs.
  class Engine final : public QuietPaintEngine {
   public:
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      const QTransform t = painter()->combinedTransform();
      const QPointF start = t.map(p), end = t.map(p + QPointF(item.width(), 0.0));
      const QLineF unit = QLineF(t.map(p), t.map(p + QPointF(1.0, 0.0))).unitVector();
      const QPointF along(unit.dx(), unit.dy());
      const double height = item.ascent() + item.descent();
      const std::string text = item.text().toStdString();
      if (!words.empty() && continues(words.back(), start, along, height)) {
        words.back().text += text;
        words.back().end = end;
      } else {
        words.push_back({text, start, end, along, height});
      }
    }

    std::vector<DrawnWord> words;

   private:
    // A run that starts on the word's baseline where the word ends, in its
    // direction and size: glyphs are placed at whole pixels by the widths
    // the layout measured, a little before the end of the last at times,
    // a skipped space at most beyond it.
    static bool continues(const DrawnWord& word, QPointF start, QPointF along, double height) {
      if (QLineF(QPointF(), along - word.along).length() > 0.01 || std::abs(height - word.height) > 0.5) return false;
      const QPointF step = start - word.end;
      const double ahead = step.x() * along.x() + step.y() * along.y();
      const double aside = step.x() * along.y() - step.y() * along.x();
      return std::abs(aside) < 1.0 && ahead > -0.35 * height && ahead < 0.4 * height;
    }
  };

  mutable Engine engine_;
  int width_, height_, dotsPerMeter_;
};

// The words of the layout as a picture of the screen at the screen's
// resolution draws them, in canvas pixels; the screen, the view state, the
// current station and the current map projection (the last window drawn
// sets it) stay as they were.
inline std::vector<DrawnWord> layoutWords(RAppWindow& window) {
  LayoutOutput* output = window.layoutOutput();
  if (!output || !window.session().collection.isOpen) return {};
  const QImage& canvas = *window.canvas()->pixmap;
  WordRecordingDevice device(canvas.width(), canvas.height(), canvas.dotsPerMeterX());
  // A drawing that needs a station buffer may take the current station's.
  const auto kept = std::make_unique<RStation>(window.session().currentStation.station());
  const SavedDrawingState saved;
  const bromlet::MapProjection projection = bromlet::proj;
  const int state = window.session().runStatus.runState();
  window.session().runStatus.setRunState(kRunLongOperation);
  output->saveViewState();
  output->markForRedraw(-1);
  window.display().drawingForOutput = 1;
  {
    QPainter painter(&device);
    painter.setClipping(false);
    output->drawLayout(painter, -1, false);
  }
  window.display().drawingForOutput = 0;
  saved.restore();
  bromlet::proj = projection;
  output->restoreViewState();
  window.session().runStatus.setRunState(state);
  window.session().currentStation.station() = *kept;
  return device.words();
}

}  // namespace qel::test
