#pragma once
// Form of the station header editor: labels, type, position, date, time
// and bottom depth of one station.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class editheader : public QDialog {
  Q_OBJECT

 public:
  explicit editheader(QWidget* parent = nullptr);

  QGroupBox* GroupBox1;
  QLineEdit* LE_cruise;
  QLineEdit* LE_station;
  QComboBox* CB_type;  // "B", "C"
  QLineEdit* LE_lon;
  QLineEdit* LE_lat;
  QLineEdit* LE_month;
  QLineEdit* LE_day;
  QLineEdit* LE_year;
  QLineEdit* LE_hour;
  QLineEdit* LE_minute;
  QLineEdit* LE_depth;
  QPushButton* PB_ok;
  QPushButton* PB_cancel;
  QPushButton* PB_help;

 public slots:
  virtual void processOK();
  virtual void processHelp();
};

}  // namespace qel
