#pragma once
// "Identifying Outliers": how many were found, and whether to view the list
// and to inspect the values.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class outlierresult : public QDialog {
  Q_OBJECT

 public:
  outlierresult(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QLabel* TextLabel1;
  QCheckBox* CBView;     // "View Outlier List"
  QCheckBox* CBInspect;  // "Inspect and Edit Outliers"
  QPushButton* PushButton1;

 public slots:
  virtual void processOK();
};

// Input: DlgParamBlock.text. Outputs (on OK): .index 1 to view the list,
// .mode 1 to inspect.
class outlierresultDlg : public outlierresult {
  Q_OBJECT

 public:
  outlierresultDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                   Qt::WindowFlags flags = {});

 public slots:
  void processOK() override;
};

}  // namespace qel
