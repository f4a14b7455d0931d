#pragma once
// A small collection for the derived-variable dialogs, identification
// questions answered from a queue, and helpers that drive the dialogs the
// definer runs.
#include <deque>
#include <string>
#include <vector>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_ids.h"
#include "tests/qelmp/collection/collection_fixture.h"

namespace qel::test {

// Answers identification questions in order; no answer left cancels.
class QueuedQuestions : public VariableQuestions {
 public:
  int identify(RCollection&, const std::string& caption, const std::string& key, int& variable) override;
  int chooseVariable(RCollection&, const std::string& caption, const std::string& key, int& variable) override;
  std::deque<int> answers;
  std::vector<std::string> captions;
  std::vector<std::string> keys;
};

class DerivedDialogTest : public CollectionTest {
 protected:
  DerivedDialogTest();
  ~DerivedDialogTest() override;

  // Row of DerivedVarChoices with this label.
  static int rowOf(const std::string& label);
  // Queues the one-line entry's answer (OK with the text).
  void answerText(const std::string& text);
  // Queues a cancelled dialog.
  void cancelDialog();

  RecordingViews views;
  RCollection c;
  QueuedQuestions questions;
};

}  // namespace qel::test
