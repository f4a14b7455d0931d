// Replacing a collection's files by rebuilt ones. The new files are written
// beside the collection under a name of their own; a committed journal then
// lists the renames that put them in place (collection_journal.h), and
// opening a collection settles a journal that an interruption left behind.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/collection_journal.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/replace_file.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// Files a change builds beside the collection, by their endings.
const char* const kRebuiltFiles[] = {".var", ".hob", ".dob", ".cfl", ".ho", ".pat", ".inv", ".cid"};

}  // namespace

bool isDiskSpaceAvailable(const std::string& directory, uintmax_t bytes) {
  std::error_code ec;
  const fs::space_info space = fs::space(directory.empty() ? "." : directory, ec);
  return !ec && space.available >= bytes;
}

std::string RCollection::reserveRebuildBase() {
  const std::string reserved =
      platform::createUniqueFile(paths.directory.empty() ? "." : paths.directory, rebuildPrefix(paths.name), ".var");
  if (reserved.empty()) return {};
  return reserved.substr(0, reserved.size() - 4);
}

void RCollection::prepareRebuildTarget(RCollection& target, const std::string& rebuilt, int variables,
                                       const VariableDef* list) const {
  // The rebuilt name keeps its dots: it is no name plus an extension.
  target.paths.basePath = rebuilt;
  target.paths.directory = paths.directory;
  target.paths.name = fs::path(rebuilt).filename().string();
  target.paths.extension = ".var";
  target.writable = 1;
  target.type = type;
  target.stationCount = 0;
  target.variables_.storedVarCount = target.variables_.varCount = variables;
  for (int v = 1; v <= variables; ++v) target.variables_.vars[v] = list[v];
}

std::unique_ptr<RCollection> RCollection::startRebuild(const std::string& caption, const std::string& spaceNote,
                                                       int variables, const VariableDef* list, std::string& rebuilt,
                                                       SelectionCriteria& savedCriteria) {
  savedCriteria = selection.criteria;
  if (writable != 1) {
    platform::showMessage(platform::MessageIcon::Warning, caption,
                          "Collection\n\n" + paths.basePath + "\n\nis open read-only: its data may not be modified.");
    return nullptr;
  }
  std::error_code ec;
  const uintmax_t required = static_cast<uintmax_t>(fs::file_size(paths.basePath + ".dob", ec)) +
                             uintmax_t(fileFormat.hobRecordSize) * stationCount;
  if (!isDiskSpaceAvailable(paths.directory, required)) {
    // Which collection, and to the byte: a small one needs less than the
    // hundredth of a megabyte that the figure shows.
    std::error_code spaceError;
    const uintmax_t available = fs::space(paths.directory.empty() ? "." : paths.directory, spaceError).available;
    platform::showMessage(
        platform::MessageIcon::Warning, caption,
        platform::cformat("Not enough disk space available (required: %6.2f MB)!", required * (1.0 / 1048576.0)) +
            spaceNote +
            platform::cformat("\n\nThe new station files of %s need %ju bytes beside them; "
                              "%ju are free.",
                              paths.basePath.c_str(), required, spaceError ? uintmax_t{0} : available));
    return nullptr;
  }
  resetSelectionCriteria(selection.criteria);
  selection.criteria.qualityLimit = 8;  // every value is carried over
  auto target = std::make_unique<RCollection>(host_, current_);
  rebuilt = reserveRebuildBase();
  if (rebuilt.empty()) {
    // Told as the file whose new version could not be begun.
    noteFileFailure("write", paths.basePath + ".var", errno);
  } else {
    prepareRebuildTarget(*target, rebuilt, variables, list);
    // The rebuilt files' commit writes their variable file again, durably.
    if (target->writeVarFile(rebuilt, false) == 0 && target->openStationFiles("Opening " + rebuilt + " ...", 0) == 0 &&
        target->beginChange(false))
      return target;
    const FileFailure failure = lastFileFailure();
    target->closeStationFiles();
    removeFamily(rebuilt);
    noteFileFailure(failure.step.c_str(), failure.path, failure.error);
  }
  selection.criteria = savedCriteria;
  reportChangeFailure(caption, lastFileFailure());
  return nullptr;
}

bool RCollection::endRebuildWriting(RCollection& target, const std::string& caption, bool keep,
                                    ReplacedJournal* replaced) {
  const bool ok = keep ? target.commitChange(caption, replaced) : (target.rollbackChange(), false);
  host_.runStatus().endProgress();
  target.closeStationFiles();
  return ok;
}

void RCollection::removeFamily(const std::string& base) {
  std::error_code ec;
  for (const char* ext : kRebuiltFiles)
    if (fs::exists(base + ext, ec)) removeFile(base + ext);
}

namespace {
CollectionJournal committedRenames(const std::vector<std::pair<std::string, std::string>>& renames) {
  CollectionJournal committed;
  committed.state = CollectionJournal::State::Committed;
  committed.renames = renames;
  return committed;
}
}  // namespace

RCollection::ReplacedJournal RCollection::rebuildJournal(
    const std::vector<std::pair<std::string, std::string>>& renames) const {
  return {journalPath(paths.directory, paths.name), formatJournal(committedRenames(renames)), {}, {}};
}

bool RCollection::finishRebuild(const std::vector<std::pair<std::string, std::string>>& renames,
                                const std::string& writtenJournal) {
  return completeChange(committedRenames(renames), paths.basePath, writtenJournal);
}

int RCollection::settleInterruptedChange() {
  const std::string path = journalPath(paths.directory, paths.name);
  std::error_code ec;
  const bool pending = fs::exists(path, ec);
  CollectionJournal journal;
  const bool readable = pending && parseJournal(platform::readTextLines(path), journal);
  if (writable != 1) {
    // A begun change touched nothing that readers of the collection use.
    return readable && journal.state == CollectionJournal::State::Committed ? 1 : 0;
  }
  // The patch file goes with the change's other files below.
  if (readable && !settleJournal(paths.directory, paths.name, journal)) return 2;
  // A damaged journal moves nothing and goes.
  if (pending) removeFile(path);
  // Rebuilt files without a journal belong to an interrupted change, and so
  // do those of the rebuilt collection's own changes ("." in front) and the
  // new content of a replacement of one of the collection's files.
  const std::string prefix = rebuildPrefix(paths.name);
  const std::string replacements[] = {"." + paths.name + ".var.", "." + paths.name + ".inv.",
                                      "." + paths.name + ".cid.", "." + fs::path(path).filename().string() + "."};
  auto isStale = [&](const std::string& file) {
    if (file.compare(0, prefix.size(), prefix) == 0 || file.compare(0, prefix.size() + 1, "." + prefix) == 0) return true;
    const size_t suffix = std::strlen(kReplacementSuffix);
    if (file.size() < suffix || file.compare(file.size() - suffix, suffix, kReplacementSuffix) != 0) return false;
    return std::any_of(std::begin(replacements), std::end(replacements),
                       [&](const std::string& start) { return file.compare(0, start.size(), start) == 0; });
  };
  // Listed by the folder's descriptor: every open of a writable collection
  // comes here, and the standard iterator asks the system and the heap for
  // each entry.
  const std::string folder = paths.directory.empty() ? std::string(".") : paths.directory;
  std::vector<std::string> stale;
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    platform::forEachFolderEntry(dir, [&](const struct dirent64& entry) {
      if (isStale(entry.d_name)) stale.push_back((fs::path(folder) / entry.d_name).string());
    });
    ::close(dir);
  }
  for (const std::string& file : stale) removeFile(file);
  return 0;
}

}  // namespace qel
