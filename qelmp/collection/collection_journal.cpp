/*
 * Writes a change journal as text, reads it back and carries it out on a collection's files.
 * formatJournal and parseJournal share one layout: a magic line, the state, that state's entries
 * and a closing "end". settleJournal branches on the state: a begun journal cuts the station files
 * back to their recorded sizes, a committed one applies the patch file and then the renames in
 * order. Cuts and renames that an earlier run finished are skipped when it runs again.
 */
#include "qelmp/collection/collection_journal.h"

#include <sys/stat.h>

#include <cstdlib>

#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/station_patches.h"

namespace qel {

namespace {

constexpr char kMagic[] = "QELSWAP2";
// The patch file's ".pat" is not among them, so a rename can never have one as its target.
const char* const kFamily[] = {".var", ".hob", ".dob", ".cfl", ".ho", ".inv", ".cid"};

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// -1 for a file that cannot be examined: it is never above a recorded size, so undoBegun leaves
// such a file alone.
int64_t sizeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// The whole text must be one number: "120" gives 120, while "12x" and "-1" are refused and leave
// value as it was.
bool readCount(const std::string& text, int64_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || v < 0) return false;
  value = v;
  return true;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// True when path is a file the collection at directory + name builds for a
// change (in "." when the collection has no directory part) ending in suffix.
bool isRebuiltFile(const std::string& directory, const std::string& name, const std::string& path,
                   const std::string& suffix) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string file = path.substr(dir.size());
  if (dir != directory && !(directory.empty() && dir == "./")) return false;
  const std::string prefix = rebuildPrefix(name);
  // The strict comparison asks for at least one character between prefix and suffix: for
  // collection a, ".a.rebuild7.hob" passes and ".a.rebuild.hob" does not.
  return file.size() > prefix.size() + suffix.size() && startsWith(file, prefix) && endsWith(file, suffix);
}

// True when a rename puts a rebuilt file over the collection's file of the same kind.
bool isRebuildRename(const std::string& directory, const std::string& name, const std::string& from,
                     const std::string& to) {
  for (const char* ext : kFamily)
    if (to == directory + name + ext) return isRebuiltFile(directory, name, from, ext);
  return false;
}

bool undoBegun(const std::string& base, const CollectionJournal& j) {
  bool ok = true;
  // Only bytes behind the old ends were written.
  if (j.hobSize >= 0 && sizeOf(base + ".hob") > j.hobSize) ok = truncateFile(base + ".hob", j.hobSize) && ok;
  // The cut stands before "&& ok", so the data file is still cut when the header file's cut
  // failed.
  if (j.dobSize >= 0 && sizeOf(base + ".dob") > j.dobSize) ok = truncateFile(base + ".dob", j.dobSize) && ok;
  return ok;
}

bool completeCommitted(const std::string& directory, const std::string& name, const CollectionJournal& j,
                       const std::function<void()>& afterRename) {
  const std::string base = directory + name;
  // Patches first: a rename may replace the header file they were made for
  // only when the change rewrote it whole, and then it carries no patches.
  if (!j.patches.empty() && isRebuiltFile(directory, name, j.patches, ".pat") && exists(j.patches) &&
      !applyPatchFile(j.patches, j.patchesSize, base + ".hob", base + ".dob"))
    return false;
  for (const auto& [from, to] : j.renames) {
    // A missing source counts as a rename already done, which lets an interrupted run be resumed;
    // a foreign entry is passed over without failing the rest.
    if (!isRebuildRename(directory, name, from, to) || !exists(from)) continue;
    if (!renameFile(from, to)) return false;
    if (afterRename) afterRename();
  }
  return true;
}

}  // namespace

std::string journalPath(const std::string& directory, const std::string& name) {
  return directory + "." + name + ".swap";
}

std::string rebuildPrefix(const std::string& name) { return "." + name + ".rebuild"; }

// A begun journal needs both sizes set, since parseJournal refuses a -1. Sizes 100 and 2000 give
// five lines: magic, "begun", 100, 2000, "end".
std::string formatJournal(const CollectionJournal& j) {
  std::string text = std::string(kMagic) + "\n";
  if (j.state == CollectionJournal::State::Begun) {
    text += "begun\n" + std::to_string(j.hobSize) + "\n" + std::to_string(j.dobSize) + "\n";
  } else {
    text += "committed\n";
    if (!j.patches.empty()) text += "patches\n" + j.patches + "\n" + std::to_string(j.patchesSize) + "\n";
    for (const auto& [from, to] : j.renames) text += "rename\n" + from + "\n" + to + "\n";
  }
  return text + "end\n";
}

bool parseJournal(const std::vector<std::string>& lines, CollectionJournal& j) {
  j = CollectionJournal{};
  // The closing "end" shows that the text was not cut short. A committed journal without entries
  // is the shortest one accepted, with three lines.
  if (lines.size() < 3 || lines[0] != kMagic || lines.back() != "end") return false;
  size_t i = 2;
  const size_t last = lines.size() - 1;
  if (lines[1] == "begun") {
    j.state = CollectionJournal::State::Begun;
    return last == 4 && readCount(lines[2], j.hobSize) && readCount(lines[3], j.dobSize);
  }
  if (lines[1] != "committed") return false;
  j.state = CollectionJournal::State::Committed;
  while (i < last) {
    if (lines[i] == "patches" && i + 2 < last) {
      j.patches = lines[i + 1];
      if (!readCount(lines[i + 2], j.patchesSize)) return false;
      i += 3;
    } else if (lines[i] == "rename" && i + 2 < last) {
      j.renames.emplace_back(lines[i + 1], lines[i + 2]);
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

bool settleJournal(const std::string& directory, const std::string& name, const CollectionJournal& journal,
                   const std::function<void()>& afterRename) {
  return journal.state == CollectionJournal::State::Begun ? undoBegun(directory + name, journal)
                                                          : completeCommitted(directory, name, journal, afterRename);
}

}  // namespace qel
