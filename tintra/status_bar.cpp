/*
 * Shows three sunken labels whose text is read and written by part number; a number outside 0..2
 * reads as empty text and is ignored when written.
 */
#include "tintra/status_bar.h"

#include <QFrame>
#include <QWidget>
#include <algorithm>

#include "platform/latin1.h"

namespace tintra {

StatusBar::StatusBar(QWidget* parent) : HostWidget<QStatusBar>(parent) {
  for (int i = 0; i < 3; ++i) {
    parts_[i] = new QLabel(this);
    parts_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    addWidget(parts_[i], i == 2 ? 1 : 0);
  }
  parts_[0]->setText("Ready");
}

std::string StatusBar::statusText(int part) const {
  return part >= 0 && part < 3 ? qel::platform::fromQString(parts_[part]->text()) : std::string();
}

void StatusBar::setStatusText(int part, const std::string& text) {
  if (part < 0 || part >= 3) return;
  parts_[part]->setText(qel::platform::toQString(text));
  // Paints at once, so the text appears even while the event loop is held up.
  parts_[part]->repaint();
}

void StatusBar::setParts(const int rightEdges[3]) {
  int left = 0;
  for (int i = 0; i < 2; ++i) {
    // Edges 300, 700, -1 give widths 300 and 400; the third label stretches over the rest.
    parts_[i]->setFixedWidth(std::max(0, rightEdges[i] - left));
    left = rightEdges[i];
  }
}

}  // namespace tintra
