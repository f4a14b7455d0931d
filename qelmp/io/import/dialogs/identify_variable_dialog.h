#pragma once
// Which collection variable is the one the import asks for ("Salinity
// [psu]", ...): a list of the collection's variables by plain label.
#include <QDialog>

#include "qelmp/collection/variable_ids.h"

class QListWidget;

namespace qel {

class RCollection;

// Inputs from the dialog parameter block: ptr1 the collection, caption,
// text the label looked for, index the previous answer. Output: result 1
// and index the chosen variable (1-based).
class IdentifyVariableDialog : public QDialog {
  Q_OBJECT
 public:
  explicit IdentifyVariableDialog(QWidget* parent = nullptr);
  QListWidget* list() const { return list_; }
  bool changed() const { return changed_; }

 public slots:
  void processOK();

 private:
  QListWidget* list_;
  int previous_ = 0;
  bool changed_ = false;
};

// The identification questions of the collection store answered with the
// dialog above (also for the variable choice, with the given variable
// preselected).
class IdentifyVariableQuestions : public VariableQuestions {
 public:
  int identify(RCollection& collection, const std::string& caption, const std::string& key, int& variable) override;
  int chooseVariable(RCollection& collection, const std::string& caption, const std::string& key,
                     int& variable) override;
};

}  // namespace qel
