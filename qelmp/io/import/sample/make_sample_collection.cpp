// Builds the sample collection of the installation tree: a new collection of
// the WHP bottle variables with a WHP bottle exchange file imported into it.
// Usage: make_sample_collection <bottle file> <collection base path> <temporary directory>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"

namespace {

// Goes on at every question (its default button) and tells what it was asked.
class ProceedingPrompter : public qel::platform::Prompter {
 public:
  int ask(qel::platform::MessageIcon, const std::string& caption, const std::string& text,
          const std::vector<std::string>&, int defaultButton, int) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return defaultButton;
  }
  qel::platform::FileDialogResult chooseFile(const qel::platform::FileDialogRequest&) override { return {}; }
  int runDialog(QDialog&) override { return 0; }
};

}  // namespace

namespace qel {

// The sample collection's variables: the WHP bottle list.
void takeSampleVariables(RCollection& collection) {
  VariableSet& variables = collection.variablesToWrite({});
  int count = 0;
  setWhpBottleVariables(variables.vars.data(), &count);
  variables.storedVarCount = variables.varCount = count;
}

}  // namespace qel

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <bottle file> <collection base path> <temporary directory>\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const std::string input = argv[1];
  const std::string base = argv[2];
  fs::create_directories(argv[3]);
  fs::create_directories(fs::path(base).parent_path());
  for (const char* ext : {".var", ".hob", ".dob", ".log", ".inv", ".idv", ".cid"}) fs::remove(base + ext);

  ProceedingPrompter prompter;
  qel::platform::setPrompter(&prompter);
  qel::HeadlessCollectionHost host(argv[3]);
  qel::RCollection collection(host, host.currentStation());
  collection.paths.setBasePath(base);
  collection.type = "HYD";
  qel::takeSampleVariables(collection);
  collection.writable = 1;
  int status = 1;
  if (collection.writeVarFile(collection.paths.basePath) == 0 && collection.openStationFiles("", 1) == 0) {
    qel::CollectionImport import(collection);
    qel::RStation work;
    import.importWhpBottle(input, 0, work, qel::cmd::ImportWhpBottleFile);
    collection.cruiseCount = collection.checkInventory(1);
    status = collection.stationCount > 0 ? 0 : 1;
    std::fprintf(stderr, "%s: %d stations\n", base.c_str(), collection.stationCount);
  }
  collection.close(true);
  qel::platform::setPrompter(nullptr);
  return status;
}
