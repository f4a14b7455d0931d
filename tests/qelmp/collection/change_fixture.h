#pragma once
// The changes of a collection's station files that the crash and disk-full
// tests interrupt, and a fixture that makes the collection they work on.
#include <functional>
#include <string>
#include <vector>

#include "qelmp/collection/rcollection.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/qelmp/collection/crash_harness.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {

struct StationFileChange {
  const char* name;
  // Runs the change on the open collection; true when it reports success.
  std::function<bool(RCollection&, ScriptedPrompter&)> run;
};

// Sort and Condense, the variable-set change, deleting stations, a station
// that grows, a replacement of the same size, the data editor changing a
// value and a flag and deleting a variable's only value, the header editor.
const std::vector<StationFileChange>& stationFileChanges();
const StationFileChange& stationFileChange(const std::string& name);

class StationFileChangeTest : public CollectionTest {
 protected:
  // Five stations of two cruises and three variables, as collection "c" of
  // a folder of its own (made when missing); its base path.
  std::string makeCollection(const std::string& folder);
  // Collection "c" of a folder of its own, a copy of the one that build
  // makes (at the base path it is given) the first time; its base path.
  std::string copyOfCollection(const std::string& folder, const std::function<void(const std::string& base)>& build);
  // Opening the collection (and closing it) settles what an interruption left.
  void settle(const std::string& at);
  // Opens the collection at base, then runs the change.
  Interruptible operationOn(const std::string& at, const StationFileChange& change);
  // Files of the folder of the collection at base whose names begin with a
  // dot: what a change leaves beside the collection.
  static std::vector<std::string> leftovers(const std::string& at);

  // The steps the operation's work takes on the files of the folder of the
  // collection at base.
  static int stepsInFolder(const std::string& at, const Interruptible& operation);
  struct FailedStep {
    std::string step;  // "write c.dob"
    std::string told;  // what the user was told meanwhile, a line a box
  };
  // Runs the operation with its step `failing` (1-based) on the files of the
  // folder of the collection at base failing as writing to a full disk would.
  FailedStep runWithStepFailing(const std::string& at, int failing, const Interruptible& operation);

  struct Interruptions {
    int steps = 0;     // of the work, each one a stop
    int asBefore = 0;  // stops and kills that left the collection as before ...
    int asAfter = 0;   // ... and as after
    int kills = 0;     // random kills ...
    int killed = 0;    // ... that came before the work had ended
  };
  // Interrupts an operation at every step of its work and at `kills`
  // random moments, each time on a new collection from make(folder name);
  // the collection opened again must have its station files as before the
  // operation or as after it, and nothing beside them.
  Interruptions interruptEverywhere(const std::string& name, const std::function<std::string(const std::string&)>& make,
                                    const std::function<Interruptible(const std::string&)>& operation, int kills);

 private:
  std::string original_;  // folder of the collection copied by copyOfCollection
};

}  // namespace qel::test
