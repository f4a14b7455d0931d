// Relative paths: PathFull2Rel keeps full's drive when it differs from the
// base's, drops the base directory when it is a prefix of full's directory and
// otherwise keeps full's directory; PathRel2Full undoes exactly that. Windows
// style paths (a drive or '\') compare case-insensitively, POSIX paths exactly.
#include "bromlet/paths.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "bromlet/strings.h"

namespace bromlet {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Copies at most 255 characters and then adds the NUL, so longer text is cut without notice and an
// output buffer needs room for up to kPathCapacity bytes.
void copyOut(char* out, const std::string& text) {
  const size_t n = std::min(text.size(), static_cast<size_t>(kPathCapacity - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// One path with a drive or a backslash is enough to make both compare without regard to case;
// "data/maps/" alone counts as POSIX.
bool isWindowsStyle(const PathParts& a, const PathParts& b) {
  auto windowsy = [](const PathParts& p) {
    return !p.drive.empty() || p.dir.find('\\') != std::string::npos;
  };
  return windowsy(a) || windowsy(b);
}

}  // namespace

// Cuts the drive off first, then the directory, then the extension, each from what is left:
// "C:\maps\a.b.ps" gives "C:", "\maps\", "a.b" and ".ps".
PathParts splitPath(const std::string& path) {
  PathParts parts;
  std::string rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    parts.drive = rest.substr(0, 2);
    rest.erase(0, 2);
  }
  size_t lastSep = std::string::npos;
  for (size_t i = 0; i < rest.size(); ++i)
    if (isSeparator(rest[i])) lastSep = i;
  if (lastSep != std::string::npos) {
    // The stored directory is capped at 255 characters, but all of it is erased from rest, so the
    // base name never picks up directory text.
    parts.dir = rest.substr(0, std::min<size_t>(lastSep + 1, kPathCapacity - 1));
    rest.erase(0, lastSep + 1);
  }
  // The directory is gone by now, so a dot in a directory name cannot be taken for the start of
  // the extension. Only the last dot counts, and ".rc" gives an empty base.
  const size_t dot = rest.rfind('.');
  if (dot != std::string::npos) {
    parts.ext = rest.substr(dot);
    rest.erase(dot);
  }
  parts.base = rest;
  return parts;
}

void dcmpnam(const char* path, char* dir, char* name) {
  const PathParts p = splitPath(path ? path : "");
  copyOut(dir, p.drive + p.dir);
  copyOut(name, p.base + p.ext);
}

void dcmpnamEx(const char* path, char* dir, char* base, char* ext) {
  const PathParts p = splitPath(path ? path : "");
  copyOut(dir, p.drive + p.dir);
  copyOut(base, p.base);
  copyOut(ext, p.ext);
}

// baseDir must end with a separator, or its last component is split off as a file name and
// ignored. With base "c:\data\", "C:\data\maps\a.ps" becomes "maps\a.ps".
void PathFull2Rel(char* rel, const char* full, const char* baseDir) {
  const PathParts base = splitPath(baseDir ? baseDir : "");
  const PathParts target = splitPath(full ? full : "");
  const bool folding = isWindowsStyle(base, target);
  auto key = [folding](const std::string& s) { return folding ? lowered(s) : s; };

  const bool sameDrive = key(base.drive) == key(target.drive);
  std::string result = sameDrive ? std::string() : target.drive;
  const std::string baseDirKey = key(base.dir);
  const std::string targetDirKey = key(target.dir);
  if (baseDirKey == targetDirKey) {
    if (!sameDrive) result += target.dir;
  } else if (!baseDirKey.empty() && targetDirKey.compare(0, baseDirKey.size(), baseDirKey) == 0) {
    // The comparison used the folded keys, but the text is cut from the original to keep its case.
    // Folding works byte for byte, so the lengths agree.
    result += target.dir.substr(base.dir.size());
  } else {
    result += target.dir;
  }
  copyOut(rel, result + target.base + target.ext);
}

void PathRel2Full(const char* rel, char* full, const char* baseDir) {
  const PathParts base = splitPath(baseDir ? baseDir : "");
  const PathParts relative = splitPath(rel ? rel : "");
  const std::string drive = relative.drive.empty() ? base.drive : relative.drive;
  std::string dir = relative.dir;
  // A directory that starts with a separator is one PathFull2Rel kept whole; one without it, or an
  // empty one, had the base directory dropped and gets it back.
  if (dir.empty() || !isSeparator(dir.front())) dir = base.dir + dir;
  copyOut(full, drive + dir + relative.base + relative.ext);
}

void ValidateFileName(char* name) {
  for (char* p = name; p && *p; ++p)
    if (*p == ' ' || *p == '/' || *p == '\\' || *p == ':') *p = '_';
}

void CleanDirString(char* dir) {
  const char* start = Tstrip(dir);
  // The limit of 254 characters leaves room for the separator and the NUL that may be added below.
  size_t len = std::min(std::strlen(start), static_cast<size_t>(kPathCapacity - 2));
  // Source and destination may overlap, which memmove permits and memcpy does not.
  std::memmove(dir, start, len);
  dir[len] = '\0';
  if (len > 0 && isSeparator(dir[len - 1])) return;
  // Keep the separator style of the path itself; Windows style by default.
  const bool posix = std::strchr(dir, '/') && !std::strchr(dir, '\\');
  dir[len] = posix ? '/' : '\\';
  dir[len + 1] = '\0';
}

char* GetParentDirectory(char* out, const char* path) {
  if (!path || !*path) {
    out[0] = '\0';
    return out;
  }
  copyOut(out, path);
  int last = static_cast<int>(std::strlen(out)) - 1;
  // The last character goes unconditionally, so a trailing separator does not stop the loop at
  // once: "/a/b/" becomes "/a/" and the result points at its final '/'.
  out[last--] = '\0';
  while (last > 0 && !isSeparator(out[last])) out[last--] = '\0';
  // For a one-character path last has dropped to -1; the maximum keeps the pointer inside out.
  return out + std::max(last, 0);
}

}  // namespace bromlet
