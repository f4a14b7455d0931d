#include "platform/gui/address_file_dialog.h"

#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>

#include "platform/network_address.h"

namespace qel::platform {

AddressFileDialog::AddressFileDialog(QWidget* parent, const QString& caption, const QString& start,
                                     const QString& filters)
    : QFileDialog(parent, caption, start, filters) {
  // Only Qt's own dialog lets an address through; a file that must exist
  // is checked in accept(), where an address may pass.
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::AnyFile);
}

QString AddressFileDialog::typedText() const {
  const auto* edit = findChild<QLineEdit*>("fileNameEdit");
  return edit ? edit->text().trimmed() : QString();
}

QString AddressFileDialog::chosen() const {
  if (!address_.isEmpty()) return address_;
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void AddressFileDialog::accept() {
  if (const QString typed = typedText(); isNetworkAddress(typed.toStdString())) {
    address_ = typed;
    QDialog::accept();
    return;
  }
  address_.clear();
  const QStringList files = selectedFiles();
  // A folder is entered by Qt's dialog; a name that names nothing is refused
  // as its open dialog refuses it.
  if (!files.isEmpty() && !QFileInfo(files.first()).isDir() && !QFileInfo::exists(files.first())) {
    QMessageBox::warning(this, windowTitle(),
                         files.first() + "\nFile not found.\nPlease verify the correct file name was given.");
    return;
  }
  QFileDialog::accept();
}

}  // namespace qel::platform
