// Copying, renaming and deleting a collection's whole family of files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bromlet/paths.h"
#include "bromlet/strings.h"
#include "platform/files.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_lock.h"
#include "qelmp/collection/companion_files.h"
#include "qelmp/collection/rcollection.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// Used both as the closing part of the copy message and as the fallback of lockHint; it starts
// with a blank line, so it can be appended directly to a finished sentence.
constexpr char kInUse[] = "\n\nIf it is currently used by another application, close it and try again.";

// The end of a message about a failed change of the collection's files: the
// lock file that could not be opened, or the usual hint.
std::string lockHint(const CollectionLock& lock, CollectionLock::Result locked, const std::string& basePath) {
  // Only CannotOpen has a text of its own. With Held the lock was fine and a file operation
  // failed, so the general hint is the one that fits.
  return locked == CollectionLock::Result::CannotOpen ? "\n\n" + lock.refusalText(locked, basePath) : kInUse;
}

// The path goes through a fixed buffer because rmext edits a char array in place. snprintf cuts a
// path longer than the buffer and still ends it with a null.
std::string withoutExtension(const std::string& path) {
  char base[bromlet::kPathCapacity] = {};
  std::snprintf(base, sizeof base, "%s", path.c_str());
  bromlet::rmext(base);
  return base;
}

// Tells which companions failed; the collection itself is complete.
void reportCompanions(const std::string& caption, const char* verb, const std::vector<std::string>& failed) {
  if (failed.empty()) return;
  std::string list;
  for (const std::string& f : failed) list += "\n" + f;
  platform::showMessage(platform::MessageIcon::Warning, caption,
                        std::string("The collection is complete, but these files could not be ") + verb + ":\n" +
                            list);
}

}  // namespace

// The .hob and .dob files make or break the copy: if either fails, no companion is tried. A
// companion or variable file that fails later is only listed in a warning, and the copy stays.
void RCollection::copyCollection(const std::string& target) {
  const std::string source = paths.basePath;
  const std::string copy = withoutExtension(target);
  const std::string failedText = std::string("Could not copy collection!") + kInUse;
  std::error_code ec;
  bool complete = platform::copyFile(source + ".hob", copy + ".hob", false);
  if (complete && !platform::copyFile(source + ".dob", copy + ".dob", false)) {
    // Headers without their data are no collection.
    fs::remove(copy + ".hob", ec);
    complete = false;
  }
  if (!complete) {
    platform::showMessage(platform::MessageIcon::Warning, source, failedText);
  } else {
    std::vector<std::string> failed;
    for (const char* ext : kCompanionExtensions)
      if (fs::exists(source + ext, ec) && !platform::copyFile(source + ext, copy + ext, false))
        failed.push_back(copy + ext);
    // The copy's variable file names the copy.
    const std::string ownName = paths.name;
    // The name and the writable flag are borrowed for the one writeVarFile call and put back right
    // after it. Leaving between these lines would keep the open collection under the copy's name.
    const int ownWritable = writable;
    paths.name = bromlet::splitPath(copy).base;
    writable = 1;
    const bool varWritten = writeVarFile(copy) == 0;
    paths.name = ownName;
    writable = ownWritable;
    if (!varWritten) failed.push_back(copy + ".var");
    reportCompanions(source, "copied", failed);
  }
  // The source is opened again after success and failure alike; the user does not end up in the
  // copy.
  openFile(source + ".var");
}

// The collection is closed and locked, then .hob and .dob move as a pair, then the companions. The
// variable file is written anew under the new name instead of being moved, and the result is
// opened from there.
void RCollection::renameCollection(const std::string& target) {
  // A copy of the path, since setBasePath changes paths further down while the old names are still
  // needed.
  const std::string source = paths.basePath;
  const std::string moved = withoutExtension(target);
  close(true);
  std::error_code ec;
  // Not while another instance of the program has the collection open for changes.
  CollectionLock held;
  const CollectionLock::Result locked = held.acquire(paths.directory, paths.name);
  // A refused lock becomes an error code, so both renames are skipped and the one failure branch
  // below handles it.
  if (locked != CollectionLock::Result::Held) ec = std::make_error_code(std::errc::device_or_resource_busy);
  if (!ec) fs::rename(source + ".hob", moved + ".hob", ec);
  if (!ec) {
    fs::rename(source + ".dob", moved + ".dob", ec);
    if (ec) {
      // The way back has its own error code: ec must keep the failure of the .dob rename, or the
      // branch below would take the rename as done.
      std::error_code back;
      fs::rename(moved + ".hob", source + ".hob", back);
    }
  }
  if (ec) {
    // The lock is given up before openFile runs. The outcome stays in locked, which lockHint reads
    // for the message.
    held.release();
    platform::showMessage(platform::MessageIcon::Warning, source,
                          "Could not rename collection!" + lockHint(held, locked, source));
    openFile(source + ".var");
    return;
  }
  std::vector<std::string> failed;
  for (const char* ext : kCompanionExtensions) {
    if (!fs::exists(source + ext, ec)) continue;
    fs::rename(source + ext, moved + ext, ec);
    // The old path is listed because the file is still there. The next call sets ec anew, so one
    // failure does not stop the rest.
    if (ec) failed.push_back(source + ext);
  }
  paths.setBasePath(moved);
  // The old variable file goes only once the new one is written, so a failed write still leaves
  // one on disk.
  if (writeVarFile(moved) == 0) fs::remove(source + ".var", ec);
  else failed.push_back(moved + ".var");
  held.release();
  reportCompanions(moved, "moved", failed);
  openFile(moved + ".var");
}

// Returns 1 once the header file is gone, even if a later file could not be removed, and 0 when
// nothing was deleted. The log and the .cfg file stay unless the caller asks for them.
int RCollection::deleteCollection(int removeLog, int removeConfig, int announce) {
  if (views_) views_->setConfigurationChanged(false);
  std::error_code ec;
  // Not while another instance of the program has the collection open for changes.
  CollectionLock held;
  const CollectionLock::Result locked = held.acquire(paths.directory, paths.name);
  // fs::remove gives false without an error when the file does not exist, so a missing .hob also
  // counts as a failure and leaves the other files alone.
  if (locked != CollectionLock::Result::Held || !fs::remove(paths.basePath + ".hob", ec) || ec) {
    platform::showMessage(platform::MessageIcon::Warning, paths.basePath,
                          "Could not delete collection!" + lockHint(held, locked, paths.basePath));
    return 0;
  }
  for (const char* ext : {".dob", ".idv", ".inv", ".cid", ".cfl", ".info", ".var"})
    fs::remove(paths.basePath + ext, ec);
  if (removeLog) fs::remove(paths.basePath + ".log", ec);
  if (removeConfig) {
    fs::remove(paths.basePath + ".cfg", ec);
    if (announce)
      platform::showMessage(platform::MessageIcon::Information, paths.basePath + " deleted!",
                            "Note that associated .cfg and .sec files\nmust be deleted manually.");
  }
  return 1;
}

}  // namespace qel
