#pragma once
// Path texts of the main program: splitting, completing and classifying file
// names, and the paths of the installation's and the user's data files.
// Directories split from a path end with '/'; those built from the directory
// members of AppPaths end with '/' as well.
#include <QString>
#include <string>

#include "qelmp/session/files/apppaths.h"

namespace qel {

// directory := absolute directory of path + "/"; fileName := name with extension.
void dcmpnam(const QString& path, QString* directory, QString* fileName);
// As dcmpnam; baseName := name up to its last '.', extension := "." + the rest
// (empty when the name has no '.').
void dcmpnamEx(const QString& path, QString* directory, QString* baseName, QString* extension);

// Gives a name without extension the first extension of filter ("(*.var)");
// 1 when something was appended. Filters such as "(*.*)" append nothing.
int appendDefaultExtension(QString* name, const QString& filter);

// relative := full without base when full begins with base, else full.
void PathFull2Rel(QString* relative, const QString& full, const QString& base);
// full := base + path for a relative path, else path.
void PathRel2Full(const QString& path, QString* full, const QString& base);
// '/', ':' and blanks become '_'.
void ValidateFileName(QString* name);
// Ends path with exactly one separator (one trailing '/' or '\' is replaced);
// an empty path becomes "/".
void addTrailingBackslash(std::string& path);
// Removes one trailing '/' or '\', when there is one.
void removeTrailingSeparator(std::string& path);


// Archive kinds: 0 gzip (".gz"), 1 zip (".zip"), 2 compressed tar (".tgz"), -1 none.
enum ArchiveKind { kArchiveNone = -1, kArchiveGzip = 0, kArchiveZip = 1, kArchiveTgz = 2 };
int archiveType(const std::string& name);

// coastDir + dataSetFolder [+ subfolder + "/"] + name.
std::string getCoastFilePath(const AppPaths& paths, const std::string& dataSetFolder, const std::string& subfolder,
                             const std::string& name);
// includeDir + "gazetteers/" + name.
std::string getGazetteerPath(const AppPaths& paths, const std::string& name);
// localDir + "macros/" + name; an empty name gives the macro directory.
std::string getMacroPath(const AppPaths& paths, const std::string& name);
// localDir + "reference/": the reference sets exported for difference variables.
std::string getReferencePath(const AppPaths& paths);
// localDir + "palettes/" + name, with ".pal" appended to a name that lacks it;
// an empty name gives the palette directory.
std::string getPaletteFilePath(const AppPaths& paths, const std::string& name);

// What getInfoFilePath needs of a collection.
struct InfoFileSource {
  std::string directory;   // ends with '/'
  std::string name;        // without extension
  std::string sourcePath;  // file or URL it was opened from
  std::string randomTag;   // "QEL" + random text, drawn at opening
  int dataSource = 1;      // 1 station files, 2 netCDF emulation
};
// The collection's ".info" file; in the temporary directory for a remote
// source, or for an emulation in a directory we cannot write to.
std::string getInfoFilePath(const AppPaths& paths, const InfoFileSource& collection);

// TMP, else TEMP, else the system's temporary directory; ends with '/'.
std::string getSystemTempDir();

// Local 8-bit path text <-> QString.
QString toQPath(const std::string& path);
std::string fromQPath(const QString& path);

}  // namespace qel
