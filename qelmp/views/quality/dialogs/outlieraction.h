#pragma once
// What to do with one outlier: leave it, flag it questionable or bad, or
// delete it; for this value, for this and all that follow, or not now.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class outlieraction : public QDialog {
  Q_OBJECT

 public:
  outlieraction(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QRadioButton* RBUnchanged;     // "Leave Unchanged"
  QRadioButton* RBQuestionable;  // "Flag as 'Questionable'"
  QRadioButton* RBBad;           // "Flag as 'Bad'"
  QRadioButton* RBDelete;        // "Delete Value"
  QPushButton* PBApply;
  QPushButton* PBApplyToAll;
  QPushButton* PBKeep;
  QPushButton* PBCancel;

 public slots:
  virtual void processDelete();
  virtual void processApply();
  virtual void processApplyToAll();
  virtual void processBad();
  virtual void processKeep();
  virtual void processQuestionable();
  virtual void processUnchaged();

 protected:
  QButtonGroup* actions_;
};

// Inputs: DlgParamBlock.caption, .index the action shown chosen (0..3).
// Outputs: .index the chosen action; .result 1 Apply, 2 Apply to All, -1
// Keep, 0 Cancel.
class outlieractionDlg : public outlieraction {
  Q_OBJECT

 public:
  outlieractionDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                   Qt::WindowFlags flags = {});

 public slots:
  void processDelete() override;
  void processApply() override;
  void processApplyToAll() override;
  void processBad() override;
  void processKeep() override;
  void processQuestionable() override;
  void processUnchaged() override;

 private:
  void choose(int action);
};

}  // namespace qel
