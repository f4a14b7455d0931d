#pragma once
// Scripted answers of the import's dialogs, queued on a test's prompter in
// the order the import runs them: the one-line text entry, the spreadsheet
// layout and header association, the key-variable identification and the
// import options.
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scripted_prompter.h"

namespace qel::test {

// Row of the comma in the separator list of the layout dialog.
inline constexpr int kCommaSeparatorRow = 4;

// The one-line text entry answered with text.
void answerText(ScriptedPrompter& prompts, const std::string& text);
// "Spreadsheet File Properties" answered with a separator row, the header
// line and the first data line.
void answerProperties(ScriptedPrompter& prompts, int separator, int headerLine, int firstDataLine);
// "Header Variable Association" answered with pairs (column, header item)
// and a default cruise label (the text entry it asks is queued after it).
void answerAssociation(ScriptedPrompter& prompts, const std::vector<std::pair<int, int>>& pairs,
                       const std::string& cruise);
// "Identify Key Variables" (which collection variable the import's
// salinity is) answered with the variable of list row row.
void answerVariableIdentification(ScriptedPrompter& prompts, int row);
// The import options accepted with these pairs (source row, target row)
// associated in addition to what they propose.
void answerImportOptions(ScriptedPrompter& prompts, const std::vector<std::pair<int, int>>& pairs = {});

}  // namespace qel::test
