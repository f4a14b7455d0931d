// Pictures kept by the map's cache: found again by their name in the run
// that drew them, and in a later run when drawing them took long.
#include "qelmp/views/map/map_base_cache.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>

#include "tests/support/test_paths.h"

namespace qel {
namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
// One second, which the cache is expected to rate as slow enough to write a file; the quick case
// passes 10 microseconds and has to stay in memory.
constexpr int64_t kLongMicros = 1000000;

// A blue diagonal on a clear ground. The row is x modulo the height of 30, so column 29 lies in
// row 29 and column 30 starts again in row 0.
QImage picture() {
  QImage p(40, 30, kFormat);
  // A QImage made from a size has undefined pixels; without this fill the comparisons below would
  // depend on leftover memory.
  p.fill(Qt::transparent);
  for (int x = 0; x < p.width(); ++x) p.setPixelColor(x, x % p.height(), QColor(10, 20, 200));
  return p;
}

TEST(MapBaseCache, APictureKeptWholeIsFoundWithItsPixels) {
  test::TempDir dir;
  const QImage drawn = picture();
  struct Case {
    const char* what;
    int64_t micros;
    bool inLaterRun;
  };
  const Case cases[] = {{"drawn quickly", 10, false}, {"drawn slowly", kLongMicros, true}};
  for (const Case& c : cases) {
    // A folder for each case, so a picture one case wrote to disk cannot be found by the other.
    const std::string folder = dir.file(c.what);
    const std::string key = std::string("coastline ") + c.what;
    MapBaseCache kept(folder, "coast");
    kept.keepPicture(key, drawn, c.micros);
    EXPECT_EQ(kept.find(key, drawn.size(), kFormat), drawn) << c.what;
    // A longer key that begins with the kept one must miss: a null image is the answer for a
    // picture not held.
    EXPECT_TRUE(kept.find(key + " other", drawn.size(), kFormat).isNull()) << c.what;
    // A later run finds on the disk only what was worth a file.
    MapBaseCache later(folder, "coast");
    const QImage found = later.find(key, drawn.size(), kFormat);
    if (c.inLaterRun)
      EXPECT_EQ(found, drawn) << c.what;
    else
      EXPECT_TRUE(found.isNull()) << c.what;
  }
}

TEST(MapBaseCache, ABaseKeptFromARectangleIsPastedThere) {
  test::TempDir dir;
  QImage canvas(80, 60, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  const QRect rect(15, 10, 40, 30);
  QImage inside = picture().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rect.height(); ++y)
    for (int x = 0; x < rect.width(); ++x) canvas.setPixel(rect.left() + x, rect.top() + y, inside.pixel(x, y));
  MapBaseCache kept(dir.file("maps"));
  kept.keep("base", canvas, rect, kLongMicros);
  QImage other(80, 60, QImage::Format_RGB32);
  other.fill(Qt::black);
  // A second cache on the same folder holds nothing in memory, so the paste can succeed only from
  // the file that keep() wrote.
  MapBaseCache later(dir.file("maps"));
  ASSERT_TRUE(later.paste("base", other, rect));
  EXPECT_EQ(other.copy(rect), canvas.copy(rect));
  // The pixel just left of the rectangle keeps the black fill: paste() touches the rectangle
  // alone.
  EXPECT_EQ(other.pixelColor(rect.left() - 1, rect.top()), QColor(Qt::black));
}

}  // namespace
}  // namespace qel
