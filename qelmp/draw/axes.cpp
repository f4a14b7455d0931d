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
  if (!p) return 0.0f;
  const auto dev = canvasDevice(p, nullptr);
  return static_cast<float>(bromlet::drawing::YAxisLabels(*dev, xPosition, start, minorStep, majorStep, yTitle, flags));
}

void XAxLabels(QPainter* p, float yPosition, float start, float minorStep, float majorStep, const char* xTitle,
               const char* title) {
  XAxisLabels(p, yPosition, start, minorStep, majorStep, xTitle, title, 0);
}

void XMapLabels(QPainter* p, float yPosition, float start, float minorStep, float majorStep) {
  XAxisLabels(p, yPosition, start, minorStep, majorStep, "", "", kAxisMap);
}

float YAxLabels(QPainter* p, float xPosition, float start, float minorStep, float majorStep, const char* yTitle) {
  return YAxisLabels(p, xPosition, start, minorStep, majorStep, yTitle, 0);
}

void YMapLabels(QPainter* p, float xPosition, float start, float minorStep, float majorStep) {
  YAxisLabels(p, xPosition, start, minorStep, majorStep, "", kAxisMap | kAxisHorizontalLabels);
}

}  // namespace qel
