/*
 * Writes GIF files piece by piece to the stream in the GifWriter, compressing pixels with LZW.
 * GIFWriteImage builds a fresh string table and feeds the clear code, each pixel and the end code
 * to GIFEncodeLZW. That function grows the longest known string and hands finished codes to
 * GIFWriteCode, which packs their bits into a block written out whenever 255 data bytes are full.
 * The string table lives in the GifWriter, but the pending string and the block are in the shared
 * enc, so two images cannot be encoded in turns.
 */
#include "bromlet/gif.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"

namespace bromlet {

namespace {

// The encoder's working state: the current string and the output block
// (byte 0 the sub-block length, bytes 1..255 the data).
struct Encoder {
  uint32_t current = kGifNoCode;
  uint8_t block[256] = {};
  int bitPos = 0;     // 0..7 within the current data byte
  int byteIndex = 1;  // 1..255
};
Encoder enc;

// Without an open file the output is dropped silently, and write errors are not reported from
// here.
void putByte(GifWriter* g, int b) {
  if (g->hFile) std::fputc(b & 0xFF, g->hFile);
}

// Low byte first, as GIF requires: 640 goes out as 0x80, 0x02.
void putWord(GifWriter* g, int v) {
  putByte(g, v & 0xFF);
  putByte(g, (v >> 8) & 0xFF);
}

void putBytes(GifWriter* g, const void* data, size_t n) {
  if (g->hFile) std::fwrite(data, 1, n, g->hFile);
}

void resetTable(GifWriter* g) {
  g->nextCode = 258;
  for (uint32_t k = 0; k < 258; ++k) {
    g->prefix[k] = kGifNoCode;
    g->suffix[k] = static_cast<uint8_t>(k & 0xFF);
  }
  // Every child link must go with the codes, or findString would follow links to strings that no
  // longer exist.
  std::fill_n(g->childSlots.get(), 4096 * kGifChildSlots, kGifNoCode);
}

// Advances to the next data byte, writing a full block first.
void advance(GifWriter* g) {
  if (enc.byteIndex == 255) {
    enc.block[0] = 255;
    putBytes(g, enc.block, 256);
    std::memset(enc.block + 1, 0, 255);
    enc.byteIndex = 1;
  } else {
    ++enc.byteIndex;
  }
}

// Writes the data bytes that hold bits as a last sub-block, then the terminator.
void flushData(GifWriter* g) {
  // byteIndex is the byte being filled, which counts only if it holds bits: at index 3, bitPos 0
  // gives 2 bytes and bitPos 4 gives 3.
  const int n = enc.byteIndex - 1 + (enc.bitPos != 0 ? 1 : 0);
  if (n > 0) {
    enc.block[0] = static_cast<uint8_t>(n);
    putBytes(g, enc.block, static_cast<size_t>(n) + 1);
  }
  putByte(g, 0);
}

// Code of the string (current, c), or kGifNoCode.
uint32_t findString(const GifWriter* g, uint32_t current, uint8_t c) {
  const uint32_t* slots = g->childSlots.get() + current * kGifChildSlots;
  for (int j = 0; j < kGifChildSlots; ++j) {
    // Slots fill from the front, so the first empty one proves that no further extension exists
    // and the scan below is not needed.
    if (slots[j] == kGifNoCode) return kGifNoCode;
    if (g->suffix[slots[j]] == c) return slots[j];
  }
  for (uint32_t k = 258; k < g->nextCode; ++k) {
    if (g->prefix[k] == current && g->suffix[k] == c) return k;
  }
  return kGifNoCode;
}

void addString(GifWriter* g, uint32_t current, uint8_t c) {
  const uint32_t code = g->nextCode;
  g->prefix[code] = current;
  g->suffix[code] = c;
  uint32_t* slots = g->childSlots.get() + current * kGifChildSlots;
  // When all 12 slots are taken the code is left out of them, but its prefix and suffix still let
  // findString's scan reach it.
  for (int j = 0; j < kGifChildSlots; ++j) {
    if (slots[j] == kGifNoCode) {
      slots[j] = code;
      break;
    }
  }
}

}  // namespace

// 258 gives 9, 512 gives 10 and 4095 gives 12. Bits above 11 are not looked at, so n must stay
// below 4096, as it does in GIFEncodeLZW.
int GetCodeLength(int n) {
  for (int bit = 11; bit >= 3; --bit) {
    if (n & (1 << bit)) return bit + 1;
  }
  return 3;
}

void GIFWriteStart(GifWriter* g, int width, int height) {
  putBytes(g, "GIF89a", 6);
  putWord(g, width);
  putWord(g, height);
  putByte(g, 0xF7);
  putByte(g, 0);
  putByte(g, 0);
  const int n = std::clamp(mCGS.nPalEntries, 0, kColorTableSize);
  for (int i = 0; i < kColorTableSize; ++i) {
    // Entries past the loaded colours repeat entry 0, because the table must have the full size
    // announced by 0xF7.
    const uint8_t* rgb = Vcolor[i < n ? i : 0];
    putBytes(g, rgb, 3);
  }
}

void GIFWriteNetscApplExtBlk(GifWriter* g, int loopCount) {
  putByte(g, 0x21);
  putByte(g, 0xFF);
  putByte(g, 0x0B);
  putBytes(g, "NETSCAPE2.0", 11);
  putByte(g, 0x03);
  putByte(g, 0x01);
  putWord(g, loopCount);
  putByte(g, 0x00);
}

void GIFWriteGrphCtrlBlk(GifWriter* g, int delay, int transparentIndex) {
  putByte(g, 0x21);
  putByte(g, 0xF9);
  putByte(g, 0x04);
  putByte(g, 0x04);
  putWord(g, delay);
  putByte(g, transparentIndex);
  putByte(g, 0x00);
}

void GIFWriteImage(GifWriter* g, const BitmapInfoHeader* header, const uint8_t* pixels, const uint16_t* indexTable,
                   uint16_t x0, uint16_t width, uint16_t y0, uint16_t height) {
  // Rows are padded to a multiple of 4 bytes: 10 pixels of 8 bits give 111 / 8 = 13, masked down
  // to 12.
  const int64_t stride = ((static_cast<int64_t>(header->bitCount) * header->width + 31) / 8) & ~int64_t{3};
  const int64_t rows = std::abs(static_cast<int64_t>(header->height));
  if (x0 + width > stride || y0 + height > rows) return;
  g->childSlots.reset(new (std::nothrow) uint32_t[4096 * kGifChildSlots]);
  // Returns before the first byte of the image is written, so the file is not left with half an
  // image block.
  if (!g->childSlots) return;
  g->minCodeSize = 8;
  g->clearCode = 256;
  g->endCode = 257;
  resetTable(g);

  putByte(g, 0x2C);
  // The image is placed at the screen's origin, whatever x0 and y0 were cut from.
  putWord(g, 0);
  putWord(g, 0);
  putWord(g, width);
  putWord(g, height);
  putByte(g, 0x07);
  putByte(g, static_cast<int>(g->minCodeSize));

  GIFEncodeLZW(g, g->clearCode);
  for (int64_t y = y0; y < y0 + height; ++y) {
    const uint8_t* row = pixels + y * stride;
    // The mask keeps pixels below 256, so none can be taken for the clear or end code.
    for (int64_t x = x0; x < x0 + width; ++x) GIFEncodeLZW(g, indexTable[row[x]] & 0xFFu);
  }
  GIFEncodeLZW(g, g->endCode);
  g->childSlots.reset();
}

void GIFWriteEnd(GifWriter* g) { putByte(g, 0x3B); }

// Pixels 7, 7, 7 show the path: the second 7 writes code 7 and adds 258 for the pair, the third
// turns the pending string into 258, and the end code flushes it. The file gets 256, 7, 258, 257.
void GIFEncodeLZW(GifWriter* g, uint32_t code) {
  if (code == g->clearCode) {
    enc.current = kGifNoCode;
    g->codeSize = g->minCodeSize + 1;
    // The packer is reset before the clear code is packed, dropping any bits of an earlier image.
    // The string table is not touched here; GIFWriteImage has already reset it.
    GIFWriteCode(g, kGifNoCode, 0);
    GIFWriteCode(g, g->clearCode, g->codeSize);
    return;
  }
  if (code == g->endCode) {
    uint32_t endWidth = g->codeSize;
    if (enc.current != kGifNoCode) {
      GIFWriteCode(g, enc.current, g->codeSize);
      // A decoder makes the entry nextCode on reading the pending code and
      // reads the end code one bit wider when that entry needs it.
      if (g->nextCode == (1u << g->codeSize) && g->codeSize < 12) ++endWidth;
    }
    GIFWriteCode(g, g->endCode, endWidth);
    flushData(g);
    enc.current = kGifNoCode;
    return;
  }
  const uint8_t c = static_cast<uint8_t>(code & 0xFF);
  if (enc.current == kGifNoCode) {
    enc.current = c;
    return;
  }
  const uint32_t found = findString(g, enc.current, c);
  if (found != kGifNoCode) {
    enc.current = found;
    return;
  }
  GIFWriteCode(g, enc.current, g->codeSize);
  if (g->nextCode < 4096) {
    addString(g, enc.current, c);
    // Uses the code just added, before the increment: adding 511 keeps 9 bits, adding 512 moves to
    // 10.
    g->codeSize = static_cast<uint32_t>(GetCodeLength(static_cast<int>(g->nextCode)));
    ++g->nextCode;
  } else {
    resetTable(g);
    // The clear code still goes out at the old width, which the decoder is using; only then does
    // the width drop to 9.
    GIFWriteCode(g, g->clearCode, g->codeSize);
    g->codeSize = g->minCodeSize + 1;
  }
  // c is not in the code just written, so it begins the next string.
  enc.current = c;
}

void GIFWriteCode(GifWriter* g, uint32_t code, uint32_t width) {
  if (code == kGifNoCode && width == 0) {
    std::memset(enc.block + 1, 0, 255);
    enc.bitPos = 0;
    enc.byteIndex = 1;
    return;
  }
  // At most 7 + 12 = 19 bits, so a code touches up to three bytes. code must fit in width, since
  // no mask is applied.
  const uint32_t shifted = code << enc.bitPos;
  enc.block[enc.byteIndex] |= static_cast<uint8_t>(shifted & 0xFF);
  const uint32_t total = static_cast<uint32_t>(enc.bitPos) + width;
  if (total >= 8) {
    advance(g);
    enc.block[enc.byteIndex] = static_cast<uint8_t>((shifted >> 8) & 0xFF);
  }
  // From bitPos 7 a 12-bit code has total 19: it advances twice and leaves bitPos at 3.
  if (total >= 16) {
    advance(g);
    enc.block[enc.byteIndex] = static_cast<uint8_t>((shifted >> 16) & 0xFF);
  }
  enc.bitPos = static_cast<int>(total % 8);
}

}  // namespace bromlet
