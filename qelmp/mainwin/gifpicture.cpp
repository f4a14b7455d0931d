/*
 * Turns a picture into a GIF in memory and then hands the finished bytes to the platform's file
 * writer, so an encoding that fails on the stream leaves the target file untouched. The image is
 * brought to 32-bit RGB, paletteIndices maps each pixel to an entry of the library's colour table,
 * and the writer's start, image and end calls run in that order on a memory stream. The stream has
 * to be closed before its buffer is read.
 */
#include "qelmp/mainwin/gifpicture.h"

#include <QColor>
#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bromlet/colour_table.h"
#include "bromlet/gif.h"
#include "platform/output_file.h"

namespace qel {
namespace {

constexpr int kMaxGifSide = 65535;

// Palette entries of the image's pixels, rows of the writer's 4-byte stride.
std::vector<uint8_t> paletteIndices(const QImage& image, int stride) {
  // Zero-filled, so the padding bytes at the end of a row have a defined value.
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(image.height()));
  std::unordered_map<QRgb, uint8_t> nearest;  // pictures hold few colours
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb rgb = line[x] & RGB_MASK;
      auto found = nearest.find(rgb);
      if (found == nearest.end())
        found = nearest
                    .emplace(rgb, static_cast<uint8_t>(bromlet::FindClosestColorCR(
                                      static_cast<uint32_t>(qRed(rgb)) | static_cast<uint32_t>(qGreen(rgb)) << 8 |
                                      static_cast<uint32_t>(qBlue(rgb)) << 16)))
                    .first;
      pixels[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] = found->second;
    }
  }
  return pixels;
}

}  // namespace

bool writeGifPicture(const QImage& source, const std::string& file) {
  // The side limit also keeps the 16-bit casts of width and height below from losing digits.
  if (source.isNull() || source.width() > kMaxGifSide || source.height() > kMaxGifSide) return false;
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  bromlet::BitmapInfoHeader info;
  info.width = image.width();
  // A negative height marks rows stored from the top down, as paletteIndices lays them out.
  info.height = -image.height();
  // 8 bits a pixel, rounded up to a multiple of 4 bytes: width 5 gives (40 + 31) / 8 = 8, width 4
  // gives 7, which the mask cuts to 4.
  const int stride = ((8 * image.width() + 31) / 8) & ~3;
  info.sizeImage = static_cast<uint32_t>(stride) * static_cast<uint32_t>(image.height());
  const std::vector<uint8_t> pixels = paletteIndices(image, stride);
  // The pixels already are palette entries, so the table maps each index to itself.
  uint16_t indexTable[256];
  for (int i = 0; i < 256; ++i) indexTable[i] = static_cast<uint16_t>(i);

  // Written into memory, then put in the file's place as an export replaces
  // a file: through a link, the file it names, with the old file's mode and owner.
  char* bytes = nullptr;
  size_t size = 0;
  std::FILE* out = ::open_memstream(&bytes, &size);
  if (!out) return false;
  bromlet::GifWriter gif;
  gif.hFile = out;
  bromlet::GIFWriteStart(&gif, image.width(), image.height());
  bromlet::GIFWriteImage(&gif, &info, pixels.data(), indexTable, 0, static_cast<uint16_t>(image.width()), 0,
                         static_cast<uint16_t>(image.height()));
  bromlet::GIFWriteEnd(&gif);
  bool written = !std::ferror(out);
  // fclose stands first in the condition so that the stream is closed after a write error too;
  // bytes and size are final only once it has run.
  written = std::fclose(out) == 0 && written;
  written = written && platform::writeOutputFile(file, std::string_view(bytes, size));
  std::free(bytes);
  return written;
}

}  // namespace qel
