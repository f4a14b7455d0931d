/*
 * Shows the program icon beside the name and version in a dialog whose only button is OK.
 */
#include "tintra/dialogs/version_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "tintra/app_icon.h"

namespace tintra {

VersionDialog::VersionDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Version");
  auto* icon = new QLabel(this);
  icon->setPixmap(appIcon().pixmap(32, 32));
  auto* text = new QLabel("Tintra - Palette Editor\nVersion " TINTRA_VERSION, this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText("OK");
  // Created without a parent: addLayout below hands it to the dialog's layout, which then owns it.
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // OK and closing the box (Escape) both end it with 1.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

// QDialog sends Escape and the window's close button here, not to accept.
void VersionDialog::reject() { accept(); }

}  // namespace tintra
