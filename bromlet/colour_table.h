#pragma once
// The colour table of the library: at most 256 entries loaded from a palette
// file (or the built-in palette), the platform palette made from them and the
// nearest-colour searches. The colour map onto the table's colour scale is
// in colormap.h.
//
// Table layout: 0..15 basic colours (0 black, 15 white), 16..31 a grey ramp,
// 32 below the colour map's range, 33..143 the colour scale, 144 above the
// range, 145..176 further fixed colours.
//
// Palette file: one entry per line, written "%3d %6.3f %6.3f %6.3f\n" (entry
// number, red, green, blue intensities 0..1), read "%d%f%f%f" line after line
// until a line does not yield four numbers; the entry number is ignored.
#include <array>
#include <cstdint>

namespace bromlet {

class RasterSurface;
class Palette;

inline constexpr int kColorTableSize = 256;
inline constexpr int kBuiltinPaletteEntries = 177;

// Red, green, blue bytes of each entry; mCGS.nPalEntries tells how many are loaded.
extern uint8_t Vcolor[kColorTableSize][3];
// Palette-relative colour value of each entry (kPaletteIndexFlag + entry)
// once the platform palette is made.
extern uint32_t VCR[kColorTableSize];
// The platform palette made from the loaded entries; null when none.
extern Palette* hMYpal;

// The built-in palette, used when a palette file cannot be opened.
extern const std::array<std::array<uint8_t, 3>, kBuiltinPaletteEntries> kBuiltinPalette;

// Byte of an intensity: trunc(v * 255) clamped to 0..255.
uint8_t paletteByte(float intensity);

// Reads the entries of a palette file into table (at most capacity entries;
// the lines after them are not read). The number of entries read, or -1
// when the file cannot be opened.
int readPaletteFile(const char* path, uint8_t (*table)[3], int capacity);

// Entry of the loaded table nearest to the colour (intensities 0..1, or a
// colour value): the first with the smallest squared byte distance below
// 100000; 0 when none is that close or the table is empty.
int FindClosestColor(float r, float g, float b);
int FindClosestColorCR(uint32_t color);

// --- Back end ----------------------------------------------------------------

// Loads a palette file into Vcolor (the built-in palette, named "DUMMY",
// when it cannot be opened) and makes the platform palette. 0 without doing
// anything when name equals mCGS.paletteName, else 1.
int LoadPaletteFile(RasterSurface* hdc, const char* name);
// Makes hMYpal from the loaded entries and sets VCR; 0 when there are none.
int CreateMYPalette(RasterSurface* hdc);
// Selects hMYpal into the device; the palette selected before, or null when
// there is no library palette.
const Palette* ActivateMyPalette(RasterSurface* hdc);
// Deletes hMYpal (null afterwards).
void DeleteMYPalette();

}  // namespace bromlet
