/*
 * Turns an archive, in memory or on disk, into one source of bytes that is read at offsets, and
 * hands it to the reader of its format. That reader's answer comes back as an ArchiveCheck, which
 * archiveRefusalText words for the user. A second check walks a folder already unpacked and judges
 * what is really on the disk. Both ways share refusalOfMode, so a file kind read from a mode earns
 * the same refusal before and after unpacking.
 */
#include "platform/archive_check.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/archive_formats.h"
#include "platform/regular_file.h"

namespace qel::platform {
namespace {

// Borrows the bytes: what the view points to must outlive this object.
class MemoryBytes : public ArchiveBytes {
 public:
  explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
  bool read(int64_t offset, void* out, size_t n) const override {
    // The offset is tested first, so that the subtraction cannot wrap. Comparing n with what is
    // left, instead of adding it to offset, keeps a huge n from overflowing: of 10 bytes, offset 8
    // leaves 2, and a read of 3 is refused.
    if (offset < 0 || offset > size() || n > bytes_.size() - static_cast<size_t>(offset)) return false;
    std::memcpy(out, bytes_.data() + offset, n);
    return true;
  }

 private:
  std::string_view bytes_;
};

// Reads at offsets without moving a file position, of a regular file only,
// and not through a symbolic link in place of the archive.
class FileBytes : public ArchiveBytes {
 public:
  explicit FileBytes(const std::string& path) : fd_(openRegularFile(path, O_RDONLY | O_NOFOLLOW)) {
    struct stat st {};
    // Stays -1 when the open or the fstat fails, which is how opened() tells; an empty file has
    // size 0 and counts as opened.
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) size_ = st.st_size;
  }
  ~FileBytes() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  bool opened() const { return size_ >= 0; }
  int64_t size() const override { return size_; }
  bool read(int64_t offset, void* out, size_t n) const override {
    auto* to = static_cast<char*>(out);
    while (n > 0) {
      // pread may give fewer bytes than asked, so the loop goes on from where it stopped. A 0 is
      // the end of the file: a read past it fails even when part of out is already filled.
      const ssize_t got = ::pread(fd_, to, n, offset);
      if (got <= 0) return false;
      to += got;
      offset += got;
      n -= static_cast<size_t>(got);
    }
    return true;
  }

 private:
  int fd_;
  int64_t size_ = -1;
};

const char* formatWords(ArchiveFormat format) {
  switch (format) {
    case ArchiveFormat::Zip:
      return "a zip archive";
    case ArchiveFormat::Gzip:
      return "a gzip file";
    case ArchiveFormat::Tar:
      return "a tar archive";
  }
  return "";
}

const char* refusalWords(ArchiveRefusal refusal) {
  switch (refusal) {
    case ArchiveRefusal::SymbolicLink:
      return "a symbolic link";
    case ArchiveRefusal::HardLink:
      return "a hard link";
    case ArchiveRefusal::SpecialFile:
      return "a device or other special file";
    case ArchiveRefusal::OutsideFolder:
      return "whose name leads outside the folder it is unpacked into";
    case ArchiveRefusal::LinkOutsideFolder:
      return "a link target that leads outside the folder it is unpacked into";
    case ArchiveRefusal::Encrypted:
      return "which is encrypted and cannot be read without its password";
    case ArchiveRefusal::OtherKind:
      return "a member of a kind that is not unpacked";
    // No words for these two: archiveRefusalText deals with Unreadable before it asks, and None is
    // no refusal.
    case ArchiveRefusal::None:
    case ArchiveRefusal::Unreadable:
      break;
  }
  return "";
}

// A member name as a message shows it: control bytes as "\xNN", and not
// longer than a line or two.
std::string shownName(const std::string& name) {
  // Counted in bytes of the name before escaping: 200 control bytes are shown as 800 characters.
  constexpr size_t kLongest = 200;
  std::string shown;
  for (const char ch : name.substr(0, kLongest)) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes; as
    // unsigned they are copied unchanged, so UTF-8 names stay legible. Byte 0x1B gives digits 1
    // and 11, shown as "\x1B".
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      shown += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    } else {
      shown += ch;
    }
  }
  return name.size() > kLongest ? shown + "..." : shown;
}

ArchiveRefusal refusalOfEntry(const std::filesystem::path& path) {
  struct stat st {};
  // lstat looks at a link itself, where stat would judge the file it points to.
  if (::lstat(path.c_str(), &st) != 0) return ArchiveRefusal::Unreadable;
  // The link count matters for regular files only: a folder commonly has more than one link, from
  // its own "." and its subfolders.
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink == 1)) return ArchiveRefusal::None;
  return S_ISREG(st.st_mode) ? ArchiveRefusal::HardLink : archive_formats::refusalOfMode(st.st_mode);
}

}  // namespace

namespace archive_formats {

ArchiveRefusal refusalOfMode(uint32_t mode) {
  switch (mode & S_IFMT) {
    // A mode without kind bits names no special kind and passes like a plain file.
    case 0:
    case S_IFREG:
    case S_IFDIR:
      return ArchiveRefusal::None;
    case S_IFLNK:
      return ArchiveRefusal::SymbolicLink;
    case S_IFCHR:
    case S_IFBLK:
    case S_IFIFO:
    case S_IFSOCK:
      return ArchiveRefusal::SpecialFile;
    default:
      return ArchiveRefusal::OtherKind;
  }
}

}  // namespace archive_formats

bool leadsOutside(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) return true;
  // Compares whole parts between separators of either sort: "a/b/.." gives "a", "b" and "..", and
  // is refused, while "a/..b" passes. A part without a separator after it ends at the name's size,
  // and the start after that lies beyond the size, which ends the loop.
  for (size_t start = 0; start <= name.size();) {
    const size_t end = std::min(name.find_first_of("/\\", start), name.size());
    if (name.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

ArchiveCheck checkArchive(const ArchiveBytes& bytes, ArchiveFormat format) {
  switch (format) {
    case ArchiveFormat::Zip:
      return archive_formats::checkZip(bytes);
    case ArchiveFormat::Gzip:
      return archive_formats::checkGzip(bytes);
    case ArchiveFormat::Tar:
      return archive_formats::checkTar(bytes);
  }
  return {ArchiveRefusal::Unreadable, {}};
}

ArchiveCheck checkArchiveBytes(std::string_view bytes, ArchiveFormat format) {
  return checkArchive(MemoryBytes(bytes), format);
}

ArchiveCheck checkArchiveFile(const std::string& path, ArchiveFormat format) {
  const FileBytes bytes(path);
  if (!bytes.opened()) return {ArchiveRefusal::Unreadable, {}};
  return checkArchive(bytes, format);
}

ArchiveCheck checkUnpackedFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The iterator never enters a linked folder; each entry is looked at itself.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const ArchiveRefusal refusal = refusalOfEntry(it->path());
    // For folder "/tmp/x", the entry "/tmp/x/a/b" is reported as "a/b".
    if (refusal != ArchiveRefusal::None) return {refusal, it->path().lexically_relative(folder).string()};
  }
  return {};
}

std::string archiveRefusalText(const std::string& path, ArchiveFormat format, const ArchiveCheck& check) {
  // Comes first because this refusal concerns the archive as a whole, with no member to name.
  if (check.refusal == ArchiveRefusal::Unreadable)
    return "The file\n\n" + path + "\n\ncannot be read as " + formatWords(format) +
           ": it is damaged, cut short or of another kind.\n\nNothing is unpacked from it.";
  return "The archive\n\n" + path + "\n\nholds \"" + shownName(check.member) + "\", " + refusalWords(check.refusal) +
         ".\n\nArchives with links, devices, encrypted members or members outside their folder are refused: "
         "nothing is unpacked from it.";
}

}  // namespace qel::platform
