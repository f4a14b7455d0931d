/*
 * Splits and completes file names and composes data file paths by joining texts. The composing
 * functions add few separators themselves and rely on the directory members of AppPaths ending
 * with one. Most of the work is on text alone; the disk is consulted for the info file's place and
 * the temporary directory, and relative paths are split against the working directory.
 */
#include "qelmp/session/files/filepaths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/network_address.h"
#include "platform/qt_paths.h"
#include "qelmp/session/files/fileops.h"

namespace qel {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string withSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string lowered(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for the negative values that a plain
  // char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

QString toQPath(const std::string& path) { return platform::pathToQString(path); }

std::string fromQPath(const QString& path) { return platform::pathFromQString(path); }

void dcmpnam(const QString& path, QString* directory, QString* fileName) {
  const QFileInfo info(path);
  if (directory) *directory = info.absolutePath() + "/";
  if (fileName) *fileName = info.fileName();
}

void dcmpnamEx(const QString& path, QString* directory, QString* baseName, QString* extension) {
  QString name;
  dcmpnam(path, directory, &name);
  // The last dot decides: "a.b.var" gives the base name "a.b" and the extension ".var".
  const qsizetype dot = name.lastIndexOf('.');
  if (baseName) *baseName = dot < 0 ? name : name.left(dot);
  if (extension) *extension = dot < 0 ? QString() : name.mid(dot);
}

int appendDefaultExtension(QString* name, const QString& filter) {
  // Only the file name part is searched, so a dot in a directory name does not count as an
  // extension.
  if (!name || QFileInfo(*name).fileName().contains('.')) return 0;
  const qsizetype start = filter.indexOf("(*.");
  if (start < 0) return 0;
  // Skips the three characters "(*.". In "(*.var *.dob)" the text from index 3 up to the blank at
  // index 6 is "var".
  const qsizetype from = start + 3;
  qsizetype end = filter.indexOf(' ', from);
  if (end < 0) end = filter.indexOf(')', from);
  const QString extension = end < 0 ? filter.mid(from) : filter.mid(from, end - from);
  if (extension.isEmpty() || extension.contains('*')) return 0;
  *name += "." + extension;
  return 1;
}

void PathFull2Rel(QString* relative, const QString& full, const QString& base) {
  // The comparison is plain text, so base should end with its separator: "/data/a.var" with base
  // "/data/" gives "a.var".
  if (!relative) return;
  *relative = !base.isEmpty() && full.startsWith(base) ? full.mid(base.size()) : full;
}

void PathRel2Full(const QString& path, QString* full, const QString& base) {
  if (full) *full = QDir::isRelativePath(path) ? base + path : path;
}

void ValidateFileName(QString* name) {
  static const QRegularExpression unsafe("[/: ]");
  if (name) name->replace(unsafe, "_");
}

void removeTrailingSeparator(std::string& path) {
  if (!path.empty() && isSeparator(path.back())) path.pop_back();
}

void addTrailingBackslash(std::string& path) {
  // Removing first keeps a path that already ends with a separator from getting two, and turns a
  // final backslash into '/'.
  removeTrailingSeparator(path);
  path += '/';
}

int archiveType(const std::string& name) {
  // The tests run in order, so a name that contains both ".gz" and ".zip" counts as gzip.
  if (contains(name, ".gz") || contains(name, ".GZ")) return kArchiveGzip;
  if (contains(name, ".zip") || contains(name, ".ZIP")) return kArchiveZip;
  if (contains(name, ".tgz") || contains(name, ".TGZ")) return kArchiveTgz;
  return kArchiveNone;
}

std::string getCoastFilePath(const AppPaths& paths, const std::string& dataSetFolder, const std::string& subfolder,
                             const std::string& name) {
  std::string path = paths.coastDir + dataSetFolder;
  // Only subfolder gets a separator here; dataSetFolder must bring its own.
  if (!subfolder.empty()) path += subfolder + "/";
  return withSlashes(path + name);
}

std::string getGazetteerPath(const AppPaths& paths, const std::string& name) {
  return withSlashes(paths.includeDir + "gazetteers/" + name);
}

std::string getMacroPath(const AppPaths& paths, const std::string& name) { return paths.localDir + "macros/" + name; }

std::string getReferencePath(const AppPaths& paths) { return paths.localDir + "reference/"; }

std::string getPaletteFilePath(const AppPaths& paths, const std::string& name) {
  std::string path = paths.localDir + "palettes/" + name;
  // Lowering the text first lets "X.PAL" pass as complete.
  if (!name.empty() && !contains(lowered(path), ".pal")) path += ".pal";
  return path;
}

std::string getInfoFilePath(const AppPaths& paths, const InfoFileSource& collection) {
  const std::string beside = collection.directory + collection.name + ".info";
  const bool remote = platform::isNetworkAddress(collection.sourcePath);
  // The order of the tests matters: an info file that already exists beside the collection stays
  // in use even in an unwritable directory, and the probe, which tries to create a file, runs only
  // when the first two tests hold.
  const bool unwritableEmulation =
      collection.dataSource == 2 && !QFileInfo::exists(toQPath(beside)) && !isDirWritable(collection.directory);
  if (!remote && !unwritableEmulation) return beside;
  // The random tag keeps collections of the same name apart in the temporary directory.
  return paths.tempDir + collection.randomTag + "_" + collection.name + ".info";
}

std::string getSystemTempDir() {
  std::string dir;
  for (const char* variable : {"TMP", "TEMP"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty is passed over like an unset one.
    if (value && *value) {
      dir = value;
      break;
    }
  }
  // QDir::tempPath() is empty when TMPDIR names no existing directory.
  if (dir.empty()) dir = fromQPath(QDir::tempPath());
  if (dir.empty()) dir = "/tmp";
  addTrailingBackslash(dir);
  return dir;
}

}  // namespace qel
