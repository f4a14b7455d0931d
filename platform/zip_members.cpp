// The members of a zip archive, from its central directory: the list the
// unpacking tool goes by, with each member's flags and Unix file mode.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/archive_check.h"
#include "platform/archive_formats.h"

namespace qel::platform::archive_formats {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr int64_t kEndSize = 22;
constexpr int64_t kEnd64LocatorSize = 20;
constexpr int64_t kEnd64Size = 56;
constexpr int64_t kEntrySize = 46;
constexpr int64_t kLongestComment = 0xFFFF;
// Traditional and strong encryption; method 99 is AES.
constexpr uint32_t kEncryptedFlags = 0x0001 | 0x0040;
constexpr uint32_t kAesMethod = 99;

struct CentralDirectory {
  uint64_t offset = 0;  // as recorded
  uint64_t size = 0;
  uint64_t entries = 0;
  int64_t endsAt = 0;  // where the record that describes it begins
};

// The end record, searched from the end back over the longest comment.
std::optional<int64_t> findEndRecord(const ArchiveBytes& bytes) {
  const int64_t size = bytes.size();
  if (size < kEndSize) return std::nullopt;
  const int64_t from = std::max<int64_t>(0, size - kEndSize - kLongestComment);
  std::vector<unsigned char> tail(static_cast<size_t>(size - from));
  if (!bytes.read(from, tail.data(), tail.size())) return std::nullopt;
  for (int64_t at = static_cast<int64_t>(tail.size()) - kEndSize; at >= 0; --at)
    if (le32(&tail[static_cast<size_t>(at)]) == kEndSignature) return from + at;
  return std::nullopt;
}

std::optional<CentralDirectory> readCentralDirectory(const ArchiveBytes& bytes, int64_t end) {
  unsigned char e[kEndSize];
  if (!bytes.read(end, e, sizeof e)) return std::nullopt;
  // An archive split over several disks cannot be unpacked from one file.
  if (le16(e + 4) != 0 || le16(e + 6) != 0) return std::nullopt;
  CentralDirectory d{le32(e + 16), le32(e + 12), le16(e + 10), end};
  if (d.entries != 0xFFFF && d.size != 0xFFFFFFFF && d.offset != 0xFFFFFFFF) return d;
  // Zip64: the end record's numbers are in the record the locator names.
  unsigned char locator[kEnd64LocatorSize];
  if (end < kEnd64LocatorSize || !bytes.read(end - kEnd64LocatorSize, locator, sizeof locator) ||
      le32(locator) != kEnd64LocatorSignature)
    return std::nullopt;
  const uint64_t at = le64(locator + 8);
  unsigned char r[kEnd64Size];
  if (at > static_cast<uint64_t>(end) || !bytes.read(static_cast<int64_t>(at), r, sizeof r) ||
      le32(r) != kEnd64Signature)
    return std::nullopt;
  return CentralDirectory{le64(r + 48), le64(r + 40), le64(r + 32), static_cast<int64_t>(at)};
}

// Where the directory's first entry is: as recorded, or, for an archive
// behind other bytes (a self-extracting one), right before the end records.
std::optional<int64_t> firstEntry(const ArchiveBytes& bytes, const CentralDirectory& d) {
  for (const uint64_t at : {d.offset, static_cast<uint64_t>(d.endsAt) - d.size}) {
    unsigned char signature[4];
    if (d.size <= static_cast<uint64_t>(d.endsAt) && at <= static_cast<uint64_t>(d.endsAt) &&
        bytes.read(static_cast<int64_t>(at), signature, sizeof signature) && le32(signature) == kEntrySignature)
      return static_cast<int64_t>(at);
  }
  return std::nullopt;
}

ArchiveRefusal refusalOfEntry(const unsigned char* entry, const std::string& name) {
  if (leadsOutside(name)) return ArchiveRefusal::OutsideFolder;
  const ArchiveRefusal byKind = refusalOfMode(le32(entry + 38) >> 16);
  if (byKind != ArchiveRefusal::None) return byKind;
  if ((le16(entry + 8) & kEncryptedFlags) != 0 || le16(entry + 10) == kAesMethod) return ArchiveRefusal::Encrypted;
  return ArchiveRefusal::None;
}

}  // namespace

ArchiveCheck checkZip(const ArchiveBytes& bytes) {
  const ArchiveCheck unreadable{ArchiveRefusal::Unreadable, {}};
  const std::optional<int64_t> end = findEndRecord(bytes);
  const std::optional<CentralDirectory> directory = end ? readCentralDirectory(bytes, *end) : std::nullopt;
  if (!directory) return unreadable;
  if (directory->entries == 0) return {};
  std::optional<int64_t> at = firstEntry(bytes, *directory);
  if (!at) return unreadable;
  std::string name;
  for (uint64_t k = 0; k < directory->entries; ++k) {
    unsigned char entry[kEntrySize];
    if (!bytes.read(*at, entry, sizeof entry) || le32(entry) != kEntrySignature) return unreadable;
    name.resize(le16(entry + 28));
    if (!bytes.read(*at + kEntrySize, name.data(), name.size())) return unreadable;
    if (const ArchiveRefusal refusal = refusalOfEntry(entry, name); refusal != ArchiveRefusal::None)
      return {refusal, name};
    *at += kEntrySize + static_cast<int64_t>(name.size()) + le16(entry + 30) + le16(entry + 32);
  }
  return {};
}

}  // namespace qel::platform::archive_formats
