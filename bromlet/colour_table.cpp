/*
 * Holds the table of red, green and blue bytes that colour indices refer to, builds the built-in
 * palette and answers nearest-colour searches. Palette text is parsed into a table supplied by the
 * caller, so reading a file does not by itself change the loaded colours. Searches look at the
 * shared Vcolor rows and trust mCGS.nPalEntries for how many are valid, so both must be set before
 * a search can give a useful index.
 */
#include "bromlet/colour_table.h"

#include <cmath>
#include <string>

#include "bromlet/drawing_state.h"
#include "platform/cnumeric.h"
#include "platform/textfile.h"

namespace bromlet {

uint8_t Vcolor[kColorTableSize][3] = {};
uint32_t VCR[kColorTableSize] = {};

namespace {

using Rgb = std::array<uint8_t, 3>;
using Table = std::array<Rgb, kBuiltinPaletteEntries>;

struct Anchor {
  int entry;
  Rgb rgb;
};

// Fills the entries between consecutive anchors by straight-line
// interpolation of each channel, rounded to the nearest byte.
constexpr void interpolate(Table& t, const Anchor* anchors, int n) {
  // Anchors must come in rising entry order; two with the same entry would make span 0 and divide
  // by it. An inner anchor is written by both neighbouring segments, with the same value.
  for (int k = 0; k + 1 < n; ++k) {
    const Anchor& a = anchors[k];
    const Anchor& b = anchors[k + 1];
    for (int e = a.entry; e <= b.entry; ++e) {
      for (int c = 0; c < 3; ++c) {
        const int span = b.entry - a.entry;
        const int num = (e - a.entry) * (b.rgb[c] - a.rgb[c]);
        // Integer division truncates towards zero, so falling channels are rounded on their
        // magnitude. From 235 at entry 33 to 51 at entry 50, entry 34 has num -184 and span 17:
        // -(385 / 34) = -11, giving 224.
        const int rounded = num >= 0 ? (2 * num + span) / (2 * span) : -((-2 * num + span) / (2 * span));
        t[e][c] = static_cast<uint8_t>(a.rgb[c] + rounded);
      }
    }
  }
}

constexpr Table makeBuiltinPalette() {
  Table t{};
  constexpr Rgb basic[16] = {{0, 0, 0},       {0, 0, 255},     {0, 179, 0},     {0, 153, 153},
                             {204, 0, 0},     {179, 0, 179},   {168, 120, 72},  {204, 204, 204},
                             {128, 128, 128}, {128, 128, 255}, {26, 255, 26},   {1, 235, 165},
                             {255, 0, 0},     {255, 26, 255},  {254, 198, 27},  {255, 255, 255}};
  constexpr uint8_t greys[16] = {49, 56, 82, 102, 122, 140, 156, 168, 181, 194, 207, 217, 227, 235, 244, 252};
  for (int i = 0; i < 16; ++i) {
    t[i] = basic[i];
    t[16 + i] = {greys[i], greys[i], greys[i]};
  }
  t[32] = {239, 199, 239};
  // The colour scale: pale magenta through blue, cyan-green, green, yellow
  // and red-orange to pale orange.
  constexpr Anchor scale[] = {{33, {235, 176, 234}}, {50, {51, 60, 255}},   {64, {120, 242, 219}},
                              {80, {14, 231, 44}},   {100, {237, 220, 59}}, {120, {232, 68, 1}},
                              {143, {255, 198, 143}}};
  interpolate(t, scale, 7);
  t[144] = {255, 200, 145};
  constexpr Anchor tints[] = {{145, {242, 241, 199}}, {159, {182, 155, 233}}};
  interpolate(t, tints, 2);
  t[160] = {107, 107, 107};
  // Dark green through yellow and brown to a pale grey.
  constexpr Anchor land[] = {{161, {30, 132, 0}}, {165, {235, 220, 60}}, {170, {150, 95, 40}}, {176, {229, 222, 221}}};
  interpolate(t, land, 4);
  return t;
}

int closestEntry(float r, float g, float b) {
  int best = 0;
  float bestDistance = 100000.0f;
  // The table size bounds the scan as well as the entry count, and the strict comparison below
  // keeps the lower index among equal colours.
  for (int i = 0; i < mCGS.nPalEntries && i < kColorTableSize; ++i) {
    const float dr = Vcolor[i][0] - r;
    const float dg = Vcolor[i][1] - g;
    const float db = Vcolor[i][2] - b;
    const float d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

const std::array<std::array<uint8_t, 3>, kBuiltinPaletteEntries> kBuiltinPalette = makeBuiltinPalette();

uint8_t paletteByte(float intensity) {
  const float v = intensity * 255.0f;
  // Written as a negated test so that NaN also gives 0 and never reaches the cast.
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(std::trunc(v));
}

int readPaletteFile(const char* path, uint8_t (*table)[3], int capacity) {
  if (!path) return -1;
  qel::platform::LineReader reader(path);
  if (!reader.good()) return -1;
  int n = 0;
  std::string line;
  // Capacity is tested first, so a full table takes no further line from the reader. Rows fill in
  // file order, and those past the returned count keep their old contents.
  while (n < capacity && reader.next(line)) {
    int entry = 0;
    float r = 0, g = 0, b = 0;
    if (qel::platform::csscanf(line.c_str(), "%d%f%f%f", &entry, &r, &g, &b) != 4) break;
    table[n][0] = paletteByte(r);
    table[n][1] = paletteByte(g);
    table[n][2] = paletteByte(b);
    ++n;
  }
  return n;
}

int FindClosestColor(float r, float g, float b) { return closestEntry(r * 255.0f, g * 255.0f, b * 255.0f); }

int FindClosestColorCR(uint32_t color) {
  // Red is in the low byte, so 0x0000FF is pure red.
  return closestEntry(static_cast<float>(color & 0xFF), static_cast<float>((color >> 8) & 0xFF),
                      static_cast<float>((color >> 16) & 0xFF));
}

}  // namespace bromlet
