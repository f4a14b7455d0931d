#pragma once
// A small source collection for the exports: three stored variables, one
// derived ratio, four stations of which three are selected (in the order
// 3, 1, 2), with missing values, odd flags and a long cruise label.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/collection/collection_fixture.h"

namespace qel::test {

using Exporter = std::function<int(RCollection&, const std::string&, RStation*)>;

class ExportTest : public CollectionTest {
 protected:
  ExportTest();

  // Queues the variable dialog's answer: OK with these variables chosen
  // (an empty list chooses none), or Cancel.
  void chooseVariables(std::initializer_list<int> variables);
  void chooseAll() { chooseVariables({1, 2, 3, 4}); }
  void cancelVariables();
  // Queues Escape during the second station and the answer to the abort question.
  void abortAtSecondStation(const std::string& answer);
  std::string out(const std::string& name) const { return dir.path() + "/" + name; }
  // The last message shown.
  std::string lastMessage() const { return prompts.prompts().empty() ? "" : prompts.prompts().back().text; }

  RCollection c{*host, host->currentStation()};
  RStation work;
  std::array<int32_t, kVariableSlots> flagsBefore{};
  SelectionCriteria criteriaBefore;
};

}  // namespace qel::test
