#pragma once
// The program's version box.
#include <QDialog>
#include <QWidget>

namespace tintra {

class VersionDialog : public QDialog {
  Q_OBJECT

 public:
  explicit VersionDialog(QWidget* parent = nullptr);

 public slots:
  void reject() override;
};

}  // namespace tintra
