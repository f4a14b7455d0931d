// The GIF writer: blocks, the LZW encoder and bit packer, decoding of what it
// writes by Qt's GIF reader, and the capture of the back buffer.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QRgb>
#include <QSize>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "bromlet/gif.h"
#include "bromlet/lifecycle.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::DrawingTest;
using qel::test::TempDir;
using Bytes = std::vector<uint8_t>;

namespace {

// What the writer calls put into a file.
Bytes written(const std::function<void(GifWriter&)>& write) {
  GifWriter g;
  g.hFile = std::tmpfile();
  write(g);
  // The position after the last write is the number of bytes written, as the blocks are put down
  // one after the other.
  Bytes out(static_cast<size_t>(std::ftell(g.hFile)));
  // Going back to the start is needed to read the bytes, and C also demands a repositioning
  // between writing and reading one stream.
  std::rewind(g.hFile);
  EXPECT_EQ(std::fread(out.data(), 1, out.size(), g.hFile), out.size());
  std::fclose(g.hFile);
  return out;
}

// A whole single-image file of the index rows.
Bytes gifOf(const std::vector<uint8_t>& indices, int width, int height) {
  BitmapInfoHeader info;
  info.width = width;
  // A negative height marks rows stored from the top down, the order in which the indices are
  // given.
  info.height = -height;
  // Rows are padded to a multiple of 4 bytes. A width of 5 gives (40 + 31) / 8 = 8, already a
  // multiple; a width of 4 gives 7, cut down to 4.
  const int stride = ((8 * width + 31) / 8) & ~3;
  std::vector<uint8_t> rows(static_cast<size_t>(stride) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) rows[static_cast<size_t>(y) * stride + x] = indices[static_cast<size_t>(y) * width + x];
  }
  uint16_t table[256];
  // An identity table leaves the indices as they are, so tests can compare colours by the index
  // they put in.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint16_t>(i);
  return written([&](GifWriter& g) {
    GIFWriteStart(&g, width, height);
    GIFWriteImage(&g, &info, rows.data(), table, 0, static_cast<uint16_t>(width), 0, static_cast<uint16_t>(height));
    GIFWriteEnd(&g);
  });
}

// The common 32-bit format lets pixels be compared as plain RGB values. Data that cannot be
// decoded gives a null image, which the size checks of the callers catch.
QImage decoded(const Bytes& bytes) {
  return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "GIF").convertToFormat(QImage::Format_RGB32);
}

QRgb tableColor(int index) { return qRgb(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]); }

}  // namespace

using GifWriterTest = DrawingTest;

// A length is the number of bits that hold the value, so it grows at each power of two: 511 fits 9
// bits, 512 needs 10. The 0 still gives 3.
TEST(GifCodes, CodeLengths) {
  const int cases[][2] = {{258, 9}, {511, 9}, {512, 10}, {1023, 10}, {1024, 11}, {2048, 12}, {4095, 12}, {5, 3}, {8, 4}, {0, 3}};
  for (const auto& c : cases) EXPECT_EQ(GetCodeLength(c[0]), c[1]) << c[0];
}

TEST_F(GifWriterTest, HeaderAndColourTableRepeatEntryZero) {
  const Bytes b = written([](GifWriter& g) { GIFWriteStart(&g, 0x1234, 300); });
  // Signature, screen size and three single bytes make 13 bytes, followed by 256 colours of 3
  // bytes each.
  ASSERT_EQ(b.size(), 13u + 768u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "GIF89a");
  EXPECT_EQ(b[6], 0x34);
  EXPECT_EQ(b[7], 0x12);
  // Sizes are stored low byte first: 300 is 0x012C, so 0x2C comes before 1.
  EXPECT_EQ(b[8], 300 & 0xFF);
  EXPECT_EQ(b[9], 1);
  EXPECT_EQ(b[10], 0xF7);
  EXPECT_EQ(b[11], 0);
  EXPECT_EQ(b[12], 0);
  EXPECT_EQ(b[13 + 3 * 12], 255) << "entry 12 red";
  // The library's own colours end at entry 176; the file still needs 256, and the rest repeat
  // entry 0.
  for (int i = 177; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(b[13 + 3 * i + c], Vcolor[0][c]) << i;
  }
}

TEST_F(GifWriterTest, ExtensionBlocks) {
  const Bytes loop = written([](GifWriter& g) { GIFWriteNetscApplExtBlk(&g, 0); });
  const Bytes expectedLoop = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                              'E',  '2',  '.',  '0', 3,   1,   0,   0,   0};
  EXPECT_EQ(loop, expectedLoop);
  const Bytes control = written([](GifWriter& g) { GIFWriteGrphCtrlBlk(&g, 0x1234, 300); });
  // The delay takes two bytes, low byte first, but the colour index only one, so 300 is cut to
  // 0x2C.
  const Bytes expectedControl = {0x21, 0xF9, 0x04, 0x04, 0x34, 0x12, 300 & 0xFF, 0x00};
  EXPECT_EQ(control, expectedControl);
  EXPECT_EQ(written([](GifWriter& g) { GIFWriteEnd(&g); }), Bytes{0x3B});
}

TEST_F(GifWriterTest, OnePixelIsClearPixelAndEndAtNineBits) {
  const std::vector<uint8_t> pixel = {5};
  const Bytes b = gifOf(pixel, 1, 1);
  // The 781 bytes of header and colour table are skipped to reach the image block.
  const Bytes image(b.begin() + 13 + 768, b.end());
  // 256 | 5 << 9 | 257 << 18 = 0x04040B00, least significant byte first.
  const Bytes expected = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x07, 0x08, 0x04, 0x00, 0x0B, 0x04, 0x04, 0x00, 0x3B};
  EXPECT_EQ(image, expected);
  EXPECT_EQ(decoded(b).pixel(0, 0), tableColor(5));
}

TEST_F(GifWriterTest, AnEmptyImageHoldsClearAndEndOnly) {
  const Bytes b = gifOf({}, 0, 0);
  const Bytes image(b.begin() + 13 + 768, b.end());
  // The two codes are 256 | 257 << 9 = 0x020300, 18 bits in 3 bytes, again least significant byte
  // first.
  const Bytes expected = {0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0x07, 0x08, 0x03, 0x00, 0x03, 0x02, 0x00, 0x3B};
  EXPECT_EQ(image, expected);
}

TEST_F(GifWriterTest, ARectangleBeyondThePixelRowsWritesNothing) {
  BitmapInfoHeader info;
  info.width = 4;
  info.height = -2;
  std::vector<uint8_t> rows(8, 1);
  uint16_t table[256] = {};
  // The rectangle is given as start and size in each direction. Columns 1 to 4 do not fit a width
  // of 4, and not even the image header may be written.
  const Bytes b = written([&](GifWriter& g) { GIFWriteImage(&g, &info, rows.data(), table, 1, 4, 0, 2); });
  EXPECT_TRUE(b.empty());
}

TEST_F(GifWriterTest, DataEndingWithAFullSubBlockHasNoEmptyBlock) {
  const Bytes b = written([](GifWriter& g) {
    GIFEncodeLZW(&g, g.clearCode);  // 9 bits
    // Writing codes directly bypasses the encoder's table, so its code length is still 9 bits when
    // the end code follows. The 6-bit code below tops up the sum: 9 + 224 * 9 + 6 + 9 = 2040.
    for (int i = 0; i < 224; ++i) GIFWriteCode(&g, 1, 9);
    GIFWriteCode(&g, 1, 6);
    GIFEncodeLZW(&g, g.endCode);  // 9 bits: 2040 in all, 255 bytes
  });
  // One length byte, 255 data bytes and one closing zero. A second, empty sub-block would add
  // another zero byte.
  ASSERT_EQ(b.size(), 257u);
  EXPECT_EQ(b[0], 255);
  EXPECT_EQ(b[256], 0x00);
}

TEST_F(GifWriterTest, NoisyImagesFillTheCodeTableAndDecodeExactly) {
  // A fixed seed repeats the same images, so a failure can be reproduced.
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> entry(0, kBuiltinPaletteEntries - 1);
  // The first size has 64000 pixels, far more than the 4096 codes of a GIF table, so the encoder
  // must start its table afresh on the way. Widths of 97 and 1 leave 3 padding bytes per row that
  // must not reach the file.
  for (const auto& size : {std::pair{320, 200}, std::pair{97, 53}, std::pair{1, 700}}) {
    const int w = size.first, h = size.second;
    std::vector<uint8_t> indices(static_cast<size_t>(w) * h);
    for (auto& v : indices) v = static_cast<uint8_t>(entry(gen));
    const QImage image = decoded(gifOf(indices, w, h));
    ASSERT_EQ(image.size(), QSize(w, h));
    // Mismatches are counted so that a broken image gives one message, not one for each pixel.
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) wrong += image.pixel(x, y) != tableColor(indices[static_cast<size_t>(y) * w + x]);
    }
    EXPECT_EQ(wrong, 0) << w << " x " << h;
  }
}

TEST_F(GifWriterTest, ImagesEndingWhereTheCodesWidenDecodeExactly) {
  // Random rows make about one table entry per pixel, so these lengths end
  // with the table at or near 512, 1024 and 2048 entries.
  std::mt19937 gen(11);
  std::uniform_int_distribution<int> entry(0, kBuiltinPaletteEntries - 1);
  for (int first : {240, 1000, 2020}) {
    // Every length in a stretch of 40 is tried, so that images end on both sides of a change in
    // code length. Starting at 258, a table that gains one entry per pixel reaches 512 after 254
    // pixels, inside 240 to 279.
    for (int n = first; n < first + 40; ++n) {
      std::vector<uint8_t> indices(static_cast<size_t>(n));
      for (auto& v : indices) v = static_cast<uint8_t>(entry(gen));
      const QImage image = decoded(gifOf(indices, n, 1));
      ASSERT_EQ(image.width(), n);
      for (int x = 0; x < n; ++x) ASSERT_EQ(image.pixel(x, 0), tableColor(indices[static_cast<size_t>(x)])) << n;
    }
  }
}

TEST_F(GifWriterTest, RunsAndManyExtensionsOfOneCodeDecodeExactly) {
  // Long runs of one colour, and one prefix followed by every character, so
  // that codes get more than the 12 extensions kept with them.
  const int w = 512, h = 64;
  std::vector<uint8_t> indices(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Odd rows hold each entry twice, running from 0 to 176 and starting again; even rows
    // alternate between 9 and 3.
    for (int x = 0; x < w; ++x) indices[static_cast<size_t>(y) * w + x] = y % 2 ? static_cast<uint8_t>((x / 2) % 177) : (x % 2 ? 3 : 9);
  }
  const QImage image = decoded(gifOf(indices, w, h));
  ASSERT_EQ(image.size(), QSize(w, h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) ASSERT_EQ(image.pixel(x, y), tableColor(indices[static_cast<size_t>(y) * w + x])) << x << "," << y;
  }
}

TEST_F(GifWriterTest, AnimationOfTwoImages) {
  const std::vector<uint8_t> a = {1, 2, 3, 4}, b2 = {12, 12, 12, 12};
  BitmapInfoHeader info;
  info.width = 2;
  info.height = -2;
  std::vector<uint8_t> rows(8);
  uint16_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint16_t>(i);
  const Bytes bytes = written([&](GifWriter& g) {
    GIFWriteStart(&g, 2, 2);
    GIFWriteNetscApplExtBlk(&g, 0);
    for (const auto* frame : {&a, &b2}) {
      // Two pixels per row are padded with two zeros to the 4-byte stride.
      rows = {(*frame)[0], (*frame)[1], 0, 0, (*frame)[2], (*frame)[3], 0, 0};
      GIFWriteGrphCtrlBlk(&g, 50, 0);
      GIFWriteImage(&g, &info, rows.data(), table, 0, 2, 0, 2);
    }
    GIFWriteEnd(&g);
  });
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "GIF");
  EXPECT_EQ(reader.imageCount(), 2);
  EXPECT_EQ(reader.loopCount(), -1) << "loop count 0 loops for ever";
  // Each read moves on to the next image, so the two calls must stay in this order.
  const QImage first = reader.read().convertToFormat(QImage::Format_RGB32);
  const QImage second = reader.read().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(first.pixel(1, 1), tableColor(4));
  EXPECT_EQ(second.pixel(0, 0), tableColor(12));
}

TEST_F(GifWriterTest, BackBufferCaptureClampsItsRectangleAndReplacesTheFile) {
  SetColor(12);
  surface->fillRect(10, 20, 30, 40, Brush{rgbColor(255, 0, 0), false});
  surface->fillRect(0, 0, 5, 5, Brush{rgbColor(Vcolor[50][0], Vcolor[50][1], Vcolor[50][2]), false});
  TempDir dir;
  const std::string path = dir.file("shot.gif");
  // The old file is much longer than the new image, so leftover bytes would show in the size.
  qel::test::writeFile(path, std::string(10000, 'x'));
  int rect[4] = {-5, -3, 40, 44};
  ASSERT_EQ(BMPtoGIF(hdcMem, hBitmap, rect, path.c_str()), 1);
  // The clamped rectangle is written back to the caller's array. Its corners are inclusive: 0 to
  // 40 and 0 to 44 make an image of 41 x 45.
  EXPECT_EQ(rect[0], 0);
  EXPECT_EQ(rect[1], 0);
  EXPECT_EQ(rect[2], 40);
  EXPECT_EQ(rect[3], 44);
  EXPECT_LT(std::filesystem::file_size(path), 10000u) << "no bytes of the older file remain";
  const QImage shot(QString::fromStdString(path));
  ASSERT_EQ(shot.size(), QSize(41, 45));
  const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(rgb.pixel(15, 25), qRgb(255, 0, 0));
  EXPECT_EQ(rgb.pixel(2, 2), tableColor(50));
  EXPECT_EQ(rgb.pixel(35, 10), qRgb(255, 255, 255));
  // Clamped at the far edges, columns 577 to 579 and rows 402 to 403 remain, an image of 3 x 2.
  int corner[4] = {kWidth - 3, kHeight - 2, kWidth + 50, kHeight + 50};
  ASSERT_EQ(BMPtoGIF(hdcMem, nullptr, corner, path.c_str()), 1);
  EXPECT_EQ(corner[2], kWidth - 1);
  EXPECT_EQ(corner[3], kHeight - 1);
  EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(3, 2));
}

TEST_F(GifWriterTest, CaptureThatCannotBeWrittenIsReported) {
  qel::test::ScriptedPrompter prompter;
  TempDir dir;
  int rect[4] = {0, 0, 10, 10};
  // The folders in this path do not exist, so creating the file fails; the caller then gets 0 and
  // the user one message.
  const std::string path = dir.file("no/dir/shot.gif");
  EXPECT_EQ(BMPtoGIF(hdcMem, hBitmap, rect, path.c_str()), 0);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Error writing GIF file ...");
  EXPECT_EQ(prompter.prompts()[0].text, "Could not create GIF file!");
  EXPECT_FALSE(std::filesystem::exists(path));
}
