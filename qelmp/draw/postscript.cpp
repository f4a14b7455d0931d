#include "qelmp/draw/postscript.h"

#include <algorithm>
#include <string>

#include "bromlet/colour_table.h"
#include "bromlet/constants.h"
#include "bromlet/drawing/colour_table_loading.h"
#include "bromlet/drawing_state.h"
#include "bromlet/files.h"
#include "platform/prompter.h"
#include "platform/textfile.h"

namespace qel {

namespace {

constexpr const char* kOpenCaption = "Opening PostScript file ...";
constexpr const char* kLineStyleNames[5] = {"solid_line", "dashed_line", "dotted_line", "dashed_line", "dotted_line"};

}  // namespace

std::unique_ptr<PostScriptStream> PSOpenFile(const char* path, const char* preamble, const char* textBefore,
                                           const char* textAfter, int eps) {
  using platform::MessageIcon;
  if (preamble && !bromlet::IsFileExisting(preamble)) {
    platform::showMessage(MessageIcon::Warning, kOpenCaption,
                          std::string("PS-Preamble ") + preamble + " not found!\n\nNo PostScript file will be written.");
    return nullptr;
  }
  const std::string target = path ? path : "";
  auto ps = std::make_unique<PostScriptStream>(target);
  if (target.empty() || !ps->good()) {
    ps->discard();
    platform::showMessage(MessageIcon::Warning, kOpenCaption, "Could not open " + target);
    return nullptr;
  }
  ps->write(eps ? "%!PS-Adobe-3.0 EPSF-3.0\n" : "%!PS-Adobe-3.0\n");
  if (textBefore) ps->write(textBefore);
  if (preamble) {
    platform::LineReader reader(preamble);
    std::string line;
    while (reader.next(line)) {
      ps->write(line);
      ps->write("\n");
    }
  }
  if (textAfter) ps->write(textAfter);
  return ps;
}

const char* psLineWidthName(int index) { return bromlet::szPSlWidth[std::clamp(index, 0, 5)]; }
const char* psLineStyleName(int index) { return kLineStyleNames[std::clamp(index, 0, 4)]; }

void PSSetColor(PostScriptStream* ps, int index) {
  if (!ps) return;
  ps->forgetColour();
  bromlet::PSSetColor(static_cast<bromlet::PostScriptFile*>(ps), index);
}

void LoadPaletteFile(const char* path) {
  if (path) bromlet::drawing::LoadColourTable(path);
}

}  // namespace qel
