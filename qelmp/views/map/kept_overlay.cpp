/*
 * Draws an overlay by way of a transparent picture. The painter is first checked for whether a
 * picture can stand in for it, then the canvas area is cut to the clip, and what the canvas and
 * painter add to the pixels is joined to the key. The picture found under that name, or a freshly
 * drawn one, is laid at the area's corner; a painter that fails the check is drawn on directly.
 */
#include "qelmp/views/map/kept_overlay.h"

#include <QBrush>
#include <QElapsedTimer>
#include <QImage>
#include <QInternal>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include "platform/cnumeric.h"
#include "qelmp/views/map/map_base_cache.h"

namespace qel {
namespace {

constexpr QImage::Format kOverlayFormat = QImage::Format_ARGB32_Premultiplied;

// The canvas image p paints on when a transparent picture laid over it
// with p gives what drawing with p would; null otherwise.
QImage* layerableCanvas(QPainter& p) {
  QPaintDevice* device = p.device();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* canvas = static_cast<QImage*>(device);
  const bool plain = canvas->depth() == 32 && p.worldTransform().isIdentity() && p.opacity() == 1.0 &&
                     p.compositionMode() == QPainter::CompositionMode_SourceOver;
  return plain ? canvas : nullptr;
}

}  // namespace

void drawKeptOverlay(QPainter& p, MapBaseCache* kept, const std::string& key,
                     const std::function<void(QPainter&)>& draw) {
  QImage* canvas = layerableCanvas(p);
  const QRegion clip = p.hasClipping() ? p.clipRegion() : QRegion();
  if (!canvas || clip.rectCount() > 1) {
    draw(p);
    return;
  }
  const QRect reach = p.hasClipping() ? clip.boundingRect().intersected(canvas->rect()) : canvas->rect();
  // A clip wholly off the canvas leaves no pixel to change, so draw is not called.
  if (reach.isEmpty()) return;
  const QBrush background = p.background();
  const std::string name =
      key + platform::cformat("\nover %dx%d %d, clip %d %d %d %d %d, hints %d, background %d %d %08x\n",
                              canvas->width(), canvas->height(), static_cast<int>(canvas->format()),
                              p.hasClipping() ? 1 : 0, reach.left(), reach.top(), reach.width(), reach.height(),
                              static_cast<int>(p.renderHints()), static_cast<int>(p.backgroundMode()),
                              static_cast<int>(background.style()), background.color().rgba());
  QImage picture = kept ? kept->find(name, reach.size(), kOverlayFormat) : QImage();
  if (picture.isNull()) {
    QElapsedTimer drawing;
    drawing.start();
    // Only what the drawing can reach: the canvas's pixels of it, moved by
    // whole pixels, are rasterised as on the canvas.
    picture = QImage(reach.size(), kOverlayFormat);
    // A QImage made from a size starts with undefined pixels, which would show wherever draw
    // paints nothing.
    picture.fill(Qt::transparent);
    {
      // The inner block ends this painter before the picture is kept or laid over the canvas.
      QPainter on(&picture);
      // With reach starting at (40, 30), canvas pixel (40, 30) falls on picture pixel (0, 0), and
      // draw goes on using canvas coordinates.
      on.translate(-reach.left(), -reach.top());
      on.setRenderHints(p.renderHints());
      on.setBackgroundMode(p.backgroundMode());
      on.setBackground(background);
      if (p.hasClipping()) on.setClipRect(reach);
      draw(on);
    }
    if (kept) kept->keepPicture(name, picture, drawing.nsecsElapsed() / 1000);
  }
  p.drawImage(reach.topLeft(), picture);
}

}  // namespace qel
