/*
 * Shows the current station's number and, on OK, asks the collection to select the number entered.
 */
#include "qelmp/collection/dialogs/selstatnumberdlg.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

selstatnumberDlg::selstatnumberDlg(QWidget* parent)
    : selstatnumber(parent),
      collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)),
      station_(static_cast<RStation*>(DlgParamBlock.ptr2)) {
  // Without a current station the field stays blank.
  if (station_) LineEdit1->setText(QString::number(station_->number));
}

void selstatnumberDlg::processOK() {
  bool isNumber = false;
  // toInt() returns 0 on failure, so isNumber is needed to tell "abc" from a typed 0. Negative
  // numbers are passed on to the collection.
  const int number = LineEdit1->text().toInt(&isNumber, 10);
  if (isNumber && collection_) collection_->selectStationByNumber(number);
}

void selstatnumberDlg::processHelp() { showDialogHelp("IDH_QEL_CURRENT"); }

}  // namespace qel
