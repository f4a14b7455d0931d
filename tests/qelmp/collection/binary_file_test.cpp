// Gathered writes: pieces from many places laid out one after the other in
// the file, mixed with the handle's own buffered writes before and after;
// reads in every order, and what they see after writes; handles reopened on
// other files; runs written out and synced as they go; blocks reserved
// ahead of the writes and given back beyond the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <sys/uio.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/collection/binary_file.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

struct GatheredCase {
  const char* what;
  std::vector<size_t> sizes;  // of the pieces, in order
};

class GatheredWriteTest : public ::testing::TestWithParam<GatheredCase> {};

// A buffered write, the pieces, and a buffered write again: the file holds
// the three one after the other, and a read through the handle sees them.
TEST_P(GatheredWriteTest, PiecesLandBehindWhatWasWrittenAndBeforeWhatFollows) {
  const TempDir dir;
  const std::string path = dir.file("gathered.bin");
  std::string pieceBytes;
  for (size_t i = 0; i < GetParam().sizes.size(); ++i)
    pieceBytes += std::string(GetParam().sizes[i], static_cast<char>('a' + i % 26));
  std::vector<iovec> pieces;
  size_t at = 0;
  for (const size_t size : GetParam().sizes) {
    pieces.push_back({pieceBytes.data() + at, size});
    at += size;
  }
  const std::string before = "head", after = "tail";
  BinaryFile file;
  ASSERT_TRUE(file.open(path, "wb+"));
  ASSERT_TRUE(file.writeAt(0, before.data(), before.size()));
  ASSERT_TRUE(file.writeGathered(static_cast<int64_t>(before.size()), pieces));
  const auto end = static_cast<int64_t>(before.size() + pieceBytes.size());
  EXPECT_EQ(file.position(), end);
  ASSERT_TRUE(file.writeAt(end, after.data(), after.size()));
  std::string read(pieceBytes.size(), '\0');
  ASSERT_TRUE(file.readAt(static_cast<int64_t>(before.size()), read.data(), read.size()));
  EXPECT_EQ(read, pieceBytes);
  ASSERT_TRUE(file.close());
  EXPECT_EQ(readFile(path), before + pieceBytes + after);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, GatheredWriteTest,
    ::testing::Values(GatheredCase{"none", {}}, GatheredCase{"one", {5000}},
                      GatheredCase{"empty ones among them", {0, 17, 0, 0, 240, 0}},
                      GatheredCase{"more than one write takes", std::vector<size_t>(IOV_MAX + 77, 3)},
                      GatheredCase{"larger than the handle's buffer", {BinaryFile::kDefaultBuffer * 3, 1}}),
    [](const ::testing::TestParamInfo<GatheredCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// n bytes, each a well-mixed hash of its place: in files of these sizes no
// stretch of eight repeats, so bytes read from the wrong place show, however
// far off.
std::string patterned(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<uint32_t>(i);
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    bytes[i] = static_cast<char>(x);
  }
  return bytes;
}

using Read = std::pair<int64_t, size_t>;  // position, bytes
struct ReadOrderCase {
  const char* what;
  std::function<std::vector<Read>(int64_t fileBytes)> reads;  // in order
};

// Header records of 88 bytes after a 6-byte start, as a collection's.
std::vector<Read> records(int64_t fileBytes, bool backwards) {
  std::vector<Read> reads;
  for (int64_t at = 6; at + 88 <= fileBytes; at += 88) reads.emplace_back(at, 88);
  if (backwards) std::reverse(reads.begin(), reads.end());
  return reads;
}

class ReadOrderTest : public ::testing::TestWithParam<ReadOrderCase> {};

// Whatever the order and size of the reads, each gives the file's bytes at
// its place, copied or looked at in place; a read past the end fails, and
// the reads after it still succeed.
TEST_P(ReadOrderTest, EachReadGivesTheBytesAtItsPlace) {
  const TempDir dir;
  const std::string path = dir.file("read.bin");
  const std::string bytes = patterned(3 * BinaryFile::kDefaultBuffer + 1000);
  writeFile(path, bytes);
  const auto fileBytes = static_cast<int64_t>(bytes.size());
  BinaryFile file;
  ASSERT_TRUE(file.open(path, "rb"));
  for (const auto& [pos, n] : GetParam().reads(fileBytes)) {
    SCOPED_TRACE("read of " + std::to_string(n) + " bytes at " + std::to_string(pos));
    std::string read(n, '\0');
    if (pos + static_cast<int64_t>(n) > fileBytes) {
      EXPECT_FALSE(file.readAt(pos, read.data(), n));
      EXPECT_EQ(file.readInPlace(pos, n), nullptr);
      continue;
    }
    const std::string expected = bytes.substr(static_cast<size_t>(pos), n);
    ASSERT_TRUE(file.readAt(pos, read.data(), n));
    EXPECT_TRUE(read == expected);
    EXPECT_EQ(file.position(), pos + static_cast<int64_t>(n));
    if (const unsigned char* held = file.readInPlace(pos, n)) {
      EXPECT_TRUE(std::string(reinterpret_cast<const char*>(held), n) == expected);
    } else {
      EXPECT_GT(n, BinaryFile::kDefaultBuffer / 2) << "a small read is held in place";
    }
  }
}

constexpr auto kBuffer = static_cast<int64_t>(BinaryFile::kDefaultBuffer);
INSTANTIATE_TEST_SUITE_P(
    Orders, ReadOrderTest,
    ::testing::Values(
        ReadOrderCase{"records front to back", [](int64_t bytes) { return records(bytes, false); }},
        ReadOrderCase{"records back to front", [](int64_t bytes) { return records(bytes, true); }},
        ReadOrderCase{"across the edges of what is read ahead",
                      [](int64_t) {
                        return std::vector<Read>{{kBuffer - 44, 88}, {kBuffer - 1, 2}, {2 * kBuffer - 88, 88},
                                                 {2 * kBuffer - 87, 88}, {kBuffer, 1}, {kBuffer - 1, 1}};
                      }},
        ReadOrderCase{"larger than what is read ahead",
                      [](int64_t) {
                        return std::vector<Read>{{100, 88}, {188, kBuffer}, {60, 88}, {5, 2 * kBuffer}, {7, 88}};
                      }},
        ReadOrderCase{"held and not held in turn",
                      [](int64_t) {
                        return std::vector<Read>{{0, 88}, {100000, kBuffer}, {100, 88}, {188, kBuffer}, {276, 88}};
                      }},
        ReadOrderCase{"past the end, then within", [](int64_t bytes) {
                        return std::vector<Read>{{bytes - 100, 88}, {bytes - 10, 20}, {bytes - 88, 88},
                                                 {bytes + 5, 1}, {0, 88}, {bytes - 1, 1}};
                      }}),
    [](const ::testing::TestParamInfo<ReadOrderCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// The bytes this process has had from read calls so far (/proc/self/io);
// -1 where the system does not tell.
int64_t bytesReadByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// Records read one by one, front to back or back to front, most of them
// across neither edge of what is read ahead: the file is read about once,
// each stretch going on from where the last one ended, not read again from
// a boundary that the last one had passed.
TEST(BinaryFileReadAheadTest, RecordsInEitherOrderReadTheFileOnce) {
  const TempDir dir;
  const std::string path = dir.file("records.bin");
  const std::string bytes = patterned(40 * BinaryFile::kDefaultBuffer + 1000);
  writeFile(path, bytes);
  const auto fileBytes = static_cast<int64_t>(bytes.size());
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "back to front" : "front to back");
    BinaryFile file;
    ASSERT_TRUE(file.open(path, "rb"));
    const int64_t before = bytesReadByProcess();
    if (before < 0) GTEST_SKIP() << "the system does not tell the bytes read";
    for (const auto& [pos, n] : records(fileBytes, backwards)) {
      const unsigned char* held = file.readInPlace(pos, n);
      ASSERT_NE(held, nullptr);
      ASSERT_EQ(held[0], static_cast<unsigned char>(bytes[static_cast<size_t>(pos)]));
    }
    EXPECT_LE(bytesReadByProcess() - before, fileBytes + 2 * static_cast<int64_t>(BinaryFile::kDefaultBuffer));
  }
}

// A handle reads what the file holds now: its own writes, flushed or not,
// and another handle's once told that the file changed; and a write after
// reads lands where it is asked to, not where the reads left the stream.
TEST(BinaryFileReadAheadTest, ReadsSeeEveryWriteAndWritesLandWhereAsked) {
  const TempDir dir;
  const std::string path = dir.file("shared.bin");
  std::string expected = patterned(2 * BinaryFile::kDefaultBuffer);
  writeFile(path, expected);
  const auto readBack = [](BinaryFile& file, int64_t pos, size_t n) {
    std::string read(n, '\0');
    return file.readAt(pos, read.data(), n) ? read : std::string("(failed)");
  };
  BinaryFile reader, writer;
  ASSERT_TRUE(reader.open(path, "rb"));
  ASSERT_TRUE(writer.open(path, "rb+"));
  EXPECT_EQ(readBack(reader, 1000, 88), expected.substr(1000, 88));
  EXPECT_EQ(readBack(writer, 3000, 88), expected.substr(3000, 88));

  ASSERT_TRUE(writer.writeAt(3088, "next", 4));
  expected.replace(3088, 4, "next");
  EXPECT_EQ(readBack(writer, 3050, 88), expected.substr(3050, 88)) << "unflushed";
  const std::string own = "written through the handle";
  ASSERT_TRUE(writer.writeAt(1010, own.data(), own.size()));
  expected.replace(1010, own.size(), own);
  ASSERT_TRUE(writer.flush());
  EXPECT_EQ(readBack(writer, 1000, 88), expected.substr(1000, 88)) << "flushed";

  reader.discardBuffer();
  EXPECT_EQ(readBack(reader, 1000, 88), expected.substr(1000, 88));
  const unsigned char* held = reader.readInPlace(1005, 40);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(held), 40), expected.substr(1005, 40));
  ASSERT_TRUE(writer.close());
  EXPECT_TRUE(readFile(path) == expected);
}

// One handle opened on file after file keeps its buffer: what a file shows
// is its own bytes, never what the buffer held of the one before, and what
// an abandoned file left buffered reaches no file.
TEST(BinaryFileReopenTest, EachOpenSeesItsOwnFileAndAbandonedBytesGoNowhere) {
  const TempDir dir;
  const std::string first = dir.file("first.bin"), second = dir.file("second.bin");
  writeFile(second, "second's own bytes");
  BinaryFile file;
  ASSERT_TRUE(file.open(first, "wb+"));
  ASSERT_TRUE(file.writeAt(0, "first file", 10));
  ASSERT_TRUE(file.close());

  ASSERT_TRUE(file.open(second, "rb+"));
  std::string read(18, '\0');
  ASSERT_TRUE(file.readAt(0, read.data(), read.size()));
  EXPECT_EQ(read, "second's own bytes");
  ASSERT_TRUE(file.writeAt(0, "undone", 6));
  file.abandon();

  ASSERT_TRUE(file.open(first, "rb"));
  std::string again(10, '\0');
  ASSERT_TRUE(file.readAt(0, again.data(), again.size()));
  EXPECT_EQ(again, "first file");
  ASSERT_TRUE(file.close());
  EXPECT_EQ(readFile(second), "second's own bytes");
}

// A file written front to back in runs, each sent on to the disk, is synced
// in the background every few megabytes while the runs go on: the file's
// own sync and its close still succeed, and the file holds every run.
TEST(BinaryFileWritebackTest, RunsSyncedInTheBackgroundLandWhole) {
  const TempDir dir;
  const std::string path = dir.file("runs.bin");
  constexpr size_t kRun = size_t{1} << 20;
  constexpr int kRuns = 13;
  std::string expected;
  BinaryFile file;
  ASSERT_TRUE(file.open(path, "wb+"));
  for (int r = 0; r < kRuns; ++r) {
    std::string run(kRun, static_cast<char>('A' + r));
    run.replace(0, 4, std::to_string(1000 + r));
    ASSERT_TRUE(file.writeAt(static_cast<int64_t>(expected.size()), run.data(), run.size()));
    ASSERT_TRUE(file.startWriteback());
    expected += run;
  }
  ASSERT_TRUE(file.sync());
  ASSERT_TRUE(file.close());
  EXPECT_TRUE(readFile(path) == expected);
}

// The disk's blocks taken for more than is then written: the file holds
// what was written, and however the handle ends, what it took beyond the
// file's end goes back.
struct ReserveCase {
  const char* name;
  std::function<void(BinaryFile&)> end;
};

class ReserveTest : public ::testing::TestWithParam<ReserveCase> {};

TEST_P(ReserveTest, WrittenBytesStayAndTheRestGoesBack) {
  const TempDir dir;
  const std::string path = dir.file("reserved.bin");
  constexpr int64_t kReserved = int64_t{8} << 20;
  std::string written(300000, '\0');
  for (size_t i = 0; i < written.size(); ++i) written[i] = static_cast<char>('a' + i % 23);
  BinaryFile file;
  ASSERT_TRUE(file.open(path, "wb+"));
  ASSERT_TRUE(file.writeAt(0, "head", 4));
  file.reserve(4, kReserved);
  ASSERT_TRUE(file.writeAt(4, written.data(), written.size()));
  GetParam().end(file);
  file.close();
  EXPECT_TRUE(readFile(path) == "head" + written);
  // The file's blocks, a few of the file system's own at most beside them.
  EXPECT_LT(allocatedBytes(path), static_cast<int64_t>(written.size()) + (int64_t{1} << 20));
}

INSTANTIATE_TEST_SUITE_P(
    BinaryFile, ReserveTest,
    ::testing::Values(ReserveCase{"Sync", [](BinaryFile& f) { ASSERT_TRUE(f.sync()); }},
                      ReserveCase{"SyncTogether", [](BinaryFile& f) { ASSERT_TRUE(BinaryFile::syncTogether({&f})); }},
                      ReserveCase{"Close", [](BinaryFile& f) { ASSERT_TRUE(f.close()); }},
                      ReserveCase{"FlushAndAbandon",
                                  [](BinaryFile& f) {
                                    ASSERT_TRUE(f.flush());
                                    f.abandon();
                                  }}),
    [](const ::testing::TestParamInfo<ReserveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qel::test
