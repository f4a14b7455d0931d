// The registry key file: "[ROOT\path]" section lines and "name=value"
// lines, queried and changed as the program does.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "platform/registry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The key file goes to the scratch directory, never to the user's own.
  setenv("XDG_CONFIG_HOME", qel::fuzz::scratchDir().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  using platform::RegistryRoot;
  // The key file is the only state, and each input writes it whole: the
  // scratch folder need not be emptied.
  static const std::string name = [] {
    const std::string path = platform::registryFilePath();
    if (path.compare(0, fuzz::scratchDir().size(), fuzz::scratchDir()) != 0) __builtin_trap();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path.substr(fuzz::scratchDir().size());
  }();
  fuzz::writeScratchFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string key = "Software\\Quelmar\\QEL\\4.0";
  platform::registryKeyExists(RegistryRoot::LocalMachine, key);
  platform::registryQueryValue(RegistryRoot::LocalMachine, key, "InstallDir");
  platform::registryQueryValue(RegistryRoot::CurrentUser, key, "");
  platform::registrySetValue(RegistryRoot::CurrentUser, key + "\\Settings", "Fuzz", "1");
  if (platform::registryQueryValue(RegistryRoot::CurrentUser, key + "\\Settings", "fuzz") != "1") __builtin_trap();
  return 0;
}
