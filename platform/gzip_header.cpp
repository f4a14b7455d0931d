// The header of a gzip file. gzip names what it unpacks after the file, not
// after the name the header may carry, so only whether the file is gzip at
// all decides here.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/archive_check.h"
#include "platform/archive_formats.h"

namespace qel::platform::archive_formats {
namespace {

constexpr int64_t kFixedHeader = 10;
constexpr int64_t kTrailer = 8;  // CRC and size
// The header is read in one piece, its names included.
constexpr int64_t kLongestHeader = 1 << 16;
constexpr unsigned char kDeflate = 8;
enum Flags : unsigned char { kHeaderCrc = 2, kExtra = 4, kName = 8, kComment = 16, kReserved = 0xE0 };

}  // namespace

ArchiveCheck checkGzip(const ArchiveBytes& bytes) {
  const ArchiveCheck unreadable{ArchiveRefusal::Unreadable, {}};
  const int64_t size = bytes.size();
  if (size < kFixedHeader + kTrailer) return unreadable;
  std::vector<unsigned char> head(static_cast<size_t>(std::min(size, kLongestHeader)));
  if (!bytes.read(0, head.data(), head.size())) return unreadable;
  const unsigned char flags = head[3];
  if (head[0] != 0x1f || head[1] != 0x8b || head[2] != kDeflate || (flags & kReserved)) return unreadable;
  // Where the header ends; past head.size() when it does not end within it.
  size_t at = kFixedHeader;
  const size_t beyond = head.size() + 1;
  if (flags & kExtra) at = at + 2 > head.size() ? beyond : at + 2 + le16(&head[at]);
  for (const unsigned char text : {kName, kComment}) {
    if (!(flags & text)) continue;
    const auto from = head.begin() + static_cast<std::ptrdiff_t>(std::min(at, head.size()));
    const auto end = std::find(from, head.end(), 0);
    at = end == head.end() ? beyond : static_cast<size_t>(end - head.begin()) + 1;
  }
  if (flags & kHeaderCrc) at += 2;
  return at <= head.size() && static_cast<int64_t>(at) + kTrailer <= size ? ArchiveCheck{} : unreadable;
}

}  // namespace qel::platform::archive_formats
