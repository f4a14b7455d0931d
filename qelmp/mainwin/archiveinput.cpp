#include "qelmp/mainwin/archiveinput.h"

#include <QFileInfo>
#include <cstdio>
#include <filesystem>

#include "platform/archive.h"
#include "platform/archive_check.h"
#include "platform/process.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/session/files/fileops.h"
#include "qelmp/session/files/filepaths.h"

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

// The message box after an unpacking that failed or was refused: the button
// that closed it ("&OK" 0, "&Cancel" 1).
int toldFailure(const std::string& text) {
  return platform::prompter().ask(MessageIcon::Information, "Unzipping", text, {"&OK", "&Cancel"}, 1, 1);
}

// What refuses the archive at path before anything is unpacked from it
// (archive_check.h), as the text to tell; empty when it may be unpacked.
std::string refusal(const std::string& path, const std::string& shownPath, platform::ArchiveFormat format) {
  const platform::ArchiveCheck check = platform::checkArchiveFile(path, format);
  return check.refusal == platform::ArchiveRefusal::None ? std::string()
                                                         : platform::archiveRefusalText(shownPath, format, check);
}

// A compressed tar: gzip makes "<name>.tar" of "<name>.tgz", which is looked
// into before tar unpacks it. False when a step failed; refused then holds
// the text of a refusal naming the archive as shown.
bool unpackTgz(const std::string& archive, const std::string& shown, const std::string& dir, std::string& refused) {
  if (exitCode(platform::gunzipFile(archive)) != 0) return false;
  const std::string tar = archive.substr(0, archive.size() - 4) + ".tar";
  refused = refusal(tar, shown, platform::ArchiveFormat::Tar);
  const bool unpacked = refused.empty() && exitCode(platform::untar(tar, dir, false)) == 0;
  std::error_code ec;
  std::filesystem::remove(tar, ec);
  return unpacked;
}

}  // namespace

int uncompressFile(StatusText& status, const std::string& archivePath, const std::string& workingDirectory,
                   const std::string& archiveName, const std::string& shownName) {
  const int type = archiveType(archiveName);
  if (type == kArchiveNone) return kNotAnArchive;
  std::string dir = workingDirectory;
  addTrailingBackslash(dir);
  const std::string archive = dir + archiveName;
  const std::string& shown = shownName.empty() ? archivePath : shownName;

  bool failed = false;
  std::string refused;
  {
    ScopedStatusText unzipping(status, "Unzipping " + shown + "...");
    if (type == kArchiveGzip) {
      refused = refusal(archive, shown, platform::ArchiveFormat::Gzip);
      failed = !refused.empty() || exitCode(platform::gunzipFile(archive)) != 0;
    } else if (type == kArchiveZip) {
      refused = refusal(archive, shown, platform::ArchiveFormat::Zip);
      failed = !refused.empty() || exitCode(platform::unzipJunkPaths(archive, dir)) > 2;
      std::error_code ec;
      std::filesystem::remove(archivePath, ec);
    } else {
      failed = !unpackTgz(archive, shown, dir, refused);
    }
  }
  if (!failed) return kUncompressed;
  return toldFailure(refused.empty() ? "Could not unzip " + shown + "!" : refused);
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
  // Something else than a regular file (a FIFO) is never read: said so.
  const int irregular = platform::notRegularFileError(source);
  const std::string text = irregular ? "File " + source + " cannot be read: " + platform::fileErrorText(irregular) + "."
                                     : "File " + source + " not found!";
  const int button = platform::prompter().ask(MessageIcon::Information, "Copying", text, {"&OK", "&Cancel"}, 1, 1);
  return button == 0 ? kCopyFailedOk : kCopyFailedCancel;
}

int prepareArchiveInput(const AppPaths& paths, StatusText& status, std::string& path, int& temporaryInput) {
  std::string copy, directory, name;
  if (copyInputFile(paths, status, path, copy, directory, name) != kCopied) return 0;
  if (uncompressFile(status, copy, directory, name, path) > kUncompressed) return 0;
  const size_t dot = copy.rfind('.');
  if (dot != std::string::npos && copy.find('/', dot) == std::string::npos) copy.erase(dot);
  if (!hasNetCdfEnding(copy)) copy += ".nc";
  path = copy;
  temporaryInput = 1;
  return 1;
}

}  // namespace qel
