// Replacing a collection's files by rebuilt ones. The new files are written
// beside the collection under a name of their own; a journal then lists the
// renames that put them in place, and opening a collection finishes the
// renames of a journal that an interruption left behind.
#include <filesystem>
#include <fstream>

#include "platform/cnumeric.h"
#include "platform/files.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/replace_file.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

constexpr char kJournalMagic[] = "QELSWAP1";
const char* const kFamily[] = {".var", ".hob", ".dob", ".cfl", ".ho"};

std::string journalPath(const std::string& directory, const std::string& name) {
  return directory + "." + name + ".swap";
}

std::string rebuildPrefix(const std::string& name) { return "." + name + ".rebuild"; }

// True when a journal entry renames a rebuilt file of the collection at
// directory + name over the collection's file of the same kind. A damaged or
// foreign journal could name any file; such entries are not acted on.
bool isRebuildRename(const std::string& directory, const std::string& name, const std::string& from,
                     const std::string& to) {
  const size_t slash = from.rfind('/');
  const std::string fromDir = slash == std::string::npos ? std::string() : from.substr(0, slash + 1);
  const std::string fromFile = from.substr(fromDir.size());
  // Rebuilt files are made in "." when the collection has no directory part.
  if (fromDir != directory && !(directory.empty() && fromDir == "./")) return false;
  const std::string prefix = rebuildPrefix(name);
  for (const char* ext : kFamily) {
    const std::string e = ext;
    if (to == directory + name + e)
      return fromFile.size() > prefix.size() + e.size() && fromFile.compare(0, prefix.size(), prefix) == 0 &&
             fromFile.compare(fromFile.size() - e.size(), e.size(), e) == 0;
  }
  return false;
}

}  // namespace

bool isDiskSpaceAvailable(const std::string& directory, uintmax_t bytes) {
  std::error_code ec;
  const fs::space_info space = fs::space(directory.empty() ? "." : directory, ec);
  return !ec && space.available >= bytes;
}

std::string RCollection::reserveRebuildBase() {
  const std::string reserved =
      platform::createUniqueFile(directory.empty() ? "." : directory, rebuildPrefix(name), ".var");
  if (reserved.empty()) return {};
  return reserved.substr(0, reserved.size() - 4);
}

void RCollection::prepareRebuildTarget(RCollection& target, const std::string& rebuilt, int variables,
                                       const VariableDef* list) const {
  // The rebuilt name keeps its dots: it is no name plus an extension.
  target.basePath = rebuilt;
  target.directory = directory;
  target.name = fs::path(rebuilt).filename().string();
  target.extension = ".var";
  target.writable = 1;
  target.type = type;
  target.stationCount = 0;
  target.storedVarCount = target.varCount = variables;
  for (int v = 1; v <= variables; ++v) target.vars[v] = list[v];
}

std::unique_ptr<RCollection> RCollection::startRebuild(const std::string& caption, const std::string& spaceNote,
                                                       int variables, const VariableDef* list, std::string& rebuilt,
                                                       SelectionCriteria& savedCriteria) {
  savedCriteria = criteria;
  std::error_code ec;
  const uintmax_t required =
      static_cast<uintmax_t>(fs::file_size(basePath + ".dob", ec)) + uintmax_t(hobRecordSize) * stationCount;
  if (!isDiskSpaceAvailable(directory, required)) {
    platform::showMessage(platform::MessageIcon::Warning, caption,
                          platform::cformat("Not enough disk space available (required: %6.2f MB)!",
                                            required * (1.0 / 1048576.0)) +
                              spaceNote);
    return nullptr;
  }
  resetSelectionCriteria(criteria);
  criteria.qualityLimit = 8;  // every value is carried over
  auto target = std::make_unique<RCollection>(host_);
  rebuilt = reserveRebuildBase();
  if (!rebuilt.empty()) {
    prepareRebuildTarget(*target, rebuilt, variables, list);
    if (target->writeVarFile(rebuilt) == 0 && target->openStationFiles("Opening " + rebuilt + " ...", 0) == 0)
      return target;
    removeFamily(rebuilt);
  }
  criteria = savedCriteria;
  return nullptr;
}

bool RCollection::endRebuildWriting(RCollection& target) {
  bool ok = true;
  for (BinaryFile* f : {&target.hob_, &target.dob_}) ok = f->sync() && ok;
  host_.endProgress();
  target.closeStationFiles();
  return ok;
}

void RCollection::removeFamily(const std::string& base) {
  std::error_code ec;
  for (const char* ext : kFamily)
    if (fs::exists(base + ext, ec)) removeFile(base + ext);
}

bool RCollection::commitRebuild(const std::vector<std::pair<std::string, std::string>>& renames) {
  auto stage = [this](const char* name) {
    if (interruption_) interruption_(name);
  };
  stage("written");
  std::string journal = std::string(kJournalMagic) + "\n";
  for (const auto& [from, to] : renames) journal += from + "\n" + to + "\n";
  const std::string path = journalPath(directory, name);
  if (!replaceFile(path, journal)) return false;
  stage("journal");
  for (const auto& [from, to] : renames) {
    if (!renameFile(from, to)) return false;  // the journal stays: the next open finishes the renames
    stage("renamed");
  }
  removeFile(path);
  return true;
}

bool RCollection::finishRebuild(const std::vector<std::pair<std::string, std::string>>& renames) {
  if (commitRebuild(renames)) return true;
  // The journal stays with the rebuilt files: opening the collection again
  // finishes the renames. Until then the collection must not be used.
  platform::showMessage(platform::MessageIcon::Critical, basePath,
                        "The collection files could not all be replaced.\n\n"
                        "Opening the collection again completes the change.");
  close(true);
  return false;
}

void RCollection::recoverInterruptedRebuild() {
  const std::string path = journalPath(directory, name);
  std::error_code ec;
  if (fs::exists(path, ec)) {
    const std::vector<std::string> lines = platform::readTextLines(path);
    if (!lines.empty() && lines[0] == kJournalMagic) {
      for (size_t i = 1; i + 1 < lines.size(); i += 2)
        if (isRebuildRename(directory, name, lines[i], lines[i + 1]) && fs::exists(lines[i], ec))
          renameFile(lines[i], lines[i + 1]);
    }
    removeFile(path);
  }
  // Rebuilt files that never got their journal belong to an interrupted run.
  const std::string prefix = rebuildPrefix(name);
  std::vector<fs::path> stale;
  for (const auto& entry : fs::directory_iterator(directory.empty() ? "." : directory, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.compare(0, prefix.size(), prefix) == 0) stale.push_back(entry.path());
  }
  for (const fs::path& p : stale) removeFile(p.string());
}

}  // namespace qel
