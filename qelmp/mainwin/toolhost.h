#pragma once
// The main window as the interactive tools of the canvas see it.
#include <QString>

#include "qelmp/views/tools/tool_host.h"

namespace qel {

class ProgramSession;
class MainWindowUi;

class MainWindowToolHost final : public ToolHost {
 public:
  MainWindowToolHost(MainWindowUi& ui, ProgramSession& session) : ui_(ui), session_(session) {}
  virtual ~MainWindowToolHost() = default;
  MainWindowToolHost(const MainWindowToolHost&) = delete;
  MainWindowToolHost& operator=(const MainWindowToolHost&) = delete;

  RCanvas& canvas() override;
  RunStatus& runStatus() override;
  void setCoordinateText(const QString& text) override;
  void processToolEvents() override;

 private:
  MainWindowUi& ui_;
  ProgramSession& session_;
};

}  // namespace qel
