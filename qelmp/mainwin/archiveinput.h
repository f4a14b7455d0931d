#pragma once
// Compressed input files: copying them into the temporary directory and
// unpacking them with the system's gzip, unzip and tar.
#include <string>

#include "qelmp/mainwin/statustext.h"
#include "qelmp/session/files/apppaths.h"

namespace qel {

// Result of uncompressFile when the decompression ran without a detected failure.
inline constexpr int kUncompressed = -1;
// Result of uncompressFile for a name without an archive ending.
inline constexpr int kNotAnArchive = 10;

// Unpacks archiveName (relative to workingDirectory, where the output goes):
// ".gz" with gzip (exit code 0 is success), ".zip" with unzip (0, 1 or 2;
// the archive is removed afterwards in any case), ".tgz" with tar. Returns -1
// on success, 10 for a name without those endings, and after a failure the
// button ("&OK" 0, "&Cancel" 1) that closed "Could not unzip %s!".
// shownName: the archive as the user named it, for the messages (empty:
// archivePath, which may be a copy of it).
int uncompressFile(StatusText& status, const std::string& archivePath, const std::string& workingDirectory,
                   const std::string& archiveName, const std::string& shownName = {});

// Results of copyInputFile.
enum CopyInputResult { kCopied = 0, kCopyFailedOk = 1, kCopyFailedCancel = 2 };

// Copies source into the temporary directory (made writable): targetPath,
// targetDirectory and targetName receive where it went. 0 when copied;
// otherwise, after "File %s not found!", 1 for "&OK" and 2 for "&Cancel".
int copyInputFile(const AppPaths& paths, StatusText& status, const std::string& source, std::string& targetPath,
                  std::string& targetDirectory, std::string& targetName);

// Copies the archive named by path into the temporary directory and unpacks it
// there; path then names the netCDF file to open (the name without the
// archive ending, with ".nc" when it has no netCDF ending) and temporaryInput
// is set. 1 when ready, 0 when copying or unpacking failed (path unchanged).
int prepareArchiveInput(const AppPaths& paths, StatusText& status, std::string& path, int& temporaryInput);

}  // namespace qel
