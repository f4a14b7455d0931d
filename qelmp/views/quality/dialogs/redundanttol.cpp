/*
 * Edits three tolerances held in the shared DlgParamBlock: the constructor shows the incoming
 * values, and processOK writes back those that can be read. The caller must therefore fill index,
 * fval1 and fval2 before constructing the dialog, and a result of 0 afterwards means that it was
 * not confirmed.
 */
#include "qelmp/views/quality/dialogs/redundanttol.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {
namespace {

// The edit is returned and its unit label handed back through the reference; both belong to
// parent.
QLineEdit* makeToleranceEdit(QWidget* parent, QLabel*& label, const char* name, const char* labelText, int y) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(20, y, 110, 24);
  label = new QLabel(platform::toQString(labelText), parent);
  label->setGeometry(140, y, 80, 24);
  return edit;
}

}  // namespace

redundanttol::redundanttol(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "redundanttol", modal, 240, 170, "Redundant Station Tolerances");
  LEDays = makeToleranceEdit(this, TLDays, "LEDays", "days", 15);
  // \xB0 is the degree sign in Latin-1; the escape ends before the L, which is no hexadecimal
  // digit.
  LELon = makeToleranceEdit(this, TLLon, "LELon", "[\xB0Lon]", 45);
  LELat = makeToleranceEdit(this, TLLat, "LELat", "[\xB0Lat]", 75);
  PushButton1 = makeOkButton(this, "PushButton1", 20, 125, 95);
  PushButton2 = makeButton(this, "PushButton2", "Cancel", 125, 125, 95);
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton1, &QPushButton::clicked, this, &redundanttol::processOK);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void redundanttol::processOK() { qWarning("redundanttol::processOK(): Not implemented yet!"); }

redundanttolDlg::redundanttolDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : redundanttol(parent, name, modal, flags) {
  LEDays->setText(QString::number(DlgParamBlock.index));
  LELon->setText(QString::fromStdString(platform::cformat("%g", DlgParamBlock.fval1)));
  LELat->setText(QString::fromStdString(platform::cformat("%g", DlgParamBlock.fval2)));
  DlgParamBlock.result = 0;
}

// Each field is read by itself, and result is 1 even if some fail: days must be a whole number, so
// 2.5 leaves index alone while a valid longitude beside it is taken.
void redundanttolDlg::processOK() {
  DlgParamBlock.result = 1;
  bool ok = false;
  const int days = LEDays->text().trimmed().toInt(&ok, 10);
  if (ok) DlgParamBlock.index = days;
  const float lon = LELon->text().toFloat(&ok);
  if (ok) DlgParamBlock.fval1 = lon;
  const float lat = LELat->text().toFloat(&ok);
  if (ok) DlgParamBlock.fval2 = lat;
}

}  // namespace qel
