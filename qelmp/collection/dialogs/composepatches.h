#pragma once
// "Compose Patches": which patch files make up the Patches variable's list
// of patch polygons.
#include <QWidget>
#include <string>
#include <vector>

#include "qelmp/widgets/smalldialogs/list_pair_form.h"

namespace qel {

class RCollection;
struct VariableDef;

class composepatches : public ListPanesForm {
  Q_OBJECT

 public:
  explicit composepatches(QWidget* parent = nullptr);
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
