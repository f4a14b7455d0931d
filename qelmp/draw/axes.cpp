/*
 * Each axis routine wraps the painter in a device that lives for one call, with a null PostScript
 * stream, and leaves ticks, labels and titles to the bromlet routine of the same name.
 */
#include "qelmp/draw/axes.h"

#include "bromlet/drawing/axes.h"
#include "qelmp/draw/canvas_device.h"

namespace qel {

void XAxisLabels(QPainter* p, float yPosition, float start, float minorStep, float majorStep, const char* xTitle,
                 const char* title, int flags) {
  if (!p) return;
  const auto dev = canvasDevice(p, nullptr);
  bromlet::drawing::XAxisLabels(*dev, yPosition, start, minorStep, majorStep, xTitle, title, flags);
}

float YAxisLabels(QPainter* p, float xPosition, float start, float minorStep, float majorStep, const char* yTitle,
                  int flags) {
  // Without a painter nothing is drawn or measured, so the distance to the title comes back as 0
  // cm.
  if (!p) return 0.0f;
  const auto dev = canvasDevice(p, nullptr);
  return static_cast<float>(bromlet::drawing::YAxisLabels(*dev, xPosition, start, minorStep, majorStep, yTitle, flags));
}

}  // namespace qel
