#pragma once
// Form of the general settings: the graphic windows' font, the text window's
// point size, the collection stamp on printouts, the good-coverage criteria
// and the commands of the browser and the text viewer.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class generalsettings : public QDialog {
  Q_OBJECT

 public:
  generalsettings(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                  Qt::WindowFlags flags = {});

  QPushButton* buttonHelp;
  QPushButton* buttonOk;
  QPushButton* buttonCancel;
  QTabWidget* tabWidget;
  QGroupBox* GroupBox8;
  QComboBox* ComboBox1;  // font family
  QLabel* TextLabel3;
  QLineEdit* LineEdit1;  // font-size factor
  QComboBox* ComboBox2;  // weight
  QCheckBox* CheckBox1;  // italics
  QLabel* TextLabel1;
  QCheckBox* CheckBox2;  // underline
  QLabel* TextLabel2;
  QGroupBox* GroupBox10;
  QLabel* TextLabel12;
  QLineEdit* LineEdit2;  // text window point size
  QLabel* TextLabel11;
  QPushButton* PushButton1;  // font defaults
  QCheckBox* CheckBox3;      // collection info on printouts
  QGroupBox* GroupBox9;
  QLabel* TextLabel6;
  QLineEdit* LineEdit3;  // levels
  QLabel* TextLabel6_2;
  QLineEdit* LineEdit4;  // percent
  QLabel* TextLabel10;
  QLineEdit* LineEdit5;  // gap constant
  QLabel* TextLabel7;
  QLineEdit* LineEdit6;  // gap factor
  QLabel* TextLabel8;
  QLineEdit* LineEdit7;  // gap cap
  QLabel* TextLabel9;
  QLabel* TextLabel4;
  QLabel* TextLabel5;
  QPushButton* PushButton2;  // criteria defaults
  QLabel* TextLabel1_2;
  QLineEdit* LEBrowser;
  QLabel* TextLabel1_2_2;
  QLineEdit* LEViewer;

 public slots:
  virtual void dfltFont();
  virtual void dfltGCP();
  virtual void processHelp();
  virtual void processOK();
};

}  // namespace qel
