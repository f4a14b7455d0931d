// The current colour of the drawing state; in an object file of its own, so
// that a program with a drawing layer of its own can give it its own
// definition.
#include <cstdint>

#include "bromlet/colormap.h"
#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"

namespace bromlet {

void SetColor(int index) {
  for (int32_t& slot : mCGS.colorIndex) slot = index;
  if (index < 0 || index >= kColorTableSize) return;
  if (mCGS.colorMode == 0) {
    mCGS.color = VCR[index];
  } else if (mCGS.colorMode == 1) {
    mCGS.color = rgbColor(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]);
  }
}

void SetColorMode(int mode) { mCGS.colorMode = mode; }

void SetZColor(float value) { SetColor(CMapCalColor(value)); }

}  // namespace bromlet
