/*
 * Opens PostScript documents as the drawing layer's own stream type, turns width and style indices
 * into the prolog's names, and hands colours and palettes to the library. A null stream or a null
 * palette path is passed over.
 */
#include "qelmp/draw/postscript.h"

#include <algorithm>

#include "bromlet/colour_table.h"
#include "bromlet/constants.h"
#include "bromlet/drawing/colour_table_loading.h"
#include "bromlet/drawing_state.h"

namespace qel {

namespace {

constexpr bromlet::PostScriptOpenTexts kOpenTexts{
    "Opening PostScript file ...", " not found!\n\nNo PostScript file will be written.", "Could not open "};
constexpr const char* kLineStyleNames[5] = {"solid_line", "dashed_line", "dotted_line", "dashed_line", "dotted_line"};

}  // namespace

std::unique_ptr<PostScriptStream> PSOpenFile(const char* path, const char* preamble, const char* textBefore,
                                           const char* textAfter, int eps) {
  return bromlet::openPostScriptDocument<PostScriptStream>(path, preamble, textBefore, textAfter, eps, kOpenTexts);
}

// The clamp keeps the table access in range: -1 gives entry 0 and 9 gives entry 5.
const char* psLineWidthName(int index) { return bromlet::szPSlWidth[std::clamp(index, 0, 5)]; }
const char* psLineStyleName(int index) { return kLineStyleNames[std::clamp(index, 0, 4)]; }

void PSSetColor(PostScriptStream* ps, int index) {
  if (!ps) return;
  // Forgetting comes first, so that the library has no remembered colour by which it could leave
  // the new one out.
  ps->forgetColour();
  bromlet::PSSetColor(static_cast<bromlet::PostScriptFile*>(ps), index);
}

void LoadPaletteFile(const char* path) {
  if (path) bromlet::drawing::LoadColourTable(path);
}

}  // namespace qel
