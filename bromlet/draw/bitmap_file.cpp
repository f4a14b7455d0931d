// Bitmap files (BMP) drawn stretched into a rectangle of the surface.
#include "bromlet/draw/bitmap_file.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "bromlet/byteorder.h"
#include "bromlet/colour_table.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "platform/regular_file.h"

namespace bromlet {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr int64_t kLargestSide = 32767;    // pixels; larger bitmaps are not drawn
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// What the headers of a bitmap file claim, read field by field.
struct BitmapHeaders {
  uint32_t pixelOffset = 0;  // from the start of the file
  uint32_t infoSize = 0;
  int32_t width = 0;
  int32_t height = 0;  // negative: rows top down
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  uint32_t coloursUsed = 0;
};

BitmapHeaders readHeaders(const unsigned char* data, size_t size) {
  RecordReader file(data, size, ByteOrder::Little);
  RecordReader info(data + kFileHeaderBytes, size - kFileHeaderBytes, ByteOrder::Little);
  BitmapHeaders h;
  h.pixelOffset = file.u32(10);
  h.infoSize = info.u32(0);
  h.width = info.i32(4);
  h.height = info.i32(8);
  h.planes = info.get<uint16_t>(12);
  h.bitCount = info.get<uint16_t>(14);
  h.compression = info.u32(16);
  h.imageSize = info.u32(20);
  h.coloursUsed = info.u32(32);
  return h;
}

// Entries of the colour table: the used count, else every index of the depth.
uint32_t colourCount(const BitmapHeaders& h) {
  const uint32_t bits = static_cast<uint32_t>(h.bitCount) * h.planes;
  return h.coloursUsed != 0 ? h.coloursUsed : (bits < 32 ? (1u << bits) & 0xFFFFu : 0u);
}

// Whether the headers describe a bitmap whose every part lies within the
// size bytes. Qt's reader hands out an image even when the pixel rows are
// missing, with whatever its memory held in their place: such a file must
// never reach it.
bool fitsItsBytes(const BitmapHeaders& h, size_t size) {
  const int64_t rest = static_cast<int64_t>(size - kFileHeaderBytes);
  if (h.infoSize < kInfoHeaderBytes || h.infoSize > rest || h.planes != 1) return false;
  switch (h.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  const int64_t height = std::llabs(int64_t{h.height});
  if (h.width < 1 || h.width > kLargestSide || height < 1 || height > kLargestSide) return false;
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  if ((h.compression == kRle8 && h.bitCount != 8) || (h.compression == kRle4 && h.bitCount != 4) ||
      (h.compression == kBitFields && h.bitCount != 16 && h.bitCount != 32) || h.compression > kBitFields ||
      (rle && h.height < 0))
    return false;
  // The colour table follows the information header, the pixels where the file header says.
  const int64_t tableEnd = int64_t{kFileHeaderBytes} + h.infoSize + int64_t{4} * colourCount(h);
  if (tableEnd > static_cast<int64_t>(size) || h.pixelOffset < kFileHeaderBytes + h.infoSize) return false;
  const int64_t rowBytes = (int64_t{h.width} * h.bitCount + 31) / 32 * 4;
  const int64_t pixelBytes = rle ? std::max<int64_t>(h.imageSize, 2) : rowBytes * height;
  return int64_t{h.pixelOffset} + pixelBytes <= static_cast<int64_t>(size);
}

// Makes the bitmap's colour table (blue, green, red, reserved quads) the
// library palette.
void takePalette(RasterSurface* hdc, const unsigned char* table, int colours) {
  const int n = std::min(colours, kColorTableSize);
  for (int i = 0; i < n; ++i) {
    Vcolor[i][0] = table[4 * i + 2];
    Vcolor[i][1] = table[4 * i + 1];
    Vcolor[i][2] = table[4 * i];
  }
  mCGS.nPalEntries = n;
  CreateMYPalette(hdc);
  std::snprintf(mCGS.paletteName, sizeof mCGS.paletteName, "DIB Palette");
}

}  // namespace

void drawBitmapBytes(RasterSurface* hdc, const unsigned char* data, size_t size, int left, int top, int right,
                     int bottom, int usePalette) {
  if (!hdc || !data || size < kFileHeaderBytes + kInfoHeaderBytes || data[0] != 'B' || data[1] != 'M') return;
  const BitmapHeaders h = readHeaders(data, size);
  if (!fitsItsBytes(h, size)) return;
  QImage image = QImage::fromData(data, static_cast<int>(size), "BMP");
  if (image.isNull()) return;
  // Indices beyond a short colour table would be looked up beyond it when
  // drawing: the table gets every index of the depth.
  if (image.colorCount() > 0 && image.depth() <= 8 && image.colorCount() < (1 << image.depth()))
    image.setColorCount(1 << image.depth());
  const uint32_t colours = colourCount(h);
  if (usePalette && hdc->deviceColors() <= 256 && colours > 0)
    takePalette(hdc, data + kFileHeaderBytes + h.infoSize, static_cast<int>(colours));
  SelectMyPalette(hdc, hMYpal);
  hdc->drawImage(left, top, right, bottom, image);
  ResetMyPalette(hdc);
}

void DrawDIB(RasterSurface* hdc, const char* file, int left, int top, int right, int bottom, int usePalette) {
  if (!hdc || !file) return;
  std::string bytes;
  if (!qel::platform::readRegularFile(file, bytes)) return;
  drawBitmapBytes(hdc, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), left, top, right, bottom,
                  usePalette);
}

}  // namespace bromlet
