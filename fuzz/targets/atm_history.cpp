// Atmospheric histories of the transient tracers (.his): a header line, then
// rows "year north south".
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/collection/atm_history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  std::filesystem::create_directory(fuzz::scratchDir() + "atmhist");
  fuzz::writeScratchFile("atmhist/atmcfc11.his", std::string_view(reinterpret_cast<const char*>(data), size));
  AtmHistory history;
  readAtmHistory(fuzz::scratchDir(), "atmcfc11.his", history);
  if (history.count < 0 || history.count > kAtmHistoryRows) __builtin_trap();
  return 0;
}
