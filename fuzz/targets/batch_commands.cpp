// Batch command files (*.cmd): a command a line, run against a stand-in of
// the main window whose commands the input's first byte lets fail (and
// decides whether the file ends the program), and the failure's report.
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "platform/prompter.h"
#include "qelmp/mainwin/batchcommands.h"
#include "qelmp/mainwin/menutable.h"

namespace {

class StandIn : public qel::BatchTarget {
 public:
  explicit StandIn(uint8_t failing) : failing_(failing) {}
  void setBatchMode(int) override {}
  bool commandAllowed(qel::MenuCommandId id) override { return (static_cast<unsigned>(id) + failing_) % 7 != 0; }
  std::string whyNotAllowed(qel::MenuCommandId) override { return "not now"; }
  qel::CommandOutcome openCollection(const std::string& file) override { return outcome(1, file); }
  qel::CommandOutcome loadConfiguration(const std::string& file) override { return outcome(2, file); }
  qel::CommandOutcome exportGraphics(const qel::GraphicsExport& r) override { return outcome(4, r.file); }
  qel::CommandOutcome exportData(const std::string& file) override { return outcome(8, file); }
  void quit() override {}
  bool abortRequested() override { return (failing_ & 16) != 0 && ++calls_ > 3; }

 private:
  // Fails when the bit is set: with a reason of its own, or (bit 32) by a
  // message, whose text then becomes the reason.
  qel::CommandOutcome outcome(uint8_t bit, const std::string& argument) {
    if (!(failing_ & bit)) return qel::CommandOutcome::ok();
    if (!(failing_ & 32)) return qel::CommandOutcome::failed(argument);
    qel::platform::showMessage(qel::platform::MessageIcon::Warning, "Failing ...", argument);
    return qel::CommandOutcome::failed();
  }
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
  const BatchRun run = runCommandFile(path, target, (data && size > 0 && (data[0] & 64)));
  batchFailureLine(path, run);
  return 0;
}
