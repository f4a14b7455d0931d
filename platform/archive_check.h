#pragma once
// What an archive holds, read before anything is unpacked from it: an
// archive whose members would put a link, a device or a file outside the
// folder it is unpacked into, or that needs a password, is refused whole.
// The system's tools would unpack such members as they are (a symbolic link
// to a file anywhere, which the import would then read), and unzip would
// wait for a password nobody can type.
#include <cstdint>
#include <string>
#include <string_view>

namespace qel::platform {

enum class ArchiveFormat { Zip, Gzip, Tar };

enum class ArchiveRefusal {
  None,
  Unreadable,  // not an archive of its format, or cut short
  SymbolicLink,
  HardLink,
  SpecialFile,    // a device, a pipe or a socket
  OutsideFolder,  // an absolute name, or one with a ".." part
  LinkOutsideFolder,  // a link target set so (the name given is the target)
  Encrypted,
  OtherKind,  // a member of a kind that is not unpacked (sparse file, volume label, ...)
};

struct ArchiveCheck {
  ArchiveRefusal refusal = ArchiveRefusal::None;
  std::string member;  // the refused member's name, as the archive spells it
};

// The bytes of an archive, read at any offset: a file, or bytes in memory.
class ArchiveBytes {
 public:
  virtual ~ArchiveBytes() = default;
  virtual int64_t size() const = 0;
  // Reads n bytes at offset into out; false when they are not all there.
  virtual bool read(int64_t offset, void* out, size_t n) const = 0;
};

// The first member of the archive that is refused, or why the archive cannot
// be read; refusal None when every member may be unpacked.
ArchiveCheck checkArchive(const ArchiveBytes& bytes, ArchiveFormat format);
ArchiveCheck checkArchiveBytes(std::string_view bytes, ArchiveFormat format);
ArchiveCheck checkArchiveFile(const std::string& path, ArchiveFormat format);

// After unpacking: the first entry below folder (its path relative to
// folder) that is neither a folder nor a plain file of one name, which a
// tool might have made all the same; refusal None when there is none.
ArchiveCheck checkUnpackedFolder(const std::string& folder);

// Whether a member name would lead outside the folder it is unpacked into:
// absolute ("/", "\\" or a drive letter first) or with a ".." part.
bool leadsOutside(std::string_view name);

// The message that tells the user why the archive at path is refused.
std::string archiveRefusalText(const std::string& path, ArchiveFormat format, const ArchiveCheck& check);

}  // namespace qel::platform
