#pragma once
// Form of the raster resolution question of picture files: dots per inch,
// or the screen's own resolution.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class bmresolution : public QDialog {
  Q_OBJECT

 public:
  bmresolution(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QPushButton* buttonOk;
  QPushButton* buttonCancel;
  QLabel* TextLabel1;  // "dpi"
  QSpinBox* SpinBox1;
  QCheckBox* CheckBox1;  // use the screen resolution

 public slots:
  virtual void useScreenRes();
  virtual void processOK();
};

// Outputs: result 1 after OK, index the chosen dots per inch.
class bmresolutionDlg : public bmresolution {
  Q_OBJECT

 public:
  // screenDpi: the screen's resolution in dots per inch.
  bmresolutionDlg(int screenDpi, QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                  Qt::WindowFlags flags = {});

 public slots:
  void useScreenRes() override;
  void processOK() override;

 private:
  int screenDpi_;
};

}  // namespace qel
