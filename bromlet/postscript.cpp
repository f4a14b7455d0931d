#include "bromlet/postscript.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string>

#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "bromlet/files.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/textfile.h"

namespace bromlet {

namespace {

using qel::platform::cformat;

constexpr const char* kOpenCaption = "Opening PostScript File";

}  // namespace

PostScriptFile::PostScriptFile(const std::string& path) : out_(path) {}

PostScriptFile::~PostScriptFile() { close(); }

void PostScriptFile::write(std::string_view text) { out_.write(text); }

void PostScriptFile::setState(std::string State::*slot, const std::string& command) {
  if (state_.*slot == command) return;
  state_.*slot = command;
  out_.write(command);
  out_.write("\n");
}

void PostScriptFile::lineWidth(const char* name) { setState(&State::lineWidth, name); }

void PostScriptFile::lineStyle(const char* name) { setState(&State::lineStyle, name); }

void PostScriptFile::colour(const std::string& command) { setState(&State::colour, command); }

void PostScriptFile::font(float size) { setState(&State::font, cformat("%g SetMyFont", size)); }

void PostScriptFile::forgetColour() { state_.colour.clear(); }

void PostScriptFile::gsave() {
  saved_.push_back(state_);
  out_.write("gsave ");
}

void PostScriptFile::grestore() {
  if (!saved_.empty()) {
    state_ = saved_.back();
    saved_.pop_back();
  } else {
    state_ = State{};
  }
  out_.write("grestore ");
}

bool PostScriptFile::close() {
  if (closed_) return false;
  closed_ = true;
  return out_.commit();
}

void PostScriptFile::discard() { closed_ = true; }

std::unique_ptr<PostScriptFile> PSOpenFile(const char* name, const char* preamble, const char* header1,
                                           const char* header2, int eps) {
  using qel::platform::MessageIcon;
  if (preamble && !IsFileExisting(preamble)) {
    qel::platform::showMessage(MessageIcon::Warning, kOpenCaption,
                               std::string("PS-Preamble ") + preamble +
                                   " not Found!\n\nNo PostScript File will be Written.");
    return nullptr;
  }
  auto ps = std::make_unique<PostScriptFile>(name ? name : "");
  if (!name || !ps->good()) {
    ps->discard();
    qel::platform::showMessage(MessageIcon::Warning, kOpenCaption, std::string("Could not Open ") + (name ? name : ""));
    return nullptr;
  }
  ps->write(eps ? "%!PS-Adobe-3.0 EPSF-3.0\n" : "%!PS-Adobe-3.0\n");
  if (header1) ps->write(header1);
  if (preamble) {
    qel::platform::LineReader reader(preamble);
    std::string line;
    while (reader.next(line)) {
      ps->write(line);
      ps->write("\n");
    }
  }
  if (header2) ps->write(header2);
  return ps;
}

void PSUsrSys(PostScriptFile* ps, const char* prefix, float xmin, float xmax, float xlen, float xoff, float ymin,
              float ymax, float ylen, float yoff) {
  if (!ps) return;
  if (prefix) ps->write(prefix);
  ps->write(cformat("%g %g %g %g %g %g %g %g UsrSys\n\n", xmin, xmax, xlen, xoff, ymin, ymax, ylen, yoff));
}

void PSSetColor(PostScriptFile* ps, int index) {
  if (!ps || index < 0 || index >= kColorTableSize) return;
  const uint8_t r = Vcolor[index][0], g = Vcolor[index][1], b = Vcolor[index][2];
  constexpr double k = 1.0 / 256.0;
  if (r == g && g == b) {
    ps->colour(cformat("%g setgray", r * k));
  } else {
    ps->colour(cformat("%g %g %g S", r * k, g * k, b * k));
  }
}

void PSPalette(PostScriptFile* ps) {
  if (!ps) return;
  const int n = std::min(mCGS.nPalEntries, kColorTableSize);
  static const char* const kOpen[3] = {"\n%%PS-OBJECT: ColorTable begin\n/red [\n", " ] def\n/gre [\n",
                                       " ] def\n/blu [\n"};
  for (int c = 0; c < 3; ++c) {
    ps->write(kOpen[c]);
    for (int i = 0; i < n; ++i) {
      ps->write(cformat("%6.3f", Vcolor[i][c] / 255.0));
      if ((i + 1) % 13 == 0) ps->write("\n");
    }
  }
  ps->write(" ] def\n%%PS-OBJECT: ColorTable end\n\n");
}

void PSOutPix(PostScriptFile* ps, int n, uint32_t color) {
  if (!ps || n < 1) return;
  constexpr double k = 0.003921569;
  const double r = (color & 0xFF) * k, g = ((color >> 8) & 0xFF) * k, b = ((color >> 16) & 0xFF) * k;
  if (n == 1) {
    ps->write(cformat("%5.3f %5.3f %5.3f c\n", r, g, b));
  } else {
    ps->write(cformat("%d %5.3f %5.3f %5.3f C\n", n, r, g, b));
  }
}

void MkePSString(char* text, int capacity) {
  static const char* const kReplacements[][2] = {
      {"\\", "\\\\"}, {"(", "\\("},   {")", "\\)"},   {"\xE4", "~\"a"}, {"\xC4", "~\"A"}, {"\xF6", "~\"o"},
      {"\xD6", "~\"O"}, {"\xFC", "~\"u"}, {"\xDC", "~\"U"}, {"\xB0", "\\312"}, {"\xDF", "\\373"}};
  if (!text) return;
  for (const auto& r : kReplacements) ReplaceInString(text, r[0], r[1], capacity);
}

bool writePixelDump(const char* name, const char* preamble, int width, int height,
                    const std::function<uint32_t(int, int)>& pixel) {
  const int W = width + 1, H = height + 1;
  const float scale = std::min(28.0f / W, 19.0f / H);
  const std::string header1 = cformat(
      "%%%%Pages: 1\n%%%%DocumentFonts: Helvetica-Bold Helvetica\n%%%%BoundingBox: %d %d %d %d\n%%%%EndComments\n\n",
      50, 50, 500, 700);
  static const char* const kHeader2 =
      "\n%%Page: 1 1\n%%PageOrientation: Landscape\nBeginPlot\n\n/usrrot? true def /frame? false def\n\n"
      "/N { 1 add exch pop 0 exch } def\n"
      "/f { 2 copy np M 1 0 RL 0 1 RL -1 0\n     RL 0 -1 RL fill exch 1 add exch } def\n"
      "/F { 3 copy 3 1 roll np M 0 RL 0 1 RL dup -1 mul\n     0 RL 0 -1 RL fill 3 -1 roll add exch } def\n"
      "/c { S f } def /C { S F } def\n\n0 0\n\n";
  auto ps = PSOpenFile(name, preamble, header1.c_str(), kHeader2, 1);
  if (!ps) return false;
  PSUsrSys(ps.get(), "", 0, static_cast<float>(W), W * scale, 1, static_cast<float>(H), 0, H * scale, 1);
  for (int y = 0; y <= height; ++y) {
    int run = 0;
    uint32_t runColor = 0;
    for (int x = 0; x <= width; ++x) {
      const uint32_t c = pixel(x, y);
      if (run > 0 && c != runColor) {
        PSOutPix(ps.get(), run, runColor);
        run = 0;
      }
      runColor = c;
      ++run;
    }
    PSOutPix(ps.get(), run, runColor);
    ps->write("N\n");
  }
  ps->write("\nshowpage\nEndPlot\n\n%%Trailer\n");
  return ps->close();
}

}  // namespace bromlet
