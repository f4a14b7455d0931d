#pragma once
// The readers behind checkArchive, one per format (archive_check.h).
#include <cstdint>

#include "platform/archive_check.h"

namespace qel::platform::archive_formats {

ArchiveCheck checkZip(const ArchiveBytes& bytes);
ArchiveCheck checkTar(const ArchiveBytes& bytes);
ArchiveCheck checkGzip(const ArchiveBytes& bytes);

// Little-endian numbers of the zip and gzip headers.
inline uint32_t le16(const unsigned char* p) { return p[0] | static_cast<uint32_t>(p[1]) << 8; }
inline uint32_t le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }
inline uint64_t le64(const unsigned char* p) { return le32(p) | static_cast<uint64_t>(le32(p + 4)) << 32; }

// The refusal a member of Unix file mode `mode` earns by its kind: None for
// plain files and folders.
ArchiveRefusal refusalOfMode(uint32_t mode);

}  // namespace qel::platform::archive_formats
