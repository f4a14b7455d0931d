/*
 * Declares the adapter through which views reach the main window and the session without depending
 * on either class. Views work against the ViewHost interface, and this class fulfils it by
 * forwarding.
 */
#pragma once
// The main window as the views see it.
#include <QRect>
#include <string>

#include "qelmp/views/model/configuration_context.h"
#include "qelmp/views/view_host.h"

namespace qel {

// Forward declarations suffice because the class holds references; the full types are needed where
// the methods are defined.
class ProgramSession;
class MainWindowUi;

class MainWindowViewHost final : public ViewHost {
 public:
  MainWindowViewHost(MainWindowUi& ui, ProgramSession& session) : ui_(ui), session_(session) {}

  RCanvas& canvas() override;
  int drawingForOutput() const override;
  void setDrawingForOutput(int output) override;
  bool gazetteerShown() const override;
  void setGazetteerShown(bool shown) override;
  void setCanvasCleared(int cleared) override;
  void showPageOrigin(const QRect& layout) override;
  void clearDisplay() override;
  void updateCollectionLabel() override;
  bool saveConfigurationAs() override;
  std::string coastDataDir() const override;
  ConfigurationContext configurationContext() const override;
  std::string paletteFilePath(const std::string& name) const override;
  std::string applicationName() const override;
  std::string applicationVersion() const override;
  std::string programDirectory() const override;
  std::string includeDirectory() const override;
  std::string chooseSectionFile(const std::string& proposed) override;
  bool askPostScriptSettings() override;
  float fontFactor() const override;

 private:
  // Both are borrowed, not owned: the window's parts and the session must outlive this host.
  MainWindowUi& ui_;
  ProgramSession& session_;
};

}  // namespace qel
