#pragma once
// The working folders of importers that unpack archives or must not touch
// their input in place: one private folder per staged input, made in the
// temporary directory under a name nobody else can have taken.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive_check.h"

namespace qel {

class CollectionHost;

// A staged input. Its folder ("import" and six random characters, mode
// 0700) belongs to this run alone, so that neither another run nor another
// user of a shared temporary directory can read, replace or plant files in
// it; it goes, with everything in it, when the object goes. Removing it
// never follows a symbolic link.
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  std::string source;       // the file copied
  std::string destination;  // the copy
  std::string folder;       // where it went, ending with '/'
  std::string name;         // file name of the source
};

// Makes the staged input's private folder and copies source into it.
// 0 copied; when the folder cannot be made or the copy fails, 1 the user
// answered "&OK", 2 "&Cancel".
int copyImportFiles(CollectionHost& host, const std::string& source, StagedFile& staged);

// Whether the archive at path, the staged copy of source, may be unpacked:
// an archive that holds a link, a device, an encrypted member or one outside
// its folder, or that is not of its format, is refused whole (archive_check.h),
// and the message (with caption) names source and the member. 0 when it may;
// otherwise the button that closed the message: 1 "&OK", 2 "&Cancel".
int checkStagedArchive(const std::string& path, const std::string& source, platform::ArchiveFormat format,
                       const std::string& caption);

// Unpacks the staged ".zip" into its folder, without member folders, and
// deletes the copy. 0 unpacked; otherwise the button that closed the
// message of checkStagedArchive or "Could not unzip %s!": 1 "&OK", 2 "&Cancel".
int unzipStagedArchive(CollectionHost& host, const StagedFile& staged);

// Runs "gzip -d" on the staged ".gz" copy; destination and name then name
// what gzip wrote: without their ".gz", or with ".tar" for ".tgz". 0 done,
// otherwise as unzipStagedArchive.
int gunzipStagedArchive(CollectionHost& host, StagedFile& staged);

// Unpacks the tar file tarPath (what the staged copy became) into the staged
// folder and deletes it. 0 unpacked; otherwise the button that closed the
// message of checkStagedArchive or "Could not unpack %s!": 1 "&OK", 2 "&Cancel".
int untarStagedArchive(CollectionHost& host, const StagedFile& staged, const std::string& tarPath);

// Whether name is taken for an archive of extension (".zip", ".gz",
// ".tgz"): it contains the extension in lower or in upper case.
bool namesArchive(const std::string& name, const std::string& extension);

// What is done with a staged copy.
enum class ArchiveUnpacking {
  None,     // kept as copied
  Zip,      // unzipped into its folder
  Gzip,     // the one file it holds unpacked beside it
  GzipTar,  // a gzip-compressed tar archive unpacked into its folder
};

// Copies source into its staged folder and unpacks it there. 0 done;
// otherwise the button that closed the message of the step that failed:
// 1 "&OK", 2 "&Cancel".
int stageImportInput(CollectionHost& host, const std::string& source, ArchiveUnpacking unpacking,
                     StagedFile& staged);

// Whether the staged input's folder holds a file: an archive may unpack to
// nothing at all.
bool holdsAnyFile(const StagedFile& staged);

// The path with its extension replaced by extension (".nc").
std::string withExtension(const std::string& path, const std::string& extension);

// Names of the plain files in folder whose name ends with suffix (case
// ignored), sorted by name ignoring case, and their total size; a symbolic
// link is never taken for the file it names.
std::vector<std::string> matchingFiles(const std::string& folder, const std::string& suffix, int64_t* totalSize);

// Removes the directory tree target (relative to workingDirectory unless
// absolute), but only a non-empty path inside the temporary directory,
// showing message in the status bar meanwhile and the text shown before
// afterwards. 0 when removed, 1 otherwise.
int removeDirectory(CollectionHost& host, const std::string& workingDirectory, const std::string& target,
                    const std::string& message);

// For a file whose lines end in a lone CR: writes a copy with CR LF line ends
// as tempDir + "QEL_" + its name and lets path name it (1), or -1 when that
// failed (path then names the planned copy). 0, path unchanged, for any
// other file and for one that cannot be read.
int makeTempFileName(const std::string& tempDir, std::string& path);

// An input file as an importer reads it: through makeTempFileName's copy
// when its lines end in a lone CR. The copy goes with this object.
class LineEndConvertedInput {
 public:
  LineEndConvertedInput(const std::string& tempDir, const std::string& source);
  ~LineEndConvertedInput();
  LineEndConvertedInput(const LineEndConvertedInput&) = delete;
  LineEndConvertedInput& operator=(const LineEndConvertedInput&) = delete;

  // The copy could not be written.
  bool failed() const { return result_ < 0; }
  // The file to read.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int result_ = 0;
};

}  // namespace qel
