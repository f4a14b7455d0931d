#pragma once
// Form of the selection of a symbol set's points: the selected entries on
// the left; cruises, stations and samples to choose from on the right.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class selsymbset : public QDialog {
  Q_OBJECT

 public:
  explicit selsymbset(QWidget* parent = nullptr);

  QGroupBox* GroupBox1;  // Selected
  QListWidget* LBSelected;
  QGroupBox* GroupBox2;  // Choices
  QLabel* TextLabel1;
  QLabel* TextLabel2;
  QLabel* TextLabel3;
  QListWidget* LBCruises;
  QListWidget* LBStations;
  QListWidget* LBSamples;
  QPushButton* PushButton7;    // OK
  QPushButton* PushButton7_2;  // Cancel
  QPushButton* PBAdd;          // <<
  QPushButton* PBRemove;       // >>

 public slots:
  virtual void processAdd();
  virtual void processOK();
  virtual void processRemove();
  virtual void selCruises();
  virtual void selSamples();
  virtual void selSelected();
  virtual void selStations();
};

}  // namespace qel
