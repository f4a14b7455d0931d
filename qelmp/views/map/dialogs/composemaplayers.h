#pragma once
// Form of the layer composer: the layers of one map layer set ("Selected"),
// the layer files of the set's folder ("Available") with the line and fill
// choices for the files added, and the buttons between them.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class composemaplayers : public QDialog {
  Q_OBJECT

 public:
  composemaplayers(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                   Qt::WindowFlags flags = {});

  QGroupBox* GroupBox1;    // "Selected"
  QListWidget* ListBox1;   // the set's layers
  QPushButton* PushButton6;  // "Default Setting"
  QGroupBox* GroupBox2;    // "Available"
  QListWidget* ListBox2;   // the folder's layer files
  QGroupBox* GroupBox3;    // "Line"
  QComboBox* ComboBox1;    // line width
  QComboBox* ComboBox2;    // line style
  QComboBox* ComboBox3;    // line colour
  QGroupBox* GroupBox4;    // "Fill"
  QComboBox* ComboBox4;    // fill colour
  QPushButton* PushButton4;  // "<<"
  QPushButton* PushButton5;  // ">>"
  QPushButton* PushButton1;  // "Help"
  QPushButton* PushButton2;  // "OK"
  QPushButton* PushButton3;  // "Cancel"

 public slots:
  virtual void processSelected();
  virtual void processAvailable();
  virtual void processAdd();
  virtual void processDelete();
  virtual void setDefaults();
  virtual void processHelp();
  virtual void processOK();
  virtual void processCancel();
  virtual void updateAlready();
  virtual void updateAvailable();
  // Cancel, Escape and the close button: processCancel(), then closing.
  void reject() override;
};

}  // namespace qel
