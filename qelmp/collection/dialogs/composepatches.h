#pragma once
// "Compose Patches": which patch files make up the Patches variable's list
// of patch polygons.
#include <QDialog>
#include <string>
#include <vector>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace qel {

class RCollection;
struct VariableDef;

class composepatches : public QDialog {
  Q_OBJECT

 public:
  explicit composepatches(QWidget* parent = nullptr);

  QGroupBox* AlreadyDefined;
  QListWidget* Defined;
  QPushButton* DeleteButton;
  QGroupBox* ChoicesGroup;
  QListWidget* Choices;
  QPushButton* AddButton;
  QPushButton* OKButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 public slots:
  virtual void processAdd();
  virtual void processDelete();
  virtual void processHelp();
  virtual void processLBChoices();
  virtual void processLBDefined();
  virtual void processOK();
};

// Inputs: DlgParamBlock.ptr1 the collection, ptr2 the Patches variable's
// definition, ptr3 the patch file names (std::vector<std::string>), index
// the number of patch definitions, kept up to date while the dialog runs.
// Additions and deletions change the collection's patch list at once; OK
// sets result 1 when anything changed and re-links the patches' variables.
class composepatchesDlg : public composepatches {
  Q_OBJECT

 public:
  explicit composepatchesDlg(QWidget* parent = nullptr);

 public slots:
  void processAdd() override;
  void processDelete() override;
  void processHelp() override;
  void processOK() override;

 private:
  void updateControls();

  RCollection* collection_;
  VariableDef* def_;
  const std::vector<std::string>* files_;
  bool changed_ = false;
};

}  // namespace qel
