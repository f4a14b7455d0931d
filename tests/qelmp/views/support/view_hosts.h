#pragma once
// A main window that does nothing but hold the canvas, for the views drawn
// without one (tests and benchmarks): the canvas's host and the views' host.
// The installation folders the views read are empty until set.
#include <QPoint>
#include <QRect>
#include <string>

#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/views/model/configuration_context.h"
#include "qelmp/views/view_host.h"

namespace qel::test {

class FakeCanvasHost final : public CanvasHost {
 public:
  FakeCanvasHost() { status_.setRunState(kRunIdle); }
  RunStatus& runStatus() override { return status_; }
  bool canvasScrollable() const override { return false; }
  void scrollCanvasBy(int, int) override {}
  int hitTest(int, int) override { return -1; }
  void openContextMenu(const QPoint&) override {}
  void plotPickedStation() override {}
  bool pressOnGraphicsObject() override { return false; }

 private:
  RunStatus status_;
};

class FakeViewHost final : public ViewHost {
 public:
  explicit FakeViewHost(RCanvas& canvas) : canvas_(canvas) {}
  RCanvas& canvas() override { return canvas_; }
  int drawingForOutput() const override { return output_; }
  void setDrawingForOutput(int output) override { output_ = output; }
  bool gazetteerShown() const override { return false; }
  void setGazetteerShown(bool) override {}
  void setCanvasCleared(int cleared) override { canvasCleared = cleared; }
  void showPageOrigin(const QRect& layout) override { shownLayout = layout; }
  void clearDisplay() override {}
  void updateCollectionLabel() override {}
  bool saveConfigurationAs() override { return false; }
  std::string coastDataDir() const override { return coastDir; }
  ConfigurationContext configurationContext() const override { return {}; }
  std::string paletteFilePath(const std::string&) const override { return "dummy"; }
  std::string applicationName() const override { return "Quelmar"; }
  std::string applicationVersion() const override { return "test"; }
  std::string programDirectory() const override { return programDir; }
  std::string includeDirectory() const override { return includeDir; }
  std::string chooseSectionFile(const std::string&) override { return {}; }
  bool askPostScriptSettings() override { return true; }
  float fontFactor() const override { return 1.0f; }

  // Folders of the installation, each ending in '/'.
  std::string programDir, coastDir, includeDir;
  int canvasCleared = 0;
  QRect shownLayout;  // the layout the view was last brought to

 private:
  RCanvas& canvas_;
  int output_ = 0;
};

}  // namespace qel::test
