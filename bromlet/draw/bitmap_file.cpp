// Bitmap files (BMP) drawn stretched into a rectangle of the surface.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "bromlet/byteorder.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/drawing_primitives.h"

namespace bromlet {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;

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

void DrawDIB(RasterSurface* hdc, const char* file, int left, int top, int right, int bottom, int usePalette) {
  if (!hdc || !file) return;
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < kFileHeaderBytes + kInfoHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return;
  // The information header, colour table and pixels follow the file header;
  // every size they claim is checked against what the file holds.
  const unsigned char* info = bytes.data() + kFileHeaderBytes;
  const size_t rest = bytes.size() - kFileHeaderBytes;
  RecordReader header(info, rest, ByteOrder::Little);
  const uint32_t headerSize = header.u32(0);
  const uint16_t planes = header.get<uint16_t>(12);
  const uint16_t bitCount = header.get<uint16_t>(14);
  const uint32_t used = header.u32(32);
  if (headerSize < kInfoHeaderBytes || headerSize > rest) return;
  const uint32_t bits = static_cast<uint32_t>(bitCount) * planes;
  const uint32_t colours = used != 0 ? used : (bits < 32 ? (1u << bits) & 0xFFFFu : 0u);
  if (colours > (rest - headerSize) / 4) return;
  const QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
  if (image.isNull()) return;
  if (usePalette && hdc->deviceColors() <= 256 && colours > 0) {
    takePalette(hdc, info + headerSize, static_cast<int>(colours));
  }
  SelectMyPalette(hdc, hMYpal);
  hdc->drawImage(left, top, right, bottom, image);
  ResetMyPalette(hdc);
}

}  // namespace bromlet
