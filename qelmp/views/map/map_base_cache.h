#pragma once
// The base of the station map drawn once and kept: the map window's
// background with the filled and outlined layers of every layer set (the
// depth zones, the land), which a world map draws from tens of thousands of
// polygons. A full map pass with the same projection, domain, size, layers
// and palette puts the kept pixels back instead of drawing them again, in
// any view mode and at every redraw; a base that took long to draw is also
// kept in the user's cache folder for the next run. A base is named by all
// that decides its pixels (key): the layer and palette files with their
// sizes and times, the map's settings, and the version of the drawing that
// made it (kMapPictureVersion), so that a changed file is never shown by an
// older picture, while a new build of the program that draws the same
// picture finds what the one before kept.
//
// The same keeping serves the coastline outline laid over the stations (a
// second cache of another kind): transparent where no line passes, it is
// put over the dots instead of projecting and stroking the coastline again.
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <list>
#include <string>
#include <utility>

namespace qel {

class MapBaseCache {
 public:
  // folder: where bases are kept between runs, "" for none; kind: the
  // extension of their files there, one per kind of picture kept.
  explicit MapBaseCache(std::string folder, std::string kind = "base")
      : folder_(std::move(folder)), kind_(std::move(kind)) {}

  // Puts the base named key into rect of image, the same size as the kept
  // one; false when none is kept.
  bool paste(const std::string& key, QImage& image, const QRect& rect);
  // The picture kept as key, of size and format; null when none is kept.
  QImage find(const std::string& key, const QSize& size, QImage::Format format);
  // Keeps rect of image as the base named key, drawn in drawnMicros: on
  // the disk too when drawing took longer than reading it back would.
  void keep(const std::string& key, const QImage& image, const QRect& rect, int64_t drawnMicros);
  // Keeps picture itself, not a copy of its pixels, as keep does: the
  // caller draws no more on it.
  void keepPicture(const std::string& key, QImage picture, int64_t drawnMicros);

 private:
  std::string fileFor(const std::string& key) const;
  QImage readFile(const std::string& key, const QSize& size, QImage::Format format) const;
  void writeFile(const std::string& key, const QImage& base) const;
  void remember(const std::string& key, QImage base);

  std::string folder_;
  std::string kind_;
  std::list<std::pair<std::string, QImage>> memory_;  // the latest first
};

// The user's folder for kept bases ($XDG_CACHE_HOME or ~/.cache, then
// "quelmar/maps"), "" when neither is known.
std::string mapBaseCacheFolder();

// What a kept picture was drawn by: raised whenever the drawing of the
// map's background, layers or coastline comes out differently, so that no
// picture of an earlier drawing is put back.
inline constexpr int kMapPictureVersion = 3;

// A file's path with its size and modification time; only the path when it
// cannot be read.
std::string fileStamp(const std::string& path);

}  // namespace qel
