/*
 * Asks for the number of control points and stores it in theFit.n when the text gives a number
 * that differs from the current count. Nothing else of the fit is touched here, so knots and
 * points match the new count only after FitAllChannels has run.
 */
#include "tintra/dialogs/control_points_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "tintra/colour_scale_fit.h"

namespace tintra {

int controlPointCountFromText(const std::string& text) {
  int n = 0;
  // Nine characters give at most 999999999, which still fits an int.
  if (qel::platform::csscanf(text.substr(0, 9).c_str(), "%d", &n) != 1) return 0;
  // Zero and negative numbers are raised to 4 and 60 drops to 49, so a result of 0 can only mean
  // that no number was read.
  return std::clamp(n, kFewestControlPoints, kMostControlPoints);
}

ControlPointsDialog::ControlPointsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Define No. of Control Points");
  field_ = new QLineEdit(this);
  field_->setObjectName("50012");
  char count[16];
  qel::platform::csnprintf(count, sizeof count, "%d", theFit.n);
  field_->setText(qel::platform::toQString(bromlet::Tstrip(count)));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("OK");
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setText("Cancel");
  auto* layout = new QFormLayout(this);
  layout->addRow("N:", field_);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &ControlPointsDialog::processOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ControlPointsDialog::processOK() {
  const int n = controlPointCountFromText(qel::platform::fromQString(field_->text()));
  if (n == 0 || n == theFit.n) {
    reject();
    return;
  }
  theFit.n = n;
  accept();
}

}  // namespace tintra
