#pragma once
// The journal of a change to a collection's files, ".<name>.swap" beside
// the collection. A change first writes its new data where no reader of the
// collection looks (behind the end of the station files, or in files of its
// own named ".<name>.rebuild..."); the journal says how far it got:
//
//   begun      the station files had these sizes before the change: undoing
//              it cuts them back, nothing else was touched;
//   committed  the change is complete: its patches (a patch file) and the
//              renames of its rebuilt files make it the collection's state.
//
// The journal is replaced by a rename, so a reader finds the one or the
// other whole. Opening the collection settles a journal that an
// interruption left: it undoes a begun change and completes a committed one.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

struct CollectionJournal {
  enum class State { Begun, Committed };
  State state = State::Begun;
  // Begun: the sizes of the header and data files before the change.
  int64_t hobSize = -1;
  int64_t dobSize = -1;
  // Committed: the patch file (none when empty) and its size ...
  std::string patches;
  int64_t patchesSize = 0;
  // ... and the renames, in order.
  std::vector<std::pair<std::string, std::string>> renames;
};

std::string journalPath(const std::string& directory, const std::string& name);
// Names of the files a change builds beside the collection begin with it.
std::string rebuildPrefix(const std::string& name);

std::string formatJournal(const CollectionJournal& journal);
// false when the text is not a whole journal.
bool parseJournal(const std::vector<std::string>& lines, CollectionJournal& journal);

// Undoes or completes the change of the journal for the collection
// directory + name. Entries that name files other than the collection's own
// and its rebuilt ones are not acted on: a damaged or foreign journal moves
// nothing. false when a step failed (the journal is then still needed).
// afterRename runs after each rename (tests stop there).
bool settleJournal(const std::string& directory, const std::string& name, const CollectionJournal& journal,
                   const std::function<void()>& afterRename = {});

}  // namespace qel
