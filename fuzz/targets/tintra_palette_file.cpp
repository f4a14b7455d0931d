// Palette files as the palette editor reads them, and what it does with
// what it read: the text it writes, the fit of the three intensity curves,
// the curve of one channel written back into the colour scale, a control
// point picked in the intensity plot, and the channels synchronized.
#include <cstdint>
#include <string>
#include <string_view>

#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"
#include "fuzz/support/fuzz_support.h"
#include "tintra/colour_scale_fit.h"
#include "tintra/editor_state.h"
#include "tintra/palette_file.h"
#include "tintra/palette_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  const std::string path = fuzz::writeScratchFile("edited.pal", std::string_view(reinterpret_cast<const char*>(data), size));
  tintra::resetPaletteModel();
  tintra::resetColourScaleFit();
  tintra::resetEditorState();
  if (!tintra::readPaletteFile(path, tintra::thePalette)) return 0;
  tintra::paletteFileText(tintra::thePalette);
  tintra::FitAllChannels();
  // The intensity plot on a back buffer of 580 x 404 pixels, as the editor draws it.
  bromlet::VX.pixExtent = 580;
  bromlet::VY.pixExtent = 404;
  bromlet::VX.pixPerPage = bromlet::VY.pixPerPage = 20.0f;
  bromlet::SetupUsrSys(32, 145, 24, 2.5f, 0, 1, 5, 12);
  // One channel per input, as the editor works on the one selected: the
  // three run the same code on different entries, and each of them is
  // reached by a third of the inputs.
  const int channels[] = {tintra::kRedCurve, tintra::kGreenCurve, tintra::kBlueCurve};
  tintra::theEditor.selectedChannel = channels[size % 3];
  tintra::evaluateSelectedCurve();
  tintra::FindControlPoint(290, 200);
  tintra::SyncChannels();
  tintra::paletteFileText(tintra::thePalette);
  return 0;
}
