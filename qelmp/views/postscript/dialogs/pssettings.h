#pragma once
// Form of the PostScript settings: fit to page, show map, collection
// information and the page orientation.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class pssettings : public QDialog {
  Q_OBJECT

 public:
  explicit pssettings(QWidget* parent = nullptr);

  QCheckBox* CheckBox1;  // Fit to Page
  QCheckBox* CheckBox2;  // Show Map
  QCheckBox* CheckBox3;  // Show Collection Info
  QGroupBox* ButtonGroup1;  // Orientation
  QRadioButton* RadioButton1;  // Landscape
  QRadioButton* RadioButton2;  // Portrait
  QPushButton* PushButton1;  // Help
  QPushButton* PushButton2;  // OK
  QPushButton* PushButton3;  // Cancel

 public slots:
  virtual void processLandscape();
  virtual void processHelp();
  virtual void processOK();
  virtual void processPortrait();
};

}  // namespace qel
