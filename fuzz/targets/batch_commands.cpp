// Batch command files (*.cmd): a command a line, run against a stand-in of
// the main window that allows every command and lets the input's first byte
// decide which commands fail.
#include "fuzz/support/fuzz_support.h"
#include "qelmp/mainwin/batchcommands.h"

namespace {

class StandIn : public qel::BatchTarget {
 public:
  explicit StandIn(uint8_t failing) : failing_(failing) {}
  void setBatchMode(int) override {}
  bool commandAllowed(qel::MenuCommandId id) override { return (static_cast<unsigned>(id) + failing_) % 7 != 0; }
  int openCollection(const std::string&) override { return failing_ & 1; }
  int loadConfiguration(const std::string&) override { return (failing_ & 2) ? 0 : 1; }
  int exportGraphics(const qel::GraphicsExport&) override { return (failing_ & 4) ? 0 : 1; }
  int exportData(const std::string&) override { return (failing_ & 8) ? 0 : 1; }
  void quit() override {}
  bool abortRequested() override { return (failing_ & 16) != 0 && ++calls_ > 3; }

 private:
  uint8_t failing_;
  int calls_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  fuzz::InputCursor in(data, size);
  StandIn target(in.u8());
  const std::string path = fuzz::writeScratchFile("run.cmd", in.rest());
  runCommandFile(path, target);
  return 0;
}
