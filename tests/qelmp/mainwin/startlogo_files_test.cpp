// The start logo's files: the bitmap read once per path, and the painted
// copy written again only when its pixels or its file changed.
#include "qelmp/mainwin/startlogo.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/test_paths.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

QImage canvasOf(QColor colour) {
  QImage canvas(60, 40, QImage::Format_RGB32);
  canvas.fill(colour);
  return canvas;
}

// Whether the PNG at path holds the pixels of area of canvas.
bool holds(const std::string& path, const QImage& canvas, const QRect& area) {
  const QImage written(QString::fromStdString(path));
  return written.convertToFormat(canvas.format()) == canvas.copy(area);
}

TEST(StartLogoFiles, TheCopyIsWrittenAgainOnlyWhenItsPixelsOrItsFileChanged) {
  test::TempDir dir;
  const std::string path = dir.file("logo.png");
  const QRect area(10, 5, 30, 20);
  StartLogoFiles files;
  QImage canvas = canvasOf(Qt::blue);
  files.writeCopy(canvas, area, path);
  ASSERT_TRUE(holds(path, canvas, area));

  // The same pixels: the file as it was, not written again.
  const fs::file_time_type old = fs::last_write_time(path) - std::chrono::hours(1);
  fs::last_write_time(path, old);
  files.writeCopy(canvas, area, path);
  EXPECT_EQ(fs::last_write_time(path), old);

  struct Case {
    const char* what;
    void (*change)(QImage& canvas, const std::string& path);
  };
  const Case cases[] = {
      {"a pixel of the logo changed", [](QImage& c, const std::string&) { c.setPixelColor(12, 6, Qt::red); }},
      {"the whole logo changed", [](QImage& c, const std::string&) { c.fill(Qt::green); }},
      {"the copy removed", [](QImage&, const std::string& p) { fs::remove(p); }},
  };
  for (const Case& c : cases) {
    fs::last_write_time(path, old);
    c.change(canvas, path);
    files.writeCopy(canvas, area, path);
    EXPECT_TRUE(holds(path, canvas, area)) << c.what;
  }
  // Another place is written even with the same pixels.
  const std::string other = dir.file("other.png");
  files.writeCopy(canvas, area, other);
  EXPECT_TRUE(holds(other, canvas, area));
}

TEST(StartLogoFiles, TheBitmapOfEachPathIsTheFilesPicture) {
  test::TempDir dir;
  const std::string first = dir.file("first.png"), second = dir.file("second.png");
  ASSERT_TRUE(canvasOf(Qt::red).save(QString::fromStdString(first)));
  ASSERT_TRUE(canvasOf(Qt::yellow).save(QString::fromStdString(second)));
  StartLogoFiles files;
  EXPECT_EQ(files.bitmap(first).pixelColor(3, 3), QColor(Qt::red));
  EXPECT_EQ(files.bitmap(second).pixelColor(3, 3), QColor(Qt::yellow));
  EXPECT_EQ(files.bitmap(first).pixelColor(3, 3), QColor(Qt::red));
  EXPECT_TRUE(files.bitmap(dir.file("missing.png")).isNull());
}

}  // namespace
}  // namespace qel
