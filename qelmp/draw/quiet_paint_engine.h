#pragma once
// A paint engine that draws nothing by itself: the base of the devices that
// note what a drawing puts on them in place of keeping its pixels. Every
// feature is its own, so that the painter hands it figures, pictures and
// text as they are drawn.
#include <QPaintEngine>
#include <QPaintEngineState>

class QPaintDevice;

namespace qel {

class QuietPaintEngine : public QPaintEngine {
 public:
  QuietPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }
};

}  // namespace qel
