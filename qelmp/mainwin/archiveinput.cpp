#include "qelmp/mainwin/archiveinput.h"

#include <QFileInfo>
#include <cstdio>
#include <filesystem>

#include "platform/archive.h"
#include "platform/prompter.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/fileops.h"
#include "qelmp/mainwin/filepaths.h"

namespace qel {
namespace {

using platform::MessageIcon;

int exitCode(const platform::ProcessResult& result) {
  if (!result.started) return kCommandNotStarted;
  return result.crashed ? kCommandCrashed : result.exitCode;
}

bool hasNetCdfEnding(const std::string& path) {
  for (const char* ending : {".nc", ".NC", ".cdf", ".CDF"})
    if (path.find(ending) != std::string::npos) return true;
  return false;
}

std::string fileNameOf(const std::string& path) { return fromQPath(QFileInfo(toQPath(path)).fileName()); }

}  // namespace

int uncompressFile(StatusText& status, const std::string& archivePath, const std::string& workingDirectory,
                   const std::string& archiveName) {
  const int type = archiveType(archiveName);
  if (type == kArchiveNone) return kNotAnArchive;
  std::string dir = workingDirectory;
  addTrailingBackslash(dir);
  const std::string archive = dir + archiveName;

  bool failed = false;
  {
    ScopedStatusText shown(status, "Unzipping " + archivePath + "...");
    if (type == kArchiveGzip) {
      failed = exitCode(platform::gunzipFile(archive)) != 0;
    } else if (type == kArchiveZip) {
      failed = exitCode(platform::unzipJunkPaths(archive, dir)) > 2;
      std::error_code ec;
      std::filesystem::remove(archivePath, ec);
    } else {
      failed = exitCode(platform::untar(archive, dir, true)) != 0;
    }
  }
  if (!failed) return kUncompressed;
  return platform::prompter().ask(MessageIcon::Information, "Unzipping", "Could not unzip " + archivePath + "!",
                                  {"&OK", "&Cancel"}, 1, 1);
}

int copyInputFile(const AppPaths& paths, StatusText& status, const std::string& source, std::string& targetPath,
                  std::string& targetDirectory, std::string& targetName) {
  targetDirectory = paths.tempDir;
  targetName = fileNameOf(source);
  targetPath = targetDirectory + targetName;
  ScopedStatusText shown(status, "Copying " + source + "...");
  if (copyFile(source, targetPath) == 0) {
    setFileAttributes(targetPath, kAttrNormal);
    return kCopied;
  }
  const int button = platform::prompter().ask(MessageIcon::Information, "Copying", "File " + source + " not found!",
                                              {"&OK", "&Cancel"}, 1, 1);
  return button == 0 ? kCopyFailedOk : kCopyFailedCancel;
}

int prepareArchiveInput(const AppPaths& paths, StatusText& status, std::string& path, int& temporaryInput) {
  std::string copy, directory, name;
  if (copyInputFile(paths, status, path, copy, directory, name) != kCopied) return 0;
  if (uncompressFile(status, copy, directory, name) > kUncompressed) return 0;
  const size_t dot = copy.rfind('.');
  if (dot != std::string::npos && copy.find('/', dot) == std::string::npos) copy.erase(dot);
  if (!hasNetCdfEnding(copy)) copy += ".nc";
  path = copy;
  temporaryInput = 1;
  return 1;
}

}  // namespace qel
