#pragma once
// "Redundant Station Tolerances": how close in time and position two
// stations must be to count as one.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class redundanttol : public QDialog {
  Q_OBJECT

 public:
  redundanttol(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QLineEdit* LEDays;
  QLineEdit* LELon;
  QLineEdit* LELat;
  QLabel* TLDays;            // "days"
  QLabel* TLLon;             // "[°Lon]"
  QLabel* TLLat;             // "[°Lat]"
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel

 public slots:
  virtual void processOK();
};

// In and out: DlgParamBlock.index the time tolerance in whole days, .fval1
// and .fval2 the longitude and latitude tolerances in degrees; .result 1 on
// OK. An edit that does not read as a number keeps its value.
class redundanttolDlg : public redundanttol {
  Q_OBJECT

 public:
  redundanttolDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

 public slots:
  void processOK() override;
};

}  // namespace qel
