// The check of classic netCDF headers before the netCDF library reads them.
#include "qelmp/collection/netcdf_header_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/process.h"
#include "tests/qelmp/collection/netcdf/netcdf_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// Builds classic netCDF headers word by word, or has ncgen write whole files, and checks what
// classicNetCdfHeaderFits says of them. The answer must be false for a header that is malformed or
// promises more than the file holds, and true for one that fits, for a missing file and for
// formats the check does not judge. be32 makes the words from which kAbsent and textAttribute
// build the lists of a header. The tests on the NetCdfTest fixture also open refused files through
// the collection and look for the message in prompts.
std::string be32(uint32_t v) {
  // Most significant byte first, as the classic format stores its numbers: 0x0A becomes 00 00 00
  // 0A. The braces build the string from four characters, so zero bytes are kept.
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// A list that is left out is written as a zero tag followed by a zero count, eight bytes in all.
const std::string kAbsent = be32(0) + be32(0);
// A global attribute "t" of n characters, of which `present` are in the file.
std::string textAttribute(uint32_t n, uint32_t present) {
  // In order: the attribute tag, one attribute, a name of one character, the name padded to 4
  // bytes, the type for text, the claimed length and the data. The explicit length 4 keeps the
  // zero bytes of the name. Data is padded too, so 5 characters present take (5 + 3) / 4 * 4 = 8
  // bytes, whatever n claims.
  return be32(0x0C) + be32(1) + be32(1) + std::string("t\0\0\0", 4) + be32(2) + be32(n) +
         std::string((present + 3) / 4 * 4, 'x');
}

// After the four magic bytes each hand-made classic header has the record count, then the
// dimension, global attribute and variable lists in that order. A case that is to fail breaks one
// claim and may stop there.
TEST(ClassicNetCdfHeader, ClaimsMustFitInTheFile) {
  struct Case {
    const char* what;
    std::string bytes;
    bool fits;
  } cases[] = {
      {"all lists absent", "CDF\x01" + be32(0) + kAbsent + kAbsent + kAbsent, true},
      {"an attribute of 5 characters", "CDF\x01" + be32(0) + kAbsent + textAttribute(5, 5) + kAbsent, true},
      {"an attribute claiming 2^31 characters", "CDF\x01" + be32(0) + kAbsent + textAttribute(0x80000000u, 5) + kAbsent,
       false},
      {"a dimension list of 2^32-1 entries", "CDF\x02" + be32(0) + be32(0x0A) + be32(0xffffffffu) + kAbsent, false},
      {"a name longer than the file", "CDF\x01" + be32(0) + be32(0x0A) + be32(1) + be32(1000) + "abcd", false},
      // The library copies names into buffers of NC_MAX_NAME + 1 bytes.
      {"a dimension named with 256 characters", "CDF\x01" + be32(0) + be32(0x0A) + be32(1) + be32(256) +
                                                    std::string(256, 'd') + be32(3) + kAbsent + kAbsent,
       true},
      {"a dimension named with 257 characters", "CDF\x01" + be32(0) + be32(0x0A) + be32(1) + be32(257) +
                                                    std::string(260, 'd') + be32(3) + kAbsent + kAbsent,
       false},
      {"an absent list with a count", "CDF\x01" + be32(0) + be32(0) + be32(7) + kAbsent + kAbsent, false},
      // Headers longer than the first piece of the file that is read.
      {"an attribute of 100000 characters", "CDF\x01" + be32(0) + kAbsent + textAttribute(100000, 100000) + kAbsent,
       true},
      {"an attribute of 100000 characters, then a variable list with a count but no tag",
       "CDF\x01" + be32(0) + kAbsent + textAttribute(100000, 100000) + be32(0) + be32(7), false},
      {"not a classic file", std::string("\x89HDF\r\n\x1a\n", 8) + std::string(100, '\xff'), true},
      {"an unknown classic version", "CDF\x09" + std::string(20, '\xff'), true},
  };
  TempDir dir;
  for (const Case& c : cases) {
    // The same name is written again for each case, so c.what is what tells the failures apart.
    writeFile(dir.file("h.nc"), c.bytes);
    EXPECT_EQ(classicNetCdfHeaderFits(dir.file("h.nc")), c.fits) << c.what;
  }
  EXPECT_TRUE(classicNetCdfHeaderFits(dir.file("missing.nc"))) << "the library reports a missing file";
}

class NetCdfHeaderCheckTest : public NetCdfTest {};

TEST_F(NetCdfHeaderCheckTest, RealFilesOfEveryClassicFormatPass) {
  for (const char* kind : {"classic", "64-bit offset", "64-bit data"}) {
    const std::string path = dir.file(std::string(kind) + ".nc");
    const std::string cdl = ctdCdl(true);
    writeFile(path + ".cdl", cdl);
    // The number ncgen takes after -k for each format; it is also the version byte that follows
    // CDF in the file.
    const std::string flag = std::string(kind) == "classic" ? "1" : std::string(kind) == "64-bit offset" ? "2" : "5";
    ASSERT_EQ(platform::runProcess({"ncgen", "-k", flag, "-o", path, path + ".cdl"}, "", true).exitCode, 0);
    EXPECT_TRUE(classicNetCdfHeaderFits(path)) << kind;
  }
}

// Copies of a public netCDF file cut short at different places: its header
// promises data the file does not hold.
TEST_F(NetCdfHeaderCheckTest, ACopyCutShortIsRefusedWithAMessageBeforeItIsRead) {
  QEL_SHARED_DATA_OR_SKIP(path, "woce-netcdf/i08s_33RR20070204_00101_ctd.nc");
  const std::string whole = readFile(path);
  // The uncut file has to pass first, otherwise the refusals below would prove nothing about the
  // cuts.
  ASSERT_TRUE(classicNetCdfHeaderFits(path));
  // From a single missing byte at the end to a file of 1400 bytes, so that small and large losses
  // are both noticed.
  const size_t cuts[] = {whole.size() - 1, whole.size() - 100, whole.size() / 2, 1400};
  for (size_t size : cuts) {
    SCOPED_TRACE(size);
    const std::string copy = dir.file("cut_ctd.nc");
    writeFile(copy, whole.substr(0, size));
    EXPECT_FALSE(classicNetCdfHeaderFits(copy));
    // The prompts pile up over the loop, so the count before each open shows that it adds exactly
    // one message.
    const size_t before = prompts.prompts().size();
    EXPECT_NE(open(copy), 0);
    ASSERT_EQ(prompts.prompts().size(), before + 1);
    EXPECT_EQ(prompts.prompts().back().text,
              "Could not open file:\n  " + copy + "\n\nIts header claims more than the file holds.");
  }
}

// Record variables: each record holds every record variable's slab in turn,
// padded to 4 bytes when there are several; the last record must be whole.
TEST_F(NetCdfHeaderCheckTest, RecordsMustAllBeInTheFile) {
  // One record takes 20 bytes: the short 2 padded to 4, the three floats 12, the byte 1 padded to
  // 4. The five records make 100 bytes, and the file ends with three bytes of padding after the
  // last b.
  const std::string cdl =
      "netcdf r {\ndimensions:\n time = UNLIMITED ;\n depth = 3 ;\nvariables:\n"
      " short flag(time) ;\n float t(time, depth) ;\n byte b(time) ;\n"
      "data:\n flag = 1, 2, 3, 4, 5 ;\n t = 1,2,3, 4,5,6, 7,8,9, 10,11,12, 13,14,15 ;\n b = 1, 2, 3, 4, 5 ;\n}\n";
  for (const char* kind : {"1", "2", "5"}) {
    SCOPED_TRACE(kind);
    const std::string path = dir.file(std::string("r") + kind + ".nc");
    writeFile(path + ".cdl", cdl);
    ASSERT_EQ(platform::runProcess({"ncgen", "-k", kind, "-o", path, path + ".cdl"}, "", true).exitCode, 0);
    EXPECT_TRUE(classicNetCdfHeaderFits(path));
    const std::string whole = readFile(path);
    // The last record ends with its byte variable; padding after it may be absent.
    writeFile(path, whole.substr(0, whole.size() - 3));
    EXPECT_TRUE(classicNetCdfHeaderFits(path)) << "only the padding of the last record is missing";
    // One byte more than the padding: this cut takes the last value of b itself.
    writeFile(path, whole.substr(0, whole.size() - 4));
    EXPECT_FALSE(classicNetCdfHeaderFits(path)) << "the last record's byte is missing";
  }
}

TEST_F(NetCdfHeaderCheckTest, AFileClaimingTooMuchIsRefusedWithAMessage) {
  // The attribute claims 2147483632 characters, just below 2^31, while 8 bytes of data follow.
  writeFile(dir.file("claims.nc"), "CDF\x01" + be32(0) + kAbsent + textAttribute(0x7ffffff0u, 5) + kAbsent);
  EXPECT_NE(open(dir.file("claims.nc")), 0);
  ASSERT_FALSE(prompts.prompts().empty());
  EXPECT_NE(prompts.prompts().back().text.find("Its header claims more than the file holds."), std::string::npos);
}

}  // namespace
}  // namespace qel::test
