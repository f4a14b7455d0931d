#pragma once
// Which collection variable plays a role ("Depth [m]", "Salinity [psu]", a
// macro input, ...): asked once and remembered per collection in its
// identification file "<base>.idv", lines of key=value with the variable
// number as value. Also the recognition of netCDF-style time units in a
// label.
#include <string>
#include <string_view>

namespace qel {

struct CollectionPaths;
class RCollection;

// The dialogs behind the identification questions; the windowed program
// installs them (tests install their own). Without them every question
// counts as cancelled.
class VariableQuestions {
 public:
  virtual ~VariableQuestions() = default;
  // The identify dialog: the collection's variables by plain label, the one
  // matching `key` preselected. An empty caption keeps the dialog's own.
  // 1 with the chosen variable number, 0 when cancelled.
  virtual int identify(RCollection& collection, const std::string& caption, const std::string& key,
                       int& variable) = 0;
  // The variable-choice dialog with `variable` preselected; same results.
  virtual int chooseVariable(RCollection& collection, const std::string& caption, const std::string& key,
                             int& variable) = 0;
};

// Installs the dialogs for the whole program; nullptr removes them. The
// caller keeps ownership.
void setVariableQuestions(VariableQuestions* questions);
// The installed dialogs; null when none are.
VariableQuestions* variableQuestions();

// The identification file of a collection: its base path + ".idv".
std::string idFilePath(const CollectionPaths& paths);

// The value of the first line whose key equals `key` exactly (case
// included), read as an integer; 0 when the file does not open, the key is
// absent or its value is not a number.
int readIdFileKey(const std::string& path, std::string_view key);

// Results of writeIdFileKey.
enum IdFileWrite { kIdKeyAppended = 0, kIdKeyReplaced = 1, kIdFileNotWritten = -1 };

// Sets `key` to `value` in the file: every line with that key is rewritten,
// other lines (also lines without '=') are kept as they are, and a key not
// found is appended. The new content goes to "<base>.id" beside the
// collection, which then replaces the file.
int writeIdFileKey(const CollectionPaths& paths, const std::string& path, std::string_view key, int value);

// Finds the variable of a role for a derived kind or another purpose code.
// The identification file answers first, except for the kinds 9, 48 and 49
// and, for 10, 11 and 50, for any key but "Depth [m]"; otherwise the
// identify dialog asks (caption "<caption> - Identify <role>" when a caption
// is given) and an answer naming a stored variable is remembered.
// 1 with the variable number, 0 when cancelled (variable 0).
int identifyVariable(RCollection& collection, int kind, std::string_view caption, std::string_view role,
                     std::string_view key, int& variable);

// Asks every question of the identification file again, in file order;
// returns the number answered.
int resetVariableIds(RCollection& collection);

// Index of the first of `count` conversion names that contains the label's
// time unit word ("day", "hour", "minute" or "second", the first of them
// found in the lower-cased label) and "since"; -1 when the label has no unit
// word or no "since", or there are no names.
int parseTimeUnits(std::string_view label, const std::string_view* names, int count);

// After a configuration of another collection (name compared without case)
// or of another stored-variable count was read: drops every derived
// variable, puts each stored variable at its own position with an unset
// range and rebuilds the default iso-surface variables. 0 when the
// configuration is the collection's own, 1 after resetting.
int resetForForeignConfig(RCollection& collection, std::string_view storedName, int storedVarCount);

}  // namespace qel
