/*
 * Sends PostScript state commands through the writer's record of state or around it, as
 * psKeepsState says; without that flag psLineWidth, psFont and psColourEnded do nothing, while
 * psSetLineWidth writes its command outright.
 */
#include "bromlet/drawing/device.h"

#include <string>

#include "bromlet/postscript.h"

namespace bromlet::drawing {

void Device::psColour(int index) {
  if (!ps_) return;
  if (!conventions_.psKeepsState) ps_->forgetColour();
  PSSetColor(ps_, index);
}

void Device::psLineWidth(const char* name) {
  if (ps_ && conventions_.psKeepsState) ps_->lineWidth(name);
}

void Device::psFont(float size) {
  if (ps_ && conventions_.psKeepsState) ps_->font(size);
}

void Device::psColourEnded() {
  if (ps_ && conventions_.psKeepsState) ps_->forgetColour();
}

void Device::psSetLineWidth(const char* name) {
  if (!ps_) return;
  if (conventions_.psKeepsState) {
    ps_->lineWidth(name);
  } else {
    ps_->write(std::string(name) + "\n");
  }
}

}  // namespace bromlet::drawing
