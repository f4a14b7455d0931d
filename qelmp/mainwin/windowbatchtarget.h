#pragma once
// The main window as the target of a command file: each command runs as its
// menu command would, and a command that fails says why in words a command
// file's author can act on.
#include <string>

#include "qelmp/mainwin/batchcommands.h"
#include "qelmp/mainwin/menutable.h"

namespace qel {

class ProgramSession;
class MainWindowUi;

// The resolutions a command file may ask a picture for, in dots per inch;
// beyond the upper one the picture would not fit into memory.
inline constexpr int kBatchMinResolution = 1;
inline constexpr int kBatchMaxResolution = 1200;

class WindowBatchTarget final : public BatchTarget {
 public:
  WindowBatchTarget(MainWindowUi& ui, ProgramSession& session) : ui_(ui), session_(session) {}

  void setBatchMode(int mode) override;
  bool commandAllowed(MenuCommandId id) override;
  std::string whyNotAllowed(MenuCommandId id) override;
  CommandOutcome openCollection(const std::string& file) override;
  CommandOutcome loadConfiguration(const std::string& file) override;
  CommandOutcome exportGraphics(const GraphicsExport& request) override;
  CommandOutcome exportData(const std::string& file) override;
  void quit() override;
  bool abortRequested() override;

 private:
  // Runs command; a command that met damaged stations fails with what the
  // user is told of them, whatever else it did.
  template <typename Command>
  CommandOutcome readingStations(Command command);
  CommandOutcome writePicture(const GraphicsExport& request);

  MainWindowUi& ui_;
  ProgramSession& session_;
};

// Why no new file can be written into the folder of path; empty when one can.
std::string whyFolderNotWritable(const std::string& path);

}  // namespace qel
