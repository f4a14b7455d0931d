// The journal that replacing a collection's files leaves behind when it is
// interrupted (".<name>.swap"): opening the collection finishes its renames.
// Input: the journal, in which "@DIR@" stands for the collection's directory
// (whose name changes from process to process), then a list of file names
// (one a line) that exist in the collection's directory before the open.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  namespace fs = std::filesystem;
  fuzz::startCase();
  const std::vector<std::string> parts = fuzz::splitFiles(data, size, 2);
  // Everything happens one level down, so that the scratch directory itself
  // shows whether anything outside the collection's directory was touched.
  const std::string dir = fuzz::scratchDir() + "c/";
  fs::create_directory(dir);
  fuzz::writeScratchFile("outside.hob", "outside");
  std::string journal = parts[0];
  for (size_t at = 0; (at = journal.find("@DIR@", at)) != std::string::npos; at += dir.size())
    journal.replace(at, 5, dir);
  fuzz::writeScratchFile("c/.j.swap", journal);
  fuzz::writeScratchFile("c/j.var", "QEL4.0\nCollection: j\n      Type: HYD\n     Nstat: 0\n Variables: 1\n\n"
                                    "Depth [m]                                                    6.0\n");
  size_t start = 0;
  const std::string& names = parts[1];
  for (int i = 0; i < 8 && start < names.size(); ++i) {
    const size_t end = std::min(names.find('\n', start), names.size());
    const std::string file = names.substr(start, end - start);
    start = end + 1;
    // Only names the file system can hold: the harness must not stop on them.
    if (!file.empty() && file.size() <= NAME_MAX && file.find_first_of(std::string("/\0", 2)) == std::string::npos &&
        file != "." && file != "..")
      fuzz::writeScratchFile("c/" + file, file);
  }
  std::error_code ec;
  fs::create_directory(fuzz::scratchDir() + "tmp", ec);
  HeadlessCollectionHost host(fuzz::scratchDir() + "tmp");
  RCollection c(host, host.currentStation());
  c.paths.setBasePath(dir + "j");
  c.writable = 1;
  c.openStationFiles("Opening", 1);
  c.close(true);
  // Nothing outside the collection's directory moves.
  if (!fs::exists(fuzz::scratchDir() + "outside.hob", ec)) __builtin_trap();
  return 0;
}
