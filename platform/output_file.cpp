#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/regular_file.h"

namespace fs = std::filesystem;

namespace qel::platform {

namespace {

constexpr char kTemporarySuffix[] = ".qelout";

OutputStepHook& stepHook() {
  static OutputStepHook hook;
  return hook;
}

void step(const char* name) {
  if (stepHook()) stepHook()(name);
}

std::string folderOf(const std::string& path) {
  const fs::path where(path);
  return where.has_parent_path() ? where.parent_path().string() : ".";
}

// Through a chain of symbolic links, the file the last one names (relative
// to that link's folder); a dangling link gives the file it would name.
std::string resolvedLinks(const std::string& path) {
  std::string resolved = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat link {};
    if (::lstat(resolved.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
    std::error_code ec;
    const fs::path to = fs::read_symlink(resolved, ec);
    if (ec) break;
    resolved = to.is_absolute() ? to.string() : (fs::path(resolved).parent_path() / to).string();
  }
  return resolved;
}

// ".<name>.<random>.qelout" beside path.
std::string temporaryNameFor(const std::string& path) {
  static std::mt19937_64 generator{std::random_device{}()};
  std::string name = folderOf(path);
  name.append("/.").append(fs::path(path).filename().string()).append(".");
  name.append(std::to_string(generator() % 1000000000ULL)).append(kTemporarySuffix);
  return name;
}

// ".<name>.<digits>.qelout"
bool isNamedTemporary(std::string_view name) {
  if (name.size() < 2 || name.front() != '.' || !name.ends_with(kTemporarySuffix)) return false;
  name.remove_suffix(sizeof kTemporarySuffix - 1);
  const size_t dot = name.rfind('.');
  return dot != 0 && dot != std::string_view::npos && dot + 1 < name.size() &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

bool inGroup(gid_t group) {
  if (group == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
  const int got = ::getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// Whether a new file put in place of the old one can be given its owner
// and group.
bool canKeepOwner(const struct stat& old) {
  return ::geteuid() == 0 || (old.st_uid == ::geteuid() && inGroup(old.st_gid));
}

// The mode, owner and group of the file old (a new file: 0666 less the
// umask) to the open file fd. Owner and group first: a change of owner
// clears the set-id bits, which the mode then gives back.
bool takeOverAttributes(int fd, const struct stat* old) {
  if (!old) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(fd, 0666 & ~mask) == 0;
  }
  if (::fchown(fd, old->st_uid, old->st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
  return ::fchmod(fd, old->st_mode & 07777) == 0;
}

// A name for the unnamed file fd: path itself (only where nothing stands
// there) or a named temporary beside it, which name receives.
bool linkUnnamed(int fd, const std::string& path, bool asTarget, std::string& name) {
  const std::string source = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = asTarget && attempt == 0 ? path : temporaryNameFor(path);
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    // Without /proc, the superuser can still name it by its descriptor.
    if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) break;
  }
  name.clear();
  return false;
}

// Every byte of the open file from to the open file to, both from their start.
bool copyContents(int from, int to, off_t size) {
  std::vector<char> buffer(static_cast<size_t>(std::min<off_t>(std::max<off_t>(size, 1), off_t{1} << 20)));
  for (off_t at = 0; at < size;) {
    const ssize_t n = ::pread(from, buffer.data(), std::min<off_t>(size - at, static_cast<off_t>(buffer.size())), at);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // the temporary is shorter than it was
    if (n <= 0) return false;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(to, buffer.data() + done, static_cast<size_t>(n - done), at + done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
    at += n;
  }
  return true;
}

}  // namespace

void setOutputStepHook(OutputStepHook hook) { stepHook() = std::move(hook); }

void removeAbandonedOutputs(const std::string& dir) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.empty() ? "." : dir, ec)) {
    const std::string path = e.path().string();
    if (!isNamedTemporary(e.path().filename().string())) continue;
    struct stat opened {}, named {};
    const int fd = openRegularFile(path, O_RDONLY | O_NOFOLLOW, 0, &opened);
    if (fd < 0) continue;
    // Its writer holds the lock as long as it lives.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
      ::unlink(path.c_str());
    ::close(fd);
  }
}

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::fail(int error, const std::string& about) {
  if (error_ == 0) {
    error_ = error != 0 ? error : EIO;
    errorAbout_ = about;
  }
  return false;
}

std::string OutputFile::cause() const {
  if (error_ == 0) return {};
  const std::string text = fileErrorText(error_);
  return errorAbout_.empty() || errorAbout_ == target_ ? text : errorAbout_ + ": " + text;
}

bool OutputFile::open() {
  if (target_.empty()) return fail(ENOENT);
  struct stat there {};
  targetStood_ = ::lstat(target_.c_str(), &there) == 0;
  resolved_ = resolvedLinks(target_);
  removeAbandonedOutputs(folderOf(resolved_));
  step("check");
  if (!checkTarget()) return false;
  step("temporary");
  if (!openTemporary()) {
    closeAll();
    return false;
  }
  const int streamFd = ::fcntl(tempFd_, F_DUPFD_CLOEXEC, 0);
  stream_ = streamFd < 0 ? nullptr : ::fdopen(streamFd, "wb");
  if (!stream_) {
    fail(errno, resolved_);
    if (streamFd >= 0) ::close(streamFd);
    discard();
    return false;
  }
  return true;
}

bool OutputFile::checkTarget() {
  if (::stat(resolved_.c_str(), &status_) != 0) {
    // Nothing there yet: the temporary finds out whether its folder is.
    return errno == ENOENT || fail(errno, resolved_);
  }
  exists_ = true;
  // Told by its kind before it is opened: opening a device may do something.
  if (const int kind = notRegularFileError(resolved_); kind != 0) return fail(kind, resolved_);
  targetFd_ = openRegularFile(resolved_, O_WRONLY, 0, &status_);
  return targetFd_ >= 0 || fail(errno, resolved_);
}

bool OutputFile::openTemporary() {
  const std::string folder = folderOf(resolved_);
  tempFd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // File systems without unnamed files say so with one of these.
  if (tempFd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    for (int attempt = 0; attempt < 100 && tempFd_ < 0; ++attempt) {
      tempName_ = temporaryNameFor(resolved_);
      tempFd_ = ::open(tempName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (tempFd_ < 0 && errno != EEXIST) break;
    }
    if (tempFd_ < 0) tempName_.clear();
  }
  tempBeside_ = tempFd_ >= 0;
  const int besideError = errno;
  // A file the user may write in a folder he may not: the contents are
  // gathered elsewhere and copied into it.
  if (tempFd_ < 0 && targetFd_ >= 0 && (errno == EACCES || errno == EPERM)) {
    std::error_code ec;
    const std::string elsewhere = fs::temp_directory_path(ec).string();
    if (!ec) tempFd_ = ::open(elsewhere.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  }
  if (tempFd_ < 0) return fail(besideError, resolved_);
  ::flock(tempFd_, LOCK_EX);
  return true;
}

void OutputFile::setBuffer(char* buffer, size_t bytes) {
  if (stream_) std::setvbuf(stream_, buffer, _IOFBF, bytes);
}

bool OutputFile::write(std::string_view bytes) {
  if (!stream_ || error_ != 0) return false;
  step("write");
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) return true;
  return fail(errno, resolved_);
}

// The new contents take the target's place by a rename where the target
// has one name and the new file can have its owner: the target is then
// never half written. A target of several names (hard links), of another
// owner, or in a folder the user may not write, keeps its inode: the
// contents, already whole and synced in the temporary, are copied into it,
// after the space they need is taken (fallocate), so that a full disk
// stops the copy before it starts. Only a crash during that copy can leave
// such a target half written.
bool OutputFile::commit() {
  if (!stream_ || error_ != 0) {
    discard();
    return false;
  }
  const bool flushed = std::fflush(stream_) == 0;
  if (!flushed) fail(errno, resolved_);
  if (std::fclose(std::exchange(stream_, nullptr)) != 0) fail(errno, resolved_);
  step("sync");
  if (error_ == 0 && !syncToDisk(tempFd_)) fail(errno, resolved_);
  const bool inPlace = exists_ && (!tempBeside_ || status_.st_nlink > 1 || !canKeepOwner(status_));
  const bool done = error_ == 0 && (inPlace ? copyInPlace() : replaceByRename());
  // A named temporary whose contents were copied goes as well.
  discard();
  return done;
}

bool OutputFile::replaceByRename() {
  if (!takeOverAttributes(tempFd_, exists_ ? &status_ : nullptr)) return fail(errno, resolved_);
  if (tempName_.empty()) {
    step("link");
    if (!linkUnnamed(tempFd_, resolved_, !exists_, tempName_)) return fail(errno, resolved_);
    if (tempName_ == resolved_) {
      tempName_.clear();
      return true;
    }
  }
  step("rename");
  if (::rename(tempName_.c_str(), resolved_.c_str()) != 0) return fail(errno, resolved_);
  tempName_.clear();
  return true;
}

bool OutputFile::copyInPlace() {
  struct stat made {};
  if (::fstat(tempFd_, &made) != 0) return fail(errno, resolved_);
  if (made.st_size > 0 && ::fallocate(targetFd_, FALLOC_FL_KEEP_SIZE, 0, made.st_size) != 0 && errno != EOPNOTSUPP)
    return fail(errno, resolved_);
  step("copy");
  if (!copyContents(tempFd_, targetFd_, made.st_size) || ::ftruncate(targetFd_, made.st_size) != 0 ||
      !syncToDisk(targetFd_))
    return fail(errno, resolved_);
  return true;
}

void OutputFile::closeAll() {
  if (stream_) std::fclose(std::exchange(stream_, nullptr));
  if (tempFd_ >= 0) ::close(std::exchange(tempFd_, -1));
  if (targetFd_ >= 0) ::close(std::exchange(targetFd_, -1));
}

void OutputFile::discard() {
  if (!tempName_.empty()) ::unlink(std::exchange(tempName_, {}).c_str());
  closeAll();
}

bool writeOutputFile(const std::string& path, std::string_view bytes, std::string* cause) {
  OutputFile out(path);
  const bool written = out.open() && out.write(bytes) && out.commit();
  if (!written && cause) *cause = out.cause();
  return written;
}

}  // namespace qel::platform
