// Opening a PostScript file and the page of coloured cells; in an object
// file of their own, so that a program with a drawing layer of its own can
// give PSOpenFile its own definition.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bromlet/files.h"
#include "bromlet/postscript.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/textfile.h"

namespace bromlet {

namespace {

constexpr const char* kOpenCaption = "Opening PostScript File";
constexpr PostScriptOpenTexts kOpenTexts{kOpenCaption, " not Found!\n\nNo PostScript File will be Written.",
                                         "Could not Open "};

}  // namespace

bool postScriptPreambleFound(const char* preamble, const PostScriptOpenTexts& texts) {
  // A null preamble counts as found, so the message below always has a path to show.
  if (!preamble || IsFileExisting(preamble)) return true;
  qel::platform::showMessage(qel::platform::MessageIcon::Warning, texts.caption,
                             std::string("PS-Preamble ") + preamble + texts.preambleMissing);
  return false;
}

bool beginPostScriptDocument(PostScriptFile& ps, const char* name, const char* preamble, const char* header1,
                             const char* header2, int eps, const PostScriptOpenTexts& texts) {
  if (!name || !*name || !ps.good()) {
    // What stands at the name and is refused is told with its kind.
    const std::string refusal = ps.refusal();
    // Marks the file as closed, so that its destructor does not commit an unfinished document.
    ps.discard();
    qel::platform::showMessage(qel::platform::MessageIcon::Warning, texts.caption,
                               texts.notOpened + std::string(name ? name : "") +
                                   (refusal.empty() ? "" : "\n\n" + refusal + "."));
    return false;
  }
  // The text goes out unformatted, so the percent sign needs no doubling here.
  ps.write(eps ? "%!PS-Adobe-3.0 EPSF-3.0\n" : "%!PS-Adobe-3.0\n");
  if (header1) ps.write(header1);
  if (preamble) {
    qel::platform::LineReader reader(preamble);
    std::string line;
    while (reader.next(line)) {
      ps.write(line);
      ps.write("\n");
    }
  }
  if (header2) ps.write(header2);
  return true;
}

std::unique_ptr<PostScriptFile> PSOpenFile(const char* name, const char* preamble, const char* header1,
                                           const char* header2, int eps) {
  return openPostScriptDocument<PostScriptFile>(name, preamble, header1, header2, eps, kOpenTexts);
}

bool writePixelDump(const char* name, const char* preamble, int width, int height,
                    const std::function<uint32_t(int, int)>& pixel) {
  // width and height are the largest pixel indices, not counts: 0..width is width + 1 cells.
  const int W = width + 1, H = height + 1;
  // One scale for both directions keeps the cells square within 28 x 19. For 1400 x 700 cells it
  // is min(0.02, 0.027) = 0.02, giving a plot of 28 x 14.
  const float scale = std::min(28.0f / W, 19.0f / H);
  // This text passes through cformat, which turns "%%%%" into "%%"; kHeader2 is written as it
  // stands and so has only two.
  const std::string header1 = qel::platform::cformat(
      "%%%%Pages: 1\n%%%%DocumentFonts: Helvetica-Bold Helvetica\n%%%%BoundingBox: %d %d %d %d\n%%%%EndComments\n\n",
      50, 50, 500, 700);
  // The procedures keep the current cell's x and y on the operand stack, started by the final "0
  // 0". f paints one cell and adds 1 to x, F paints n cells and adds n, and N sets x to 0 and adds
  // 1 to y. Anything else left on the stack between runs would break them.
  static const char* const kHeader2 =
      "\n%%Page: 1 1\n%%PageOrientation: Landscape\nBeginPlot\n\n/usrrot? true def /frame? false def\n\n"
      "/N { 1 add exch pop 0 exch } def\n"
      "/f { 2 copy np M 1 0 RL 0 1 RL -1 0\n     RL 0 -1 RL fill exch 1 add exch } def\n"
      "/F { 3 copy 3 1 roll np M 0 RL 0 1 RL dup -1 mul\n     0 RL 0 -1 RL fill 3 -1 roll add exch } def\n"
      "/c { S f } def /C { S F } def\n\n0 0\n\n";
  auto ps = PSOpenFile(name, preamble, header1.c_str(), kHeader2, 1);
  if (!ps) return false;
  // The y range is given as H to 0, which places row 0 at the top.
  PSUsrSys(ps.get(), "", 0, static_cast<float>(W), W * scale, 1, static_cast<float>(H), 0, H * scale, 1);
  for (int y = 0; y <= height; ++y) {
    int run = 0;
    uint32_t runColor = 0;
    for (int x = 0; x <= width; ++x) {
      const uint32_t c = pixel(x, y);
      // Testing run > 0 keeps the first pixel of a row from being compared with the initial
      // runColor. A row AABBB is written as a run of 2 and a run of 3.
      if (run > 0 && c != runColor) {
        PSOutPix(ps.get(), run, runColor);
        run = 0;
      }
      runColor = c;
      ++run;
    }
    // Writes the run still open at the row's end, before N moves to the next row; a run cannot
    // continue across rows.
    PSOutPix(ps.get(), run, runColor);
    ps->write("N\n");
  }
  ps->write("\nshowpage\nEndPlot\n\n%%Trailer\n");
  // Closing here rather than in the destructor is what makes a write failure known. name cannot be
  // null below, as PSOpenFile has refused that already.
  if (ps->close()) return true;
  qel::platform::showMessage(qel::platform::MessageIcon::Warning, kOpenCaption, std::string("Could not write ") + name);
  return false;
}

}  // namespace bromlet
