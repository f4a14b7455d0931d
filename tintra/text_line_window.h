#pragma once
// The one-line text window above the graph window: the number, intensities
// and bytes of the palette entry under the mouse.
#include <QPaintEvent>
#include <QWidget>
#include <string>

#include "tintra/host_widget.h"

namespace tintra {

// "%d: (%6.3f,%6.3f,%6.3f) / (%d,%d,%d)" for entry e, empty for e < 0.
std::string entryLineText(int e);

class TextLineWindow : public HostWidget<QWidget> {
  Q_OBJECT

 public:
  explicit TextLineWindow(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tintra
