// The back buffer written out: as a page of coloured PostScript cells and
// as a GIF file.
#include <QColor>
#include <QImage>
#include <QRgb>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bromlet/colour_table.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_state.h"
#include "bromlet/gif.h"
#include "bromlet/host_window.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"
#include "platform/output_file.h"
#include "platform/prompter.h"

namespace bromlet {

namespace {

// Does nothing without a client window, so the dump can also run when no window exists.
void setCursor(CursorShape shape) {
  if (hWndClient) hWndClient->setCursor(shape);
}

// The palette index of each colour value, the nearest loaded entry, found
// once per distinct colour.
class NearestEntry {
 public:
  // Searches the palette only on the first sight of a colour and answers repeats from cache_. An
  // entry stays as first found, so one object must not outlive a change of the palette.
  uint8_t operator()(uint32_t color) {
    auto it = cache_.find(color);
    if (it != cache_.end()) return it->second;
    const auto index = static_cast<uint8_t>(FindClosestColorCR(color));
    cache_.emplace(color, index);
    return index;
  }

 private:
  std::unordered_map<uint32_t, uint8_t> cache_;
};

// A GIF file made in memory by write (on the stream it is given) and then
// written as every file the user names is.
template <typename Write>
bool writeGifFile(const std::string& target, const Write& write) {
  // The stream allocates this buffer; bytes and size can be relied on only after a flush or the
  // close below.
  char* bytes = nullptr;
  size_t size = 0;
  std::FILE* memory = ::open_memstream(&bytes, &size);
  if (!memory) return false;
  write(memory);
  bool written = !std::ferror(memory);
  // fclose stands first in the test so that the stream is closed even after a write error; its own
  // failure counts as well.
  written = std::fclose(memory) == 0 && written;
  written = written && qel::platform::writeOutputFile(target, std::string_view(bytes, size));
  // The buffer belongs to the caller of open_memstream and is freed whether or not the file was
  // written.
  std::free(bytes);
  return written;
}

void reportGifFailure() {
  qel::platform::showMessage(qel::platform::MessageIcon::Warning, "Error writing GIF file ...",
                             "Could not create GIF file!");
}

}  // namespace

void PSDumpScreen(RasterSurface* hdc, const char* name, const char* preamble) {
  // Keeps a copy of at most 200 characters, since the progress message replaces the text that is
  // put back at the end.
  const std::string saved = hWndStatusBar ? hWndStatusBar->statusText(0).substr(0, 200) : std::string();
  UpdateStatusBar("Dumping screen to PostScript file ...");
  setCursor(CursorShape::Wait);
  // Without a surface each pixel reads as 0xFFFFFFFF, so the page is still written.
  writePixelDump(name, preamble, Vbmp_size_cx, Vbmp_size_cy,
                 [hdc](int x, int y) { return hdc ? hdc->pixel(x, y) : 0xFFFFFFFFu; });
  UpdateStatusBar(saved.c_str());
  setCursor(CursorShape::Arrow);
}

// Returns 1 once the file is written, else 0. The corners in rect are inclusive pixels and are
// clipped in place, so the caller sees the clipped values. A null hdc, rect or file returns before
// the palette is touched and without a message.
int BMPtoGIF(RasterSurface* hdc, Bitmap* bitmap, int rect[4], const char* file) {
  if (!hdc || !rect || !file) return 0;
  const Palette* previous = hdc->palette();
  SelectMyPalette(hdc, hMYpal);
  rect[0] = std::max(rect[0], 0);
  rect[1] = std::max(rect[1], 0);
  rect[2] = std::min(rect[2], Vbmp_size_cx - 1);
  rect[3] = std::min(rect[3], Vbmp_size_cy - 1);
  // Stays 0 for a rectangle that is empty after clipping or a surface without a bitmap, which then
  // count as failures and are reported.
  int result = 0;
  if (rect[2] >= rect[0] && rect[3] >= rect[1]) {
    if (!bitmap) bitmap = hdc->bitmap();
    if (bitmap) {
      const QImage& image = bitmap->image();
      BitmapInfoHeader info;
      info.width = Vbmp_size_cx;
      // A negative height marks rows stored from the top down, the order in which the loop below
      // fills them.
      info.height = -Vbmp_size_cy;
      // Bytes per row at 8 bits a pixel, rounded up to a multiple of 4: width 101 gives 839 / 8 =
      // 104, width 100 gives 103, masked to 100.
      const int stride = ((8 * Vbmp_size_cx + 31) / 8) & ~3;
      info.sizeImage = static_cast<uint32_t>(stride) * static_cast<uint32_t>(Vbmp_size_cy);
      // Starts zeroed, so pixels beyond a smaller image keep index 0.
      std::vector<uint8_t> pixels(info.sizeImage);
      NearestEntry nearest;
      const int rows = std::min(Vbmp_size_cy, image.height());
      const int columns = std::min(Vbmp_size_cx, image.width());
      for (int y = 0; y < rows; ++y) {
        // Reading the row as QRgb relies on the image holding 32-bit pixels.
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < columns; ++x) {
          pixels[static_cast<size_t>(y) * stride + x] = nearest(rgbColor(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
        }
      }
      uint16_t indexTable[256];
      // An identity table: the pixels already hold palette indices.
      for (int i = 0; i < 256; ++i) indexTable[i] = static_cast<uint16_t>(i);
      // Both corners count, hence the 1: columns 10 to 19 are 10 wide.
      const auto width = static_cast<uint16_t>(rect[2] - rect[0] + 1);
      const auto height = static_cast<uint16_t>(rect[3] - rect[1] + 1);
      const bool written = writeGifFile(file, [&](std::FILE* out) {
        GifWriter gif;
        gif.hFile = out;
        GIFWriteStart(&gif, width, height);
        GIFWriteImage(&gif, &info, pixels.data(), indexTable, static_cast<uint16_t>(rect[0]), width,
                      static_cast<uint16_t>(rect[1]), height);
        GIFWriteEnd(&gif);
      });
      result = written ? 1 : 0;
    }
  }
  if (!result) reportGifFailure();
  // Reached on success and failure alike once the palette has been switched.
  hdc->selectPalette(previous);
  return result;
}

}  // namespace bromlet
