// The small PostScript writers: user system, colours, colour table, pixel
// runs and text escaping.
#include <algorithm>
#include <cstdint>

#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "bromlet/postscript.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"

namespace bromlet {

using qel::platform::cformat;

void PSUsrSys(PostScriptFile* ps, const char* prefix, float xmin, float xmax, float xlen, float xoff, float ymin,
              float ymax, float ylen, float yoff) {
  if (!ps) return;
  if (prefix) ps->write(prefix);
  ps->write(cformat("%g %g %g %g %g %g %g %g UsrSys\n\n", xmin, xmax, xlen, xoff, ymin, ymax, ylen, yoff));
}

void PSSetColor(PostScriptFile* ps, int index) {
  if (!ps || index < 0 || index >= kColorTableSize) return;
  const uint8_t r = Vcolor[index][0], g = Vcolor[index][1], b = Vcolor[index][2];
  // Dividing by 256 means that byte 128 gives 0.5 and byte 255 gives 0.996094, just short of full
  // intensity.
  constexpr double k = 1.0 / 256.0;
  if (r == g && g == b) {
    // Going through colour() instead of write() keeps the file's state record right and drops a
    // repeated setting.
    ps->colour(cformat("%g setgray", r * k));
  } else {
    ps->colour(cformat("%g %g %g S", r * k, g * k, b * k));
  }
}

void PSPalette(PostScriptFile* ps) {
  if (!ps) return;
  const int n = std::min(mCGS.nPalEntries, kColorTableSize);
  // Each opening after the first also closes the array before it; the last array is closed after
  // the loop. These strings bypass cformat, so both percent signs reach the file.
  static const char* const kOpen[3] = {"\n%%PS-OBJECT: ColorTable begin\n/red [\n", " ] def\n/gre [\n",
                                       " ] def\n/blu [\n"};
  for (int c = 0; c < 3; ++c) {
    ps->write(kOpen[c]);
    for (int i = 0; i < n; ++i) {
      ps->write(cformat("%6.3f", Vcolor[i][c] / 255.0));
      // Thirteen fields of six characters make lines of 78.
      if ((i + 1) % 13 == 0) ps->write("\n");
    }
  }
  ps->write(" ] def\n%%PS-OBJECT: ColorTable end\n\n");
}

// Red is in the lowest byte: 0x0000FF gives "1.000 0.000 0.000 c". The colour goes out through
// write(), so the file's record of the current colour does not learn of it.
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
  // The backslash pair must stay first, because later replacements insert backslashes that would
  // otherwise be doubled: "a(b\c" becomes "a\(b\\c". The accented characters are matched as single
  // Latin-1 bytes.
  static const char* const kReplacements[][2] = {
      {"\\", "\\\\"}, {"(", "\\("},   {")", "\\)"},   {"\xE4", "~\"a"}, {"\xC4", "~\"A"}, {"\xF6", "~\"o"},
      {"\xD6", "~\"O"}, {"\xFC", "~\"u"}, {"\xDC", "~\"U"}, {"\xB0", "\\312"}, {"\xDF", "\\373"}};
  if (!text) return;
  for (const auto& r : kReplacements) ReplaceInString(text, r[0], r[1], capacity);
}

}  // namespace bromlet
