#include "tintra/palette_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>

#include "bromlet/colour_table.h"
#include "platform/cnumeric.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/textfile.h"

namespace tintra {

bool readPaletteFile(const std::string& path, PaletteModel& model, std::string* problem) {
  if (const std::string cause = qel::platform::unreadableFileCause(path); !cause.empty()) {
    if (problem) *problem = cause;
    return false;
  }
  qel::platform::LineReader reader(path);
  if (!reader.good()) {
    if (problem) *problem = std::strerror(errno);
    return false;
  }
  int n = 0;
  std::string line;
  bool lineRead = false;
  while (n < kPaletteCapacity && (lineRead = reader.next(line))) {
    int number = 0;
    float rgb[3] = {};
    if (qel::platform::csscanf(line.c_str(), "%d%f%f%f", &number, &rgb[0], &rgb[1], &rgb[2]) != 4) break;
    for (int c = 0; c < 3; ++c) model.assign(c, n, rgb[c]);
    ++n;
  }
  model.count = n;
  model.modified = 0;
  if (problem) {
    problem->clear();
    if (n == 0)
      *problem = lineRead ? "its first line is no palette entry (an entry number and the red, green and blue "
                            "intensities)"
                          : "it is empty";
  }
  return true;
}

namespace {

// Room for any double with three decimals: sign, 309 digits, point, decimals.
constexpr size_t kNumberRoom = 320;

// A number as printf's "%6.3f" writes it (to_chars is printf's fixed
// notation, without the locale switch and the heap string of a formatted
// print: a file text formats hundreds of them).
struct ThreeDecimals {
  char chars[kNumberRoom];
  size_t size = 0;
  explicit ThreeDecimals(double v) {
    constexpr size_t kWidth = 6;
    char digits[kNumberRoom];
    const size_t n = static_cast<size_t>(
        std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 3).ptr - digits);
    const size_t pad = n < kWidth ? kWidth - n : 0;
    std::fill_n(chars, pad, ' ');
    std::copy_n(digits, n, chars + pad);
    size = pad + n;
  }
  std::string_view text() const { return {chars, size}; }
};

// The byte a reader of the file gets from an intensity text (as its "%f"
// scan reads it: blanks, then the float nearest to the digits).
int byteOfText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  float v = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), v).ec != std::errc()) return -1;
  return bromlet::paletteByte(v);
}

// Appends an intensity with three decimals. Rounding to them can move an
// intensity into the byte below (a byte step is 0.0039), so that the file
// would give another colour than the editor shows: then the nearest
// three-decimal value with the same byte is written instead.
void appendIntensity(std::string& out, float v) {
  const ThreeDecimals rounded(v);
  const int byte = bromlet::paletteByte(v);
  if (byteOfText(rounded.text()) == byte) {
    out += rounded.text();
    return;
  }
  double r = 0;
  if (qel::platform::parseDouble(rounded.text(), r)) {
    for (int step = 1; step <= 4; ++step) {
      for (int sign : {1, -1}) {
        const ThreeDecimals candidate(r + sign * step * 0.001);
        if (byteOfText(candidate.text()) == byte) {
          out += candidate.text();
          return;
        }
      }
    }
  }
  out += rounded.text();
}

}  // namespace

std::string paletteFileText(const PaletteModel& model) {
  constexpr size_t kLineBytes = 3 + 3 * 7 + 1;
  std::string text;
  text.reserve(static_cast<size_t>(std::max(model.count, 0)) * kLineBytes);
  for (int i = 0; i < model.count; ++i) {
    // "%3d": the entry number right-aligned in three columns.
    char number[16];
    const size_t n = static_cast<size_t>(std::to_chars(number, number + sizeof number, i).ptr - number);
    if (n < 3) text.append(3 - n, ' ');
    text.append(number, n);
    for (const Channel c : {kRed, kGreen, kBlue}) {
      text += ' ';
      appendIntensity(text, model.intensity[c][i]);
    }
    text += '\n';
  }
  return text;
}

bool writePaletteFile(const std::string& path, const PaletteModel& model) {
  return qel::platform::writeOutputFile(path, paletteFileText(model));
}

}  // namespace tintra
