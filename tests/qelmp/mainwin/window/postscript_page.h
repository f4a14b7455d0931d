#pragma once
// Reading a PostScript document of the canvas back: the user system written
// after a marker, numbers of the page set-up, and the page pixel (72 dots
// per inch, y down) of a user point, so that tests compare where the page
// and the screen put the same thing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ghostscript.h"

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

// The texts a page shows, each a run of characters that follow each other
// on the page (the prolog shows a text a character at a time): a run ends
// where the next character stands more than a point and a half away. The
// box of a text joins its characters' baseline boxes.
struct PrintedText {
  QString text;
  QRectF box;
  bool operator==(const QString& other) const { return text == other; }
};
inline std::vector<PrintedText> printedTexts(const std::vector<TextRun>& runs) {
  std::vector<PrintedText> texts;
  QRectF last;
  for (const TextRun& run : runs) {
    const double dx = std::max(0.0, std::max(last.left(), run.box.left()) - std::min(last.right(), run.box.right()));
    const double dy = std::max(0.0, std::max(last.top(), run.box.top()) - std::min(last.bottom(), run.box.bottom()));
    if (texts.empty() || dx > 1.5 || dy > 1.5) texts.push_back({QString(), run.box});
    texts.back().text += run.text;
    texts.back().box |= run.box;
    last = run.box;
  }
  return texts;
}

// The objects of a document that draw a map layer file (the name after the
// last "/" of its path): how many fill its areas, how many stroke its
// lines, where the first of them and the last stroking one begin.
struct LayerFileObjects {
  int fills = 0;
  int outlines = 0;
  size_t first = std::string::npos;
  size_t lastOutline = std::string::npos;
};
inline LayerFileObjects layerFileObjects(const std::string& document, const std::string& name) {
  const std::string marker = "%%PS-OBJECT: CDT=";
  const std::string opening = "/" + name + " begin";
  LayerFileObjects found;
  for (size_t at = document.find(marker); at != std::string::npos; at = document.find(marker, at + 1)) {
    const size_t lineEnd = document.find('\n', at);
    const std::string head = document.substr(at, lineEnd - at);
    if (head.size() < opening.size() || head.compare(head.size() - opening.size(), opening.size(), opening) != 0)
      continue;
    if (found.first == std::string::npos) found.first = at;
    const std::string closing = head.substr(0, head.size() - 5) + "end";
    const size_t close = document.find(closing, lineEnd);
    const std::string body = document.substr(lineEnd, close == std::string::npos ? close : close - lineEnd);
    found.fills += body.find("\nFill\n") != std::string::npos ? 1 : 0;
    if (body.find("\nstroke\n") != std::string::npos) {
      ++found.outlines;
      found.lastOutline = at;
    }
  }
  return found;
}

// Whether the map of a document fills the land of the default coastline
// file once, under the station positions, and outlines it once, over them.
inline ::testing::AssertionResult coastlineOnceOverTheStations(const std::string& document) {
  const LayerFileObjects coast = layerFileObjects(document, "World.cdt");
  const size_t dots = document.find("%%PS-OBJECT: StationPositions begin");
  if (dots == std::string::npos) return ::testing::AssertionFailure() << "no station positions";
  if (coast.fills != 1 || coast.outlines != 1)
    return ::testing::AssertionFailure() << coast.fills << " fills and " << coast.outlines << " outlines";
  if (coast.first > dots) return ::testing::AssertionFailure() << "the land over the stations";
  if (coast.lastOutline < dots) return ::testing::AssertionFailure() << "the coastline under the stations";
  return ::testing::AssertionSuccess();
}

}  // namespace qel::test
