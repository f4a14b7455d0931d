#pragma once
// Form of "Header Variable Association": the columns of a spreadsheet
// (source variables) beside the eight station header items (target
// variables), with the buttons that pair them.
#include <QDialog>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace qel {

class hvarassoc : public QDialog {
  Q_OBJECT

 public:
  explicit hvarassoc(QWidget* parent = nullptr);

  QListWidget* ListBox1;     // Source Variables
  QListWidget* ListBox2;     // Target Variables
  QPushButton* PushButton1;  // Associate
  QPushButton* PushButton2;  // Convert
  QPushButton* PushButton3;  // Set Default
  QPushButton* PushButton4;  // Undo
  QPushButton* PushButton5;  // Help
  QPushButton* PushButton6;  // OK
  QPushButton* PushButton7;  // Cancel

 public slots:
  virtual void lbSource();
  virtual void lbTarget();
  virtual void processAssociate();
  virtual void processConvert();
  virtual void processDefault();
  virtual void processUndo();
  virtual void updateControls();
  virtual void processOK();
  virtual void processHelp();
};

}  // namespace qel
