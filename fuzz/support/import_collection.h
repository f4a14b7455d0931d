#pragma once
// The collection the import targets store into: new, empty and writable,
// with the variables of one default set, in the folder "coll" of the
// scratch directory; the import host works in its folder "tmp".
//
// Making the collection for every input (a new collection object and host,
// writing its variable file and reading it back, creating the station
// files, then closing it and removing its files) took most of an input's
// time. So one collection serves every input: at the end of an input it is
// kept as it is when still as new (no station, no change open, the same
// variables, and its folder holding the same three files as after making
// it, by inode, size and times: a commit replaces the variable file, an
// undone change truncates the station files); otherwise it is closed, its
// files are put back as made and it is opened again.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/folder_entries.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "tests/support/variable_set_writer.h"

namespace qel::fuzz {

namespace detail {

// What tells a file of the collection's folder apart from another or a
// changed one.
struct FolderEntry {
  std::string name;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0;
  long long changed = 0;
  bool operator==(const FolderEntry& o) const {
    return std::tie(name, inode, size, modified, changed) == std::tie(o.name, o.inode, o.size, o.modified, o.changed);
  }
};

inline std::vector<FolderEntry> folderEntries(const std::string& folder) {
  std::vector<FolderEntry> entries;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return entries;
  platform::forEachFolderEntry(dir, [&](const struct dirent64& entry) {
    struct stat st {};
    if (::fstatat(dir, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    entries.push_back({entry.d_name, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                       st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec});
  });
  ::close(dir);
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ImportCollection {
 public:
  // The scratch directory is made first, so that it is removed after the
  // collection in it is closed.
  ImportCollection() { scratchDir(); }

  RCollection* start(void (*setVariables)(VariableDef*, int*)) {
    if (collection_ && setVariables != setVariables_) collection_.reset();  // closes it
    startCase(collection_ ? kFolder : "");
    ::mkdir((scratchDir() + "tmp").c_str(), 0755);
    if (!collection_) make(setVariables);
    return collection_.get();
  }

  // Called at the end of the input, so that what the input allocated is
  // freed within it: libFuzzer runs an input that leaves more blocks
  // allocated than it found a second time under the leak checker.
  void finish() {
    if (!collection_) return;
    if (asMade()) {
      resetHost();
      return;
    }
    if (restore()) return;
    collection_.reset();
    startCase();
    make(setVariables_);
  }

 private:
  static constexpr const char* kFolder = "coll";

  void make(void (*setVariables)(VariableDef*, int*)) {
    const std::string folder = scratchDir() + kFolder;
    ::mkdir(folder.c_str(), 0755);
    ::mkdir((scratchDir() + "tmp").c_str(), 0755);
    host_ = std::make_unique<HeadlessCollectionHost>(scratchDir() + "tmp");
    collection_ = std::make_unique<RCollection>(*host_, host_->currentStation());
    RCollection& c = *collection_;
    c.paths.setBasePath(folder + "/" + kFolder);
    c.type = "HYD";
    int count = 0;
    setVariables(writableVariables(c).vars.data(), &count);
    writableVariables(c).storedVarCount = writableVariables(c).varCount = count;
    c.writable = 1;
    if (c.writeVarFile(c.paths.basePath) != 0 || c.openStationFiles("", 1) != 0) {
      collection_.reset();
      return;
    }
    setVariables_ = setVariables;
    varCount_ = c.variables().varCount;
    storedVarCount_ = c.variables().storedVarCount;
    files_ = folderEntries(folder);
    varFile_ = fileBytes(c.paths.basePath + ".var");
  }

  // Closed, its files as after making it and opened again: the same steps
  // as making it but for a new collection object and host (whose large
  // members would be cleared again) and the writing of the variable file.
  bool restore() {
    RCollection& c = *collection_;
    c.close(true);
    emptyScratchFolder(kFolder);
    writeScratchFile(std::string(kFolder) + "/" + kFolder + ".var", varFile_);
    if (c.openStationFiles("", 1) != 0 || c.variables().varCount != varCount_ ||
        c.variables().storedVarCount != storedVarCount_)
      return false;
    files_ = folderEntries(scratchDir() + kFolder);
    resetHost();
    return true;
  }

  bool asMade() const {
    const RCollection& c = *collection_;
    return c.isOpen == 1 && c.dataSource == 1 && c.writable == 1 && !c.changeOpen() && c.stationCount == 0 &&
           c.cruises.empty() && c.cruiseCount == 0 && c.variables().varCount == varCount_ &&
           c.variables().storedVarCount == storedVarCount_ && folderEntries(scratchDir() + kFolder) == files_;
  }

  // The host as a new one is, but for its temporary directory and the
  // station it made when asked for the current one; the lists give their
  // memory back (see finish).
  void resetHost() {
    HeadlessCollectionHost& h = *host_;
    h.runStatus().setAbortFlag(false);
    std::vector<std::string>().swap(h.statusTexts);
    std::vector<int>().swap(h.stateHints);
    std::vector<std::string>().swap(h.progressMessages);
    h.lastProgress = -1;
    h.progressRunning = false;
    h.eventCalls = 0;
    h.currentStationShown = 0;
    h.opened = 0;
    h.logos = 0;
    std::string().swap(h.caption);
  }

  // The host outlives the collection that refers to it.
  std::unique_ptr<HeadlessCollectionHost> host_;
  std::unique_ptr<RCollection> collection_;
  void (*setVariables_)(VariableDef*, int*) = nullptr;
  int varCount_ = 0;
  int storedVarCount_ = 0;
  std::vector<FolderEntry> files_;
  std::string varFile_;  // as made
};

inline ImportCollection& keptImportCollection() {
  static ImportCollection kept;
  return kept;
}

}  // namespace detail

// One input of an import target. Made first, it empties the scratch
// directory but for the collection, which is new (or as new) and open for
// storing: collection() is null when it could not be made. Going, it leaves
// the collection as new for the next input.
class ImportCase {
 public:
  explicit ImportCase(void (*setVariables)(VariableDef*, int*))
      : collection_(detail::keptImportCollection().start(setVariables)) {}
  ~ImportCase() { detail::keptImportCollection().finish(); }
  ImportCase(const ImportCase&) = delete;
  ImportCase& operator=(const ImportCase&) = delete;
  RCollection* collection() const { return collection_; }

 private:
  RCollection* collection_;
};

}  // namespace qel::fuzz
