#pragma once
// Reading a PostScript document of the canvas back: the user system written
// after a marker, numbers of the page set-up, and the page pixel (72 dots
// per inch, y down) of a user point, so that tests compare where the page
// and the screen put the same thing.
#include <QImage>
#include <QPoint>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace qel::test {

// The document's bounding box in points.
struct BoundingBox {
  int left = 0, bottom = 0, right = 0, top = 0;
};
inline BoundingBox boundingBoxOf(const std::string& document) {
  BoundingBox box;
  const size_t at = document.find("%%BoundingBox: ");
  if (at != std::string::npos)
    std::istringstream(document.substr(at + 15)) >> box.left >> box.bottom >> box.right >> box.top;
  return box;
}

// The eight numbers of the first "... UsrSys" line after marker.
inline std::vector<float> userSystemAfter(const std::string& document, const std::string& marker) {
  const size_t at = document.find(marker);
  if (at == std::string::npos) return {};
  const size_t end = document.find("UsrSys", at);
  if (end == std::string::npos) return {};
  const size_t start = document.rfind('\n', end);
  std::istringstream line(document.substr(start + 1, end - start - 1));
  std::vector<float> values;
  for (float v; line >> v;) values.push_back(v);
  return values;
}

// The user system of data window n.
inline std::vector<float> userSystemOfWindow(const std::string& document, int n) {
  return userSystemAfter(document, "%%PS-WINDOW: QEL4.0_Window_" + std::to_string(n) + " begin");
}

// The number after the last occurrence of key (the page set-up comes after the prolog).
inline float documentNumber(const std::string& document, const std::string& key) {
  const size_t at = document.rfind(key);
  return at == std::string::npos ? 0.0f : std::stof(document.substr(at + key.size()));
}

// Page pixel at dpi of a user point of the user system u (8 values) at the
// page's scale.
inline QPoint pagePixel(const QImage& page, const std::vector<float>& u, float scale, float x, float y,
                        int dpi = 72) {
  const double cm = 28.3464567 * scale * dpi / 72.0;
  const double px = (u[3] + (x - u[0]) / (u[1] - u[0]) * u[2]) * cm;
  const double py = (u[7] + (y - u[4]) / (u[5] - u[4]) * u[6]) * cm;
  return {static_cast<int>(std::lround(px)), page.height() - static_cast<int>(std::lround(py))};
}

}  // namespace qel::test
