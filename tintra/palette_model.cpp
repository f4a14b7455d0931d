#include "tintra/palette_model.h"

#include "bromlet/colour_table.h"

namespace tintra {

PaletteModel thePalette;

void PaletteModel::assign(int channel, int entry, float value) {
  intensity[channel][entry] = value;
  // The library's own byte rule, so that the editor shows what the main
  // program will draw from the saved file.
  byte[channel][entry] = bromlet::paletteByte(value);
}

void PaletteModel::change(int channel, int entry, float value) {
  assign(channel, entry, value);
  modified = 1;
}

void resetPaletteModel() { thePalette = PaletteModel{}; }

}  // namespace tintra
