#pragma once
// "Find Outliers": the variable to scan and its accepted range.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class RCollection;

class outlier : public QDialog {
  Q_OBJECT

 public:
  outlier(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel
  QGroupBox* GroupBox1;      // "Scan Variable"
  QListWidget* ListBox1;
  QLabel* TextLabel1;    // "Accepted"
  QLabel* TextLabel2;    // "Range:"
  QLabel* TextLabel3;    // "-"
  QLineEdit* LineEdit1;  // minimum
  QLineEdit* LineEdit2;  // maximum

 public slots:
  virtual void processOK();
  virtual void processLB();
};

// Inputs: DlgParamBlock.ptr1 the collection. Outputs: .result (1 when a
// variable was chosen), .index the variable (1-based), .fval1 and .fval2
// the accepted minimum and maximum.
class outlierDlg : public outlier {
  Q_OBJECT

 public:
  outlierDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

 public slots:
  void processOK() override;
  void processLB() override;

 private:
  RCollection* collection_;
};

}  // namespace qel
