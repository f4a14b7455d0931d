#include "qelmp/io/import/staging.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "bromlet/files.h"
#include "bromlet/strings.h"
#include "platform/archive.h"
#include "platform/cnumeric.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/import/whp_fields.h"

namespace qel {

namespace fs = std::filesystem;

StagedFile::~StagedFile() {
  if (folder.empty()) return;
  // remove_all removes a symbolic link itself, never what it points to.
  std::error_code ec;
  fs::remove_all(folder, ec);
}

int removeDirectory(CollectionHost& host, const std::string& workingDirectory, const std::string& target,
                    const std::string& message) {
  const std::string previous = host.runStatus().statusText();
  host.runStatus().setStatusText(message);
  const std::string path = target.empty() || fs::path(target).is_absolute() ? target : workingDirectory + "/" + target;
  const bool removed = !target.empty() && platform::removeTreeInside(path, host.temporaryDirectory());
  host.runStatus().setStatusText(previous);
  return removed ? 0 : 1;
}

int makeTempFileName(const std::string& tempDir, std::string& path) {
  if (bromlet::GetEOLFileFormat(path.c_str()) != bromlet::kEolCr) return 0;
  const std::string source = path;
  path = tempDir + "QEL_" + fs::path(source).filename().string();
  return bromlet::ConvertEOLFileFormat(path.c_str(), source.c_str(), bromlet::kEolAddLfAfterCr) ? 1 : -1;
}

LineEndConvertedInput::LineEndConvertedInput(const std::string& tempDir, const std::string& source) : path_(source) {
  result_ = makeTempFileName(tempDir, path_);
}

LineEndConvertedInput::~LineEndConvertedInput() {
  if (result_ != 0) std::remove(path_.c_str());
}

int copyImportFiles(CollectionHost& host, const std::string& source, StagedFile& staged) {
  std::error_code ec;
  const std::string temporary = host.temporaryDirectory();
  fs::create_directories(temporary, ec);
  std::string pattern = temporary + "importXXXXXX";
  // mkdtemp creates the folder or fails; it never opens what lies at its name.
  if (::mkdtemp(pattern.data())) staged.folder = pattern + "/";
  staged.source = source;
  staged.name = fs::path(source).filename().string();
  staged.destination = staged.folder + staged.name;
  host.runStatus().setStatusText("Copying " + source + "...");
  const bool copied = !staged.folder.empty() && !staged.name.empty() &&
                      platform::copyFile(source, staged.destination, false);
  const int error = copied ? 0 : errno;
  int result = 0;
  if (copied) {
    fs::permissions(staged.destination, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  } else {
    // A file that is there but cannot be copied (a FIFO, a full disk) is
    // told by what stands in the way, not as missing.
    const std::string text = staged.folder.empty() ? "Could not make a working folder in " + temporary + "!"
                             : error == ENOENT || error == 0
                                 ? "File " + source + " not found!"
                                 : "File " + source + " could not be copied: " + platform::fileErrorText(error) + "!";
    result = platform::prompter().ask(platform::MessageIcon::Information, "Copying", text, {"&OK", "&Cancel"}, 1, -1) == 0
                 ? 1
                 : 2;
  }
  host.runStatus().setStatusText("");
  return result;
}

namespace {

bool succeeded(const platform::ProcessResult& r, int worstExitCode) {
  return r.started && !r.crashed && r.exitCode <= worstExitCode;
}

// "Could not <verb> <the user's archive>!" and why: the tool that failed and
// how, never the name of the working copy it was given.
std::string toolFailureText(const char* verb, const std::string& source, const char* tool,
                            const platform::ProcessResult& r) {
  std::string why;
  if (!r.started)
    why = std::string(tool) + " could not be started.";
  else if (r.timedOut)
    why = std::string(tool) + " took too long and was ended.";
  else if (r.crashed)
    why = std::string(tool) + " ended abnormally.";
  else
    why = platform::cformat("%s ended with exit code %d: what the archive holds is damaged, cut short or of "
                            "another kind.",
                            tool, r.exitCode);
  return std::string("Could not ") + verb + " " + source + "!\n\n" + why;
}

// 1 "&OK", 2 "&Cancel" after a failed unpacking.
int askAfterFailure(const std::string& caption, const std::string& text, int defaultButton) {
  return platform::prompter().ask(platform::MessageIcon::Information, caption, text, {"&OK", "&Cancel"},
                                  defaultButton, 1) == 1
             ? 2
             : 1;
}

// The name gzip gives what it unpacks from path: ".gz" goes, ".tgz"
// becomes ".tar".
std::string gunzippedName(std::string path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return path;
  const bool tarred = whp::lowerCase(path.substr(dot)) == ".tgz";
  path.resize(dot);
  if (tarred) path += ".tar";
  return path;
}

// The staged copy under a name of ours, which the unpacking tools are
// given: a program's arguments are passed as text, which would replace the
// bytes of a user's name that are not text (a Latin-1 name) and name a
// file that is not there. Empty, the rename's cause in why, when it fails.
std::string toolName(const StagedFile& staged, std::string& why) {
  const std::string name = staged.folder + ".staged" + fs::path(staged.name).extension().string();
  std::error_code ec;
  fs::rename(staged.destination, name, ec);
  if (!ec) return name;
  why = ec.message();
  return {};
}

int toldRenameFailure(const StagedFile& staged, const std::string& why) {
  return askAfterFailure("Unzipping", "Could not unzip " + staged.source + "!\n\n" + why + ".", 0);
}

}  // namespace

int checkStagedArchive(const std::string& path, const std::string& source, platform::ArchiveFormat format,
                       const std::string& caption) {
  const platform::ArchiveCheck check = platform::checkArchiveFile(path, format);
  if (check.refusal == platform::ArchiveRefusal::None) return 0;
  return askAfterFailure(caption, platform::archiveRefusalText(source, format, check), 1);
}

namespace {

// After a tool unpacked into folder: whatever it made that is not a plain
// file or folder (which the check before should have kept it from making)
// is refused as the archive's member. As checkStagedArchive.
int checkUnpacked(const StagedFile& staged, platform::ArchiveFormat format, const std::string& caption) {
  const platform::ArchiveCheck check = platform::checkUnpackedFolder(staged.folder);
  if (check.refusal == platform::ArchiveRefusal::None) return 0;
  return askAfterFailure(caption, platform::archiveRefusalText(staged.source, format, check), 1);
}

}  // namespace

int unzipStagedArchive(CollectionHost& host, const StagedFile& staged) {
  using platform::ArchiveFormat;
  if (const int refused = checkStagedArchive(staged.destination, staged.source, ArchiveFormat::Zip, "Unzipping")) {
    std::remove(staged.destination.c_str());
    return refused;
  }
  std::string why;
  const std::string archive = toolName(staged, why);
  if (archive.empty()) return toldRenameFailure(staged, why);
  host.runStatus().setStatusText("Unzipping " + staged.destination + "...");
  const platform::ProcessResult r = platform::unzipJunkPaths(archive, staged.folder);
  std::remove(archive.c_str());
  host.runStatus().setStatusText("");
  // unzip's exit codes 1 and 2 are warnings: the members were extracted.
  if (!succeeded(r, 2)) return askAfterFailure("Unzipping", toolFailureText("unzip", staged.source, "unzip", r), 0);
  return checkUnpacked(staged, ArchiveFormat::Zip, "Unzipping");
}

int gunzipStagedArchive(CollectionHost& host, StagedFile& staged) {
  if (const int refused =
          checkStagedArchive(staged.destination, staged.source, platform::ArchiveFormat::Gzip, "Unzipping"))
    return refused;
  std::string why;
  const std::string archive = toolName(staged, why);
  if (archive.empty()) return toldRenameFailure(staged, why);
  host.runStatus().setStatusText("Unzipping " + staged.destination + "...");
  const platform::ProcessResult r = platform::gunzipFile(archive);
  host.runStatus().setStatusText("");
  if (!succeeded(r, 0)) return askAfterFailure("Unzipping", toolFailureText("unzip", staged.source, "gzip", r), 0);
  // A tar file is unpacked from the name of ours; a single file takes the
  // user's name, byte for byte.
  const bool tarred = whp::lowerCase(fs::path(gunzippedName(staged.name)).extension().string()) == ".tar";
  staged.destination = tarred ? gunzippedName(archive) : gunzippedName(staged.destination);
  staged.name = gunzippedName(staged.name);
  std::error_code ec;
  if (!tarred) fs::rename(gunzippedName(archive), staged.destination, ec);
  return ec ? toldRenameFailure(staged, ec.message()) : 0;
}

int untarStagedArchive(CollectionHost& host, const StagedFile& staged, const std::string& tarPath) {
  using platform::ArchiveFormat;
  if (const int refused = checkStagedArchive(tarPath, staged.source, ArchiveFormat::Tar, "Unpacking")) {
    std::remove(tarPath.c_str());
    return refused;
  }
  host.runStatus().setStatusText("Unpacking " + tarPath + "...");
  const platform::ProcessResult r = platform::untar(tarPath, staged.folder, false);
  host.runStatus().setStatusText("");
  std::remove(tarPath.c_str());
  if (!succeeded(r, 0)) return askAfterFailure("Unpacking", toolFailureText("unpack", staged.source, "tar", r), 1);
  return checkUnpacked(staged, ArchiveFormat::Tar, "Unpacking");
}

bool namesArchive(const std::string& name, const std::string& extension) {
  std::string upper = extension;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name.find(extension) != std::string::npos || name.find(upper) != std::string::npos;
}

int stageImportInput(CollectionHost& host, const std::string& source, ArchiveUnpacking unpacking,
                     StagedFile& staged) {
  if (const int failed = copyImportFiles(host, source, staged)) return failed;
  switch (unpacking) {
    case ArchiveUnpacking::None: return 0;
    case ArchiveUnpacking::Zip: return unzipStagedArchive(host, staged);
    case ArchiveUnpacking::Gzip: return gunzipStagedArchive(host, staged);
    case ArchiveUnpacking::GzipTar:
      if (const int failed = gunzipStagedArchive(host, staged)) return failed;
      return untarStagedArchive(host, staged, staged.destination);
  }
  return 0;
}

bool holdsAnyFile(const StagedFile& staged) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(staged.folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->symlink_status(ec).type() == fs::file_type::regular) return true;
  return false;
}

std::string withExtension(const std::string& path, const std::string& extension) {
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  bromlet::rmext(name.data());
  return std::string(name.data()) + extension;
}

std::vector<std::string> matchingFiles(const std::string& folder, const std::string& suffix, int64_t* totalSize) {
  std::vector<std::string> names;
  int64_t total = 0;
  const std::string wanted = whp::lowerCase(suffix);
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    std::error_code ignored;
    if (e.symlink_status(ignored).type() != fs::file_type::regular) continue;
    const std::string name = e.path().filename().string();
    const std::string lower = whp::lowerCase(name);
    if (lower.size() < wanted.size() || lower.compare(lower.size() - wanted.size(), wanted.size(), wanted) != 0)
      continue;
    names.push_back(name);
    total += static_cast<int64_t>(e.file_size(ignored));
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return whp::lowerCase(a) < whp::lowerCase(b); });
  if (totalSize) *totalSize = total;
  return names;
}

}  // namespace qel
