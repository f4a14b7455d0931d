#pragma once
// The identification questions asked with the variable-choice dialog.
#include "qelmp/collection/variable_ids.h"

namespace qel {

class VariableQuestionDialogs : public VariableQuestions {
 public:
  // The collection's variables with the first label containing the key
  // preselected; any choice is an answer.
  int identify(RCollection& collection, const std::string& caption, const std::string& key, int& variable) override;
  // The variable already identified preselected; only a different choice
  // is an answer.
  int chooseVariable(RCollection& collection, const std::string& caption, const std::string& key,
                     int& variable) override;
};

}  // namespace qel
