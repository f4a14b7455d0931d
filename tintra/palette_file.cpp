#include "tintra/palette_file.h"

#include <QSaveFile>
#include <QString>

#include "bromlet/colour_table.h"
#include "platform/cnumeric.h"
#include "platform/textfile.h"

namespace tintra {

bool readPaletteFile(const std::string& path, PaletteModel& model) {
  qel::platform::LineReader reader(path);
  if (!reader.good()) return false;
  int n = 0;
  std::string line;
  while (n < kPaletteCapacity && reader.next(line)) {
    int number = 0;
    float rgb[3] = {};
    if (qel::platform::csscanf(line.c_str(), "%d%f%f%f", &number, &rgb[0], &rgb[1], &rgb[2]) != 4) break;
    for (int c = 0; c < 3; ++c) model.assign(c, n, rgb[c]);
    ++n;
  }
  model.count = n;
  model.modified = 0;
  return true;
}

namespace {

// The byte a reader of the file gets from an intensity text.
int byteOfText(const std::string& text) {
  float v = 0;
  if (qel::platform::csscanf(text.c_str(), "%f", &v) != 1) return -1;
  return bromlet::paletteByte(v);
}

// An intensity with three decimals. Rounding to them can move an intensity
// into the byte below (a byte step is 0.0039), so that the file would give
// another colour than the editor shows: then the nearest three-decimal value
// with the same byte is written instead.
std::string intensityText(float v) {
  const std::string rounded = qel::platform::cformat("%6.3f", v);
  const int byte = bromlet::paletteByte(v);
  if (byteOfText(rounded) == byte) return rounded;
  double r = 0;
  if (!qel::platform::parseDouble(rounded, r)) return rounded;
  for (int step = 1; step <= 4; ++step) {
    for (int sign : {1, -1}) {
      const std::string candidate = qel::platform::cformat("%6.3f", r + sign * step * 0.001);
      if (byteOfText(candidate) == byte) return candidate;
    }
  }
  return rounded;
}

}  // namespace

std::string paletteFileText(const PaletteModel& model) {
  std::string text;
  for (int i = 0; i < model.count; ++i)
    text += qel::platform::cformat("%3d", i) + " " + intensityText(model.intensity[kRed][i]) + " " +
            intensityText(model.intensity[kGreen][i]) + " " + intensityText(model.intensity[kBlue][i]) + "\n";
  return text;
}

bool writePaletteFile(const std::string& path, const PaletteModel& model) {
  QSaveFile file(QString::fromLocal8Bit(path.c_str()));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string text = paletteFileText(model);
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace tintra
