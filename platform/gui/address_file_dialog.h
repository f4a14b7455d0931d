#pragma once
// The open dialog of a file that may also be a network address: an address
// (http://..., https://...) typed where the file name goes is taken as it
// is, where Qt's dialog would look for it among the local files and refuse
// it; any other name must be a file that exists, as in Qt's own open dialog.
#include <QFileDialog>
#include <QString>
#include <QWidget>

namespace qel::platform {

class AddressFileDialog : public QFileDialog {
 public:
  AddressFileDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filters);

  // What was chosen: the typed address, or the file (empty before accept).
  QString chosen() const;

 protected:
  void accept() override;

 private:
  QString typedText() const;
  QString address_;
};

}  // namespace qel::platform
