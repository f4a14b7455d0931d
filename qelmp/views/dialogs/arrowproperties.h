#pragma once
// "Arrow Properties Window %d": the two variables whose values are the x
// and y components of the arrows of a data window, the arrow scale, line
// width and colour.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

struct ViewModel;
class RCollection;
struct WindowSettings;

class arrowproperties : public QDialog {
  Q_OBJECT

 public:
  arrowproperties(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                  Qt::WindowFlags flags = {});

  QGroupBox* GroupBox1;  // "X/Y Components"
  QLabel* TextLabel1;    // "X:"
  QComboBox* ComboBox1;
  QLabel* TextLabel2;  // "Y:"
  QComboBox* ComboBox2;
  QLabel* TextLabel3;  // "Scale:"
  QLineEdit* LineEdit1;
  QLabel* TextLabel4;  // "[ ] per cm"
  QLabel* TextLabel5;  // "Line Width:"
  QComboBox* ComboBox3;
  QLabel* TextLabel6;  // "Color:"
  QComboBox* ComboBox4;
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel

 public slots:
  virtual void processOK();
};

// DlgParamBlock in: window the window number, mode the view mode, ptr1 the
// collection, text2 the palette folder. Out: result 1 when OK changed a
// field of the window's record (its redraw flag is left to the caller).
class arrowpropertiesDlg : public arrowproperties {
  Q_OBJECT

 public:
  arrowpropertiesDlg(ViewModel& model, QWidget* parent = nullptr);

 public slots:
  void processOK() override;

 private:
  ViewModel& model_;
  WindowSettings* window_;
};

}  // namespace qel
