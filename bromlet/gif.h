#pragma once
// The GIF writer (GIF89a): the back buffer or a rectangle of it as a GIF
// file, and the pieces of the writer for hosts that write files of several
// images (an endlessly looping animation). Every image uses the library's
// colour table as the global colour table, and its pixels are table indices.
// The LZW encoder keeps up to 12 extensions per code (a scan of the table
// beyond them); codes are packed least significant bit first into sub-blocks
// of 255 bytes.
//
// Calling order for a file: the caller opens the file (binary) and stores it
// in hFile; GIFWriteStart; for an animation GIFWriteNetscApplExtBlk once,
// right after it; for each image an optional GIFWriteGrphCtrlBlk, then
// GIFWriteImage; GIFWriteEnd; the caller closes the file. Only one image is
// encoded at a time (the encoder's working state is one per library).
#include <cstdint>
#include <cstdio>
#include <memory>

namespace bromlet {

class RasterSurface;
class Bitmap;

inline constexpr uint32_t kGifNoCode = 4096;  // no code: empty child slot, a root's prefix, no string
inline constexpr int kGifChildSlots = 12;

// The 40-byte bitmap information header of the pixel rows handed to
// GIFWriteImage (height negative: rows top row first).
struct BitmapInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 8;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;
};

struct GifWriter {
  // For each code, up to 12 codes of strings that extend it by one character
  // (kGifNoCode: empty); exists only during GIFWriteImage.
  std::unique_ptr<uint32_t[]> childSlots;
  uint32_t minCodeSize = 8;
  uint32_t codeSize = 9;    // width of the next code written: 9 to 12
  uint32_t clearCode = 256;
  uint32_t endCode = 257;
  uint32_t prefix[4096] = {};  // code of the string each code extends
  uint32_t nextCode = 258;     // next free code, at most 4096
  uint8_t suffix[4096] = {};   // last character of each code's string
  std::FILE* hFile = nullptr;  // set by the caller before GIFWriteStart
};

// --- Computations (core) ---------------------------------------------------

// Header "GIF89a", logical screen descriptor (global table of 256 entries)
// and the global colour table: the loaded entries of Vcolor, then entry 0.
void GIFWriteStart(GifWriter* g, int width, int height);
// The "NETSCAPE2.0" application extension with the loop count (0: endless).
void GIFWriteNetscApplExtBlk(GifWriter* g, int loopCount);
// A graphic control extension: disposal 1, delay in hundredths of a second.
void GIFWriteGrphCtrlBlk(GifWriter* g, int delay, int transparentIndex);
// One image of the pixel rows (one byte per pixel, rows of the header's
// stride, top row first), each byte looked up in the 256-entry index table:
// the rectangle x0, y0, width x height. Nothing is written when the
// rectangle does not lie within the rows or the code table cannot be made.
void GIFWriteImage(GifWriter* g, const BitmapInfoHeader* header, const uint8_t* pixels, const uint16_t* indexTable,
                   uint16_t x0, uint16_t width, uint16_t y0, uint16_t height);
// The trailer.
void GIFWriteEnd(GifWriter* g);
// Feeds one character (0..255), the clear code or the end code to the encoder.
void GIFEncodeLZW(GifWriter* g, uint32_t code);
// Packs one code; the pair (kGifNoCode, 0) resets the packer instead.
void GIFWriteCode(GifWriter* g, uint32_t code, uint32_t width);
// Bit length of n, 3 to 12.
int GetCodeLength(int n);

// --- Back end ----------------------------------------------------------------

// The rectangle rect (x0, y0, x1, y1, inclusive back-buffer pixels, clamped
// in place) of the device's bitmap as a single-image GIF file, each pixel
// the nearest entry of the library palette. 1 when written; 0, after the
// message "Could not create GIF file!", when the file could not be written
// (an existing file is then left as it was).
int BMPtoGIF(RasterSurface* hdc, Bitmap* bitmap, int rect[4], const char* file);

}  // namespace bromlet
