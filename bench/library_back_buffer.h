#pragma once
// The library set up on a back buffer as a host does it, for the benchmarks
// of the library's raster back end: a page of 29 x 20.2 units over the
// surface, the default palette loaded.
#include "bromlet/axis_system.h"
#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/lifecycle.h"

namespace qel::bench {

inline void setUpLibraryOn(bromlet::RasterSurface& surface) {
  const int width = surface.width(), height = surface.height();
  bromlet::initBromlet(nullptr);
  bromlet::hdcMem = &surface;
  bromlet::Vbmp_size_cx = width;
  bromlet::Vbmp_size_cy = height;
  bromlet::VX.pixExtent = width;
  bromlet::VY.pixExtent = height;
  bromlet::VX.pageLength = 29.0f;
  bromlet::VY.pageLength = 20.2f;
  bromlet::VX.pixPerPage = width / 29.0f;
  bromlet::VY.pixPerPage = height / 20.2f;
  bromlet::InitCGS(&surface, &bromlet::mCGS);
  bromlet::InitmemDC();
  bromlet::LoadPaletteFile(&surface, "");
}

inline void tearDownLibrary() {
  bromlet::DeleteMYPalette();
  bromlet::hdcMem = nullptr;
  bromlet::mCGS.paletteName[0] = '\0';
  bromlet::freeBromlet();
}

}  // namespace qel::bench
