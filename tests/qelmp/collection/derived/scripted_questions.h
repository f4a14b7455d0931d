#pragma once
// Identification dialogs for tests: answers queued in advance (a variable
// number, or 0 to cancel), every question recorded.
#include <deque>
#include <string>
#include <vector>

#include "qelmp/collection/variable_ids.h"

namespace qel::test {

class ScriptedQuestions : public VariableQuestions {
 public:
  struct Asked {
    std::string dialog;  // "identify" or "choose"
    std::string caption;
    std::string key;
    int preselected = 0;
  };
  // Installs itself for its lifetime.
  ScriptedQuestions() { setVariableQuestions(this); }
  ~ScriptedQuestions() override { setVariableQuestions(nullptr); }

  void answer(int variable) { answers_.push_back(variable); }

  int identify(RCollection&, const std::string& caption, const std::string& key, int& variable) override {
    return respond("identify", caption, key, variable);
  }
  int chooseVariable(RCollection&, const std::string& caption, const std::string& key, int& variable) override {
    return respond("choose", caption, key, variable);
  }

  std::vector<Asked> asked;

 private:
  int respond(const char* dialog, const std::string& caption, const std::string& key, int& variable) {
    asked.push_back({dialog, caption, key, variable});
    if (answers_.empty() || answers_.front() == 0) {
      if (!answers_.empty()) answers_.pop_front();
      return 0;
    }
    variable = answers_.front();
    answers_.pop_front();
    return 1;
  }
  std::deque<int> answers_;
};

}  // namespace qel::test
