#pragma once
// The status bar of three parts: prompts and messages in part 0. While a
// menu is open it shows the highlighted command's help text instead.
#include <QLabel>
#include <QStatusBar>
#include <QWidget>
#include <string>

#include "tintra/host_widget.h"

namespace tintra {

class StatusBar : public HostWidget<QStatusBar> {
  Q_OBJECT

 public:
  explicit StatusBar(QWidget* parent = nullptr);

  // bromlet::HostWindow
  std::string statusText(int part) const override;
  void setStatusText(int part, const std::string& text) override;

  // Right edges of the parts in pixels, the last -1 for the bar's right edge.
  void setParts(const int rightEdges[3]);

 private:
  QLabel* parts_[3] = {};
};

}  // namespace tintra
