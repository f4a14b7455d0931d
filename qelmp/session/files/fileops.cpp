/*
 * Copies, lists, sizes and probes files for the main program, reporting failures through return
 * values or by leaving items out. Pattern copies and size totals get their names from
 * matchingNames, which returns bare names, so callers put the directory back in front. The
 * recursive search works separately on Qt's directory listing and its own regular expression.
 */
#include "qelmp/session/files/fileops.h"

#include <QDir>
#include <QFileInfo>
#include <QFileInfoList>
#include <QRegularExpression>
#include <filesystem>
#include <vector>

#include "platform/files.h"
#include "platform/regular_file.h"
#include "qelmp/session/files/filepaths.h"

namespace fs = std::filesystem;

namespace qel {
namespace {

// Names in dir (ending with a separator) that match pattern, in name order.
std::vector<std::string> matchingNames(const std::string& dir, const std::string& pattern) {
  std::vector<std::string> names;
  bromlet::GenerateFileList((dir + pattern).c_str(), [&](const char* name) { names.emplace_back(name); }, 0);
  return names;
}

bool isRegularFile(const std::string& path) {
  // With an error code, a path that cannot be examined counts as not regular instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

int copyFile(const std::string& source, const std::string& target) {
  return platform::copyFile(source, target, false) ? 0 : 1;
}

int copyMatchingFiles(const std::string& sourceDir, const std::string& targetDir, const std::string& pattern,
                      int attributeMode) {
  // The result is ignored because mkdir also fails when the directory already exists. If it is
  // really missing, each copy fails and the count stays 0.
  QDir().mkdir(toQPath(targetDir));
  int copied = 0;
  for (const std::string& name : matchingNames(sourceDir, pattern)) {
    if (!isRegularFile(sourceDir + name)) continue;
    if (copyFile(sourceDir + name, targetDir + name) != 0) continue;
    ++copied;
    setFileAttributes(targetDir + name, attributeMode);
  }
  return copied;
}

int setFileAttributes(const std::string& path, int mode) {
  std::error_code ec;
  if (mode == kAttrReadOnly)
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
  else if (mode == kAttrNormal)
    platform::makeFileWritable(path);
  return 1;
}

void InsertFile(std::FILE* out, const std::string& path) {
  std::FILE* in = out ? platform::openRegularStream(path, "r") : nullptr;
  if (!in) return;
  // A line longer than 499 characters is simply copied in several pieces.
  char piece[500];
  while (std::fgets(piece, sizeof piece, in)) std::fputs(piece, out);
  std::fclose(in);
}

void findFilesRecursive(const QString& directory, const QString& pattern, int recurse, QStringList* list) {
  if (!list) return;
  // The match is unanchored, so "*.dob" also finds "a.dob.bak".
  const QRegularExpression expression(
      QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion),
      QRegularExpression::CaseInsensitiveOption);
  // Leaving out symbolic links keeps the recursion from following a link back to a parent
  // directory.
  const QFileInfoList entries = QDir(directory).entryInfoList(
      QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    // A directory that is unreadable, or met without recurse, is matched by its name like a file.
    if (entry.isDir() && entry.isReadable() && recurse)
      findFilesRecursive(entry.absoluteFilePath(), pattern, recurse, list);
    else if (expression.match(entry.fileName()).hasMatch())
      list->append(entry.absoluteFilePath());
  }
}

int64_t getMatchingFilesSize(const std::string& pathPattern) {
  const QFileInfo info(toQPath(pathPattern));
  const std::string dir = fromQPath(info.path()) + "/";
  int64_t total = 0;
  for (const std::string& name : matchingNames(dir, fromQPath(info.fileName()))) {
    std::error_code ec;
    const auto size = fs::file_size(dir + name, ec);
    // A file whose size cannot be read adds nothing to the total.
    if (!ec) total += static_cast<int64_t>(size);
  }
  return total;
}

int dirWriteError(const std::string& directory) { return platform::directoryWriteError(directory); }

bool isDirWritable(const std::string& directory) { return dirWriteError(directory) == 0; }

}  // namespace qel
