// The library palette: the colour table loaded from a palette file and the
// logical palette made from it.
#include <QColor>
#include <QRgb>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "bromlet/colour_table.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing/colour_table_loading.h"
#include "bromlet/drawing_state.h"
#include "bromlet/errorlog.h"

namespace bromlet {

// Borrowed from libraryPalette, which owns the object; CreateMYPalette and DeleteMYPalette change
// the two together.
Palette* hMYpal = nullptr;

namespace {

std::unique_ptr<Palette> libraryPalette;

}  // namespace

// The result tells of the colour table only: a palette that cannot be made is logged and still
// gives 1.
int LoadPaletteFile(RasterSurface* hdc, const char* name) {
  if (!drawing::LoadColourTable(name)) return 0;
  if (!CreateMYPalette(hdc)) LogLastError("ERROR: CreateMYPalette failed!", 0);
  return 1;
}

int CreateMYPalette(RasterSurface* hdc) {
  // The old palette goes first, so an empty table leaves no palette at all and returns 0.
  DeleteMYPalette();
  const int n = std::min(mCGS.nPalEntries, kColorTableSize);
  if (n <= 0) return 0;
  std::vector<QRgb> entries;
  entries.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) entries.push_back(qRgb(Vcolor[i][0], Vcolor[i][1], Vcolor[i][2]));
  libraryPalette = std::make_unique<Palette>(std::move(entries));
  hMYpal = libraryPalette.get();
  SelectMyPalette(hdc, hMYpal);
  // Colours are stored as flagged palette indices, not as RGB values: VCR[3] becomes
  // kPaletteIndexFlag + 3.
  for (int i = 0; i < n; ++i) VCR[i] = kPaletteIndexFlag + static_cast<uint32_t>(i);
  ResetMyPalette(hdc);
  return 1;
}

// Null means either that nothing was selected or that the surface had no palette before; only the
// second case is logged.
const Palette* ActivateMyPalette(RasterSurface* hdc) {
  if (!hMYpal || !hdc) return nullptr;
  const Palette* previous = hdc->selectPalette(hMYpal);
  if (!previous) LogLastError("ERROR:  No previous palette in ActivateMyPalette!", 0);
  return previous;
}

void DeleteMYPalette() {
  libraryPalette.reset();
  hMYpal = nullptr;
}

}  // namespace bromlet
