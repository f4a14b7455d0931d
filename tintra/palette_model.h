#pragma once
// The palette being edited: red, green and blue intensities of up to 256
// entries with their byte form, how many entries the last opened file held,
// and whether an intensity changed since it was opened or saved.
#include <cstdint>

namespace tintra {

inline constexpr int kPaletteCapacity = 256;
// Entries the editor shows: four rows of 16 fixed colours and the colour scale.
inline constexpr int kEditorEntries = 177;
// The colour scale, the range the three curves describe.
inline constexpr int kScaleFirst = 32;
inline constexpr int kScaleLast = 144;
inline constexpr int kScaleEntries = kScaleLast - kScaleFirst + 1;

// Channels of the intensity and byte tables.
enum Channel { kRed = 0, kGreen = 1, kBlue = 2 };

struct PaletteModel {
  int count = 0;  // entries read from the last opened file; only these are saved
  float intensity[3][kPaletteCapacity] = {};  // nominally 0..1, not limited
  uint8_t byte[3][kPaletteCapacity] = {};     // trunc(intensity * 255) held to 0..255
  int modified = 0;

  // Stores an intensity and its byte without marking the palette modified
  // (reading a file, copying between channels).
  void assign(int channel, int entry, float value);
  // An edit: stores the intensity and its byte and marks the palette modified.
  void change(int channel, int entry, float value);
};

// The one palette of the program.
extern PaletteModel thePalette;

// Back to the state at program start (all entries zero, nothing read).
void resetPaletteModel();

}  // namespace tintra
