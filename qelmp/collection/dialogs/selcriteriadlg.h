#pragma once
// The selection criteria of a collection edited on a working copy.
// DlgParamBlock in: ptr1 the collection; mode nonzero when the station map
// can be used for picking (Zoom, Polygon, marking a chosen cruise); index 0.
// Out: result 1 on OK (the collection's record replaced by the working copy
// when a criterion changed, with the change flag of its kind set); index 1
// or 2 when the user asked to drag a rectangle or click a polygon on the
// map, which the caller then does.
#include <QLineEdit>
#include <array>
#include <cstdint>

#include "qelmp/collection/dialogs/selcriteria.h"
#include "qelmp/collection/selection_criteria.h"

namespace qel {

class RCollection;

class selcriteriaDlg : public selcriteria {
  Q_OBJECT

 public:
  explicit selcriteriaDlg(QWidget* parent = nullptr);

  // The working copy.
  const SelectionCriteria& criteria() const { return work_; }

 public slots:
  void domainMap() override;
  void domainPolygon() override;
  void domainZoom() override;
  void lbValidateVar(QListWidgetItem* item) override;
  void cruiseChange(int index) override;
  void processCancel() override;
  void processHelp() override;
  void processOK() override;
  void qfAll() override;
  void qfGood() override;
  void qfQuestionable() override;
  void qfUnknown() override;
  void rbAnyType() override;
  void rbBottle() override;
  void rbCTD() override;
  void rbXBT() override;
  void relaxAvailability() override;
  void relaxDate() override;
  void relaxNames() override;
  void relaxSampleSel() override;
  void setAllSeasons() override;
  void setFall() override;
  void setSpring() override;
  void setSummer() override;
  void setWinter() override;
  // Controls to the working copy, and back.
  void retrieve();
  void updateControls();

 private:
  // The line edits of the integer fields and of the box, with their fields.
  struct IntField {
    QLineEdit* edit;
    int32_t SelectionCriteria::*field;
  };
  struct FloatField {
    QLineEdit* edit;
    float SelectionCriteria::*field;
  };
  std::array<IntField, 10> intFields() const;
  std::array<FloatField, 4> boxFields() const;
  // retrieve, change the working copy, updateControls.
  template <typename Change>
  void edit(Change change);
  void setQualityLimit(int limit);
  void setType(char type);
  void chooseDomain(int choice);

  RCollection* collection_;
  bool mapPicking_;
  int cruiseIndex_ = -1;
  SelectionCriteria work_;
};

}  // namespace qel
