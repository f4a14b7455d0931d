#pragma once
// Palette text files: one entry per line, "%3d %6.3f %6.3f %6.3f" (entry
// number, red, green, blue), read line after line as the library reads them
// until a line does not give four numbers.
#include <string>

#include "tintra/palette_model.h"

namespace tintra {

// Reads the entries of a palette file into model from entry 0 on: the
// number in the first column is ignored, the i-th good line gives entry i.
// At most kPaletteCapacity entries are read; lines after them are ignored,
// as the library ignores them. Entries beyond those read keep their values.
// The entry count becomes the number read and the palette is unmodified.
// False (model unchanged) when the file cannot be opened. problem, when
// given, receives why the file gave no entry (empty when it gave some).
bool readPaletteFile(const std::string& path, PaletteModel& model, std::string* problem = nullptr);

// The file text of entries 0 .. count - 1, numbered 0, 1, 2, ..., each
// intensity with three decimals that read back to the byte the editor shows.
std::string paletteFileText(const PaletteModel& model);

// Replaces (or creates) the file with paletteFileText through a temporary
// file in the same folder; false when it cannot be written, the old file
// then being untouched.
bool writePaletteFile(const std::string& path, const PaletteModel& model);

}  // namespace tintra
