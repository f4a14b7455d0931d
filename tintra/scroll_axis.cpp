/*
 * Keeps a scroll bar's position and the pixel offset it stands for in step. resize recomputes the
 * limit and pulls pos back inside it. step turns a request into a distance, which scrollBy clamps
 * and applies.
 */
#include "tintra/scroll_axis.h"

#include <algorithm>

namespace tintra {

void ScrollAxis::resize(int buffer, int client, int crossBarThickness) {
  max = buffer - client;
  if (max <= 0 || buffer <= 0) {
    // With a negative range the formulas below would give a limit above 0
    // and shift the picture down by a negative offset.
    max = page = lim = pos = offset = 0;
    return;
  }
  // A buffer of 1000, a client of 600 and a bar of 20 give max 420, page 252 and lim 169.
  max += crossBarThickness;
  page = max * client / buffer;
  lim = max - page + 1;
  if (std::min(pos, lim) < 0)
    pos = 0;
  else if (pos >= lim)
    pos = lim;
  updateOffset();
}

int ScrollAxis::step(ScrollRequest request, int client, int trackPosition, int position) {
  switch (request) {
    case ScrollRequest::LineBack: return -5;
    case ScrollRequest::LineForward: return 5;
    case ScrollRequest::PageBack: return -client;
    case ScrollRequest::PageForward: return client;
    case ScrollRequest::Track: return trackPosition - position;
    case ScrollRequest::Other: break;
  }
  return 0;
}

bool ScrollAxis::scrollBy(int s) {
  s = std::clamp(s, -pos, std::max(0, lim - pos));
  if (s == 0) return false;
  pos += s;
  updateOffset();
  return true;
}

void ScrollAxis::updateOffset() {
  // At pos == lim the offset is exactly max. The product is formed in long long so it cannot
  // overflow int.
  if (lim != 0) offset = static_cast<int>(static_cast<long long>(max) * pos / lim);
}

}  // namespace tintra
