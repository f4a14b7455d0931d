#pragma once
// A widget of the editor published to the library as one of its host
// windows: the library repaints it, captures the mouse for it and takes
// messages through it.
#include <QCoreApplication>
#include <QEventLoop>
#include <string>

#include "bromlet/host_window.h"
#include "platform/nested_events.h"

namespace tintra {

template <class Widget>
class HostWidget : public Widget, public bromlet::HostWindow {
 public:
  using Widget::Widget;

  void repaint() override { Widget::repaint(); }
  std::string statusText(int) const override { return {}; }
  void setStatusText(int, const std::string&) override {}
  void setCapture(bool on) override {
    if (on)
      Widget::grabMouse();
    else
      Widget::releaseMouse();
  }
  bromlet::HostEvent waitEvent() override {
    if (QCoreApplication::closingDown()) return bromlet::HostEvent::Quit;
    qel::platform::processNestedEvents(QEventLoop::WaitForMoreEvents);
    return bromlet::HostEvent::Other;
  }
  void pumpPending() override { qel::platform::processNestedEvents(); }
};

}  // namespace tintra
