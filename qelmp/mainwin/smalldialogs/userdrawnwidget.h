#pragma once
// A picture drawn by the program itself inside a dialog's frame; the widget
// covers its parent frame. Kind 4 shows the picture file with a drop shadow
// 4 pixels right of and below it; a file that does not load leaves the
// frame empty.
#include <QString>
#include <QWidget>

namespace qel {

inline constexpr int kUserDrawnPicture = 4;

class UserDrawnWidget : public QWidget {
  Q_OBJECT

 public:
  UserDrawnWidget(QWidget* parent, int kind);

  QString pictureFile;  // kind 4
  int kind() const { return kind_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int kind_;
};

}  // namespace qel
