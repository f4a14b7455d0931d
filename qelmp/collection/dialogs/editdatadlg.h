#pragma once
// The station data editor: values and quality flags of one variable of a
// station in memory. DlgParamBlock in: ptr1 the collection, ptr2 the station
// (read with every value and flag), index the variable, caption. Out: result
// 1 when a value or flag changed; edit() describes the change for the log.
#include <QCheckBox>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "qelmp/collection/dialogs/editdata.h"
#include "qelmp/collection/rcollection.h"

namespace qel {

class RStation;

class editdataDlg : public editdata {
  Q_OBJECT

 public:
  explicit editdataDlg(QWidget* parent = nullptr);

  const DataEditRecord& edit() const { return edit_; }

 public slots:
  void clickGood() override;
  void clickQuestionable() override;
  void clickUnknown() override;
  void clickBad() override;
  void processDelete() override;
  void processHelp() override;
  void processOK() override;
  void scopeCurrent() override;
  void scopeProfile() override;
  void selSamples() override;
  void updateControls() override;

 private:
  void clearScope();
  void clearQF();
  // Good, Unknown, Questionable, Bad.
  std::array<QCheckBox*, 4> flagBoxes() const;
  // The station's value and flag of the variable at sample i.
  float value(int i) const;
  uint8_t& flag(int i);
  // The sample's value shown with the variable's decimals plus one.
  double shown(float v) const;

  RCollection* collection_;
  RStation* station_;
  int variable_ = 0;
  int first_ = -1;  // first value of the variable in the station; -1 none
  int samples_ = 0;
  int decimals1_ = 0;
  int decimalsV_ = 0;
  int selectedCount_ = 0;
  int lastSelected_ = -1;
  bool deleteRequest_ = false;
  QString shownText_;  // the value the field was given; empty when none
  std::vector<char> selected_;
  DataEditRecord edit_;
};

}  // namespace qel
