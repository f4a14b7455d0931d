#pragma once
// Form of the section characteristics: title, section coordinate, mean band
// width, bathymetry source and colour of the current section.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class setsecchar : public QDialog {
  Q_OBJECT

 public:
  explicit setsecchar(QWidget* parent = nullptr);

  QLabel* TextLabel1;
  QLineEdit* LineEdit1;  // title
  QGroupBox* GroupBox1;  // "Section Coordinate"
  QRadioButton* RadioButton1;  // "Distance [km]"
  QRadioButton* RadioButton2;  // "Longitude"
  QRadioButton* RadioButton3;  // "Latitude"
  QGroupBox* GroupBox2;  // "Mean Width [km]"
  QLineEdit* LineEdit2;
  QGroupBox* GroupBox3;  // "Bathymetry"
  QComboBox* ComboBox1;  // source
  QComboBox* ComboBox2;  // colour
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel

 public slots:
  virtual void processOK();
  virtual void processWidth();
  virtual void processDist();
  virtual void processLon();
  virtual void processLat();
};

}  // namespace qel
