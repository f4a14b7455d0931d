#pragma once
// The raster surface as a drawing device: the library's back end of the
// drawing routines written once over bromlet::drawing::Device.
#include <memory>

#include "bromlet/drawing/device.h"
#include "bromlet/interactive.h"

namespace bromlet {

class RasterSurface;

namespace [[gnu::visibility("hidden")]] drawing {

// A device over the surface (null: PostScript only) and the stream (null:
// the surface only) for the length of one drawing routine.
std::unique_ptr<Device> rasterDevice(RasterSurface* hdc, PostScriptFile* ps);

// Runs draw with a progress bar shown meanwhile; draw gets the bar's
// position setter (percent).
template <class Draw>
void withProgressBar(Draw draw) {
  HostWindow* progress = MyProgressBar(100, 1);
  draw([progress](int percent) { SetProgressBarPos(progress, percent); });
  RemoveProgressBar(progress);
}

}  // namespace drawing
}  // namespace bromlet
