/*
 * Fills Vcolor from a named palette file, or from the built-in palette when reading fails, and
 * records the entry count and name in mCGS. The result is false only when that name is already
 * loaded.
 */
#include "bromlet/drawing/colour_table_loading.h"

#include <cstdio>
#include <cstring>

#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"

namespace bromlet::drawing {

bool LoadColourTable(const char* name) {
  if (name && std::strcmp(name, mCGS.paletteName) == 0) return false;
  const int n = readPaletteFile(name, Vcolor, kColorTableSize);
  if (n >= 0) {
    mCGS.nPalEntries = n;
    std::snprintf(mCGS.paletteName, sizeof mCGS.paletteName, "%s", name);
    return true;
  }
  for (int i = 0; i < kBuiltinPaletteEntries; ++i) {
    for (int c = 0; c < 3; ++c) Vcolor[i][c] = kBuiltinPalette[i][c];
  }
  mCGS.nPalEntries = kBuiltinPaletteEntries;
  // The failed name is not recorded, so asking for it again tries the file again.
  std::snprintf(mCGS.paletteName, sizeof mCGS.paletteName, "DUMMY");
  return true;
}

}  // namespace bromlet::drawing
