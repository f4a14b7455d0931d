#pragma once
// Which collection variable is the one a question is about ("Salinity
// [psu]", ...): the collection's variables by plain label, one preselected
// by the key. Runs for the imports, the derived variables and the
// resetting of identifications alike.
#include <QDialog>
#include <QWidget>
#include <string>

#include "qelmp/collection/variable_ids.h"
#include "qelmp/common/widget_fwd.h"

namespace qel {

class identifyvar : public QDialog {
  Q_OBJECT

 public:
  identifyvar(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QListWidget* ListBox1;
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel

 public slots:
  virtual void processOK();
  virtual void processListBox();
};

// Inputs from the dialog parameter block: ptr1 the collection, caption,
// text the key (lower-cased in place), index the previous answer (-1 none).
// Output: result 1 and index the chosen variable (1-based) after OK.
class identifyvarDlg : public identifyvar {
  Q_OBJECT

 public:
  identifyvarDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                 Qt::WindowFlags flags = {});
  bool changed() const { return changed_; }

 public slots:
  void processOK() override;
  void processListBox() override {}

 private:
  int previous_ = -1;
  bool changed_ = false;
};

// The collection store's identification questions answered with the dialog
// above; the variable choice preselects the variable given.
class IdentifyVariableQuestions : public VariableQuestions {
 public:
  int identify(RCollection& collection, const std::string& caption, const std::string& key, int& variable) override;
  int chooseVariable(RCollection& collection, const std::string& caption, const std::string& key,
                     int& variable) override;
};

}  // namespace qel
