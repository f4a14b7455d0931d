#pragma once
// The station header editor. DlgParamBlock in: ptr1 the RStation whose
// header is edited. Out: result = the number of header fields changed.
#include <QHash>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "qelmp/collection/dialogs/editheader.h"

namespace qel {

class RStation;

class editheaderDlg : public editheader {
  Q_OBJECT

 public:
  explicit editheaderDlg(QWidget* parent = nullptr);

 public slots:
  void processOK() override;
  void processHelp() override;

 private:
  RStation* station_;
  QHash<const QLineEdit*, QString> shown_;  // the rounded texts first shown
};

}  // namespace qel
