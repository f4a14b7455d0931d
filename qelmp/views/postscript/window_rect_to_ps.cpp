/*
 * Converts a window rectangle from canvas pixels, whose rows count downwards, to whole PostScript
 * points counted upwards, and limits it to the page.
 */
#include <algorithm>

#include "bromlet/axis_system.h"
#include "qelmp/views/postscript/window_blocks.h"

namespace qel {

void windowRectToPS(int out[4], const int in[4], float scale, float xOffset, float yOffset, int landscape) {
  using bromlet::VX;
  using bromlet::VY;
  // 28.35 points make a centimetre, so an offset of 2 cm at scale 1 becomes 56 points after
  // truncation.
  const float f = scale * 28.35f;
  const float kx = VX.pixPerPage > 0.0f ? f / VX.pixPerPage : 0.0f;
  const float ky = VY.pixPerPage > 0.0f ? f / VY.pixPerPage : 0.0f;
  const int ox = static_cast<int>(f * xOffset);
  const int oy = static_cast<int>(f * yOffset);
  const float height = static_cast<float>(VY.pixExtent);
  int left = static_cast<int>(static_cast<float>(in[0]) * kx) + ox;
  int right = static_cast<int>(static_cast<float>(in[2]) * kx) + ox;
  int bottom = static_cast<int>((height - static_cast<float>(in[3])) * ky) + oy;
  int top = static_cast<int>((height - static_cast<float>(in[1])) * ky) + oy;
  // A quarter turn: heights, measured back from kLandscapeTurn, become the horizontal extent, so
  // the old top gives the new left edge, and x becomes the height.
  if (landscape) {
    const int turnedLeft = kLandscapeTurn - top, turnedRight = std::min(kLandscapeTurn - bottom, 590);
    const int turnedTop = std::min(right, 835), turnedBottom = left;
    left = turnedLeft;
    right = turnedRight;
    top = turnedTop;
    bottom = turnedBottom;
  } else {
    top = std::min(top, 835);
    right = std::min(right, 590);
  }
  out[0] = std::max(left, 0);
  out[1] = top;
  out[2] = right;
  out[3] = std::max(bottom, 0);
}

}  // namespace qel
