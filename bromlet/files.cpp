/*
 * Answers questions about files, asks the user before choosing or overwriting one, and reads,
 * appends or converts text. Files are opened through the platform layer's regular-file helpers,
 * and dialogs and messages go through its prompter functions. Most routines report failure through
 * their return value alone; MyGetFileSize also shows a message. MyGetFileName is the longest path:
 * it prepares the name, runs the dialog, completes and cleans the result, then has AllowFileWrite
 * confirm it.
 */
#include "bromlet/files.h"

#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bromlet/paths.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"

namespace fs = std::filesystem;
using qel::platform::MessageIcon;

namespace bromlet {
namespace {

bool isReadableFile(const char* path) {
  // A null path takes the same way out as a failed open. The descriptor serves only as a test and
  // is closed at once.
  const int fd = path ? qel::platform::openRegularFile(path, O_RDONLY) : -1;
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Filter pairs "description\0pattern\0...\0\0" as prompter filters.
std::vector<qel::platform::FileFilter> parseFilterPairs(const char* filter, size_t size) {
  std::vector<qel::platform::FileFilter> filters;
  size_t pos = 0;
  // "All\0*.*\0\0" moves pos from 0 to 4 to 8, where the empty string ends the list. strnlen and
  // the checks against size keep the scan inside the field even without that end mark; a
  // description without a pattern is dropped.
  while (pos < size && filter[pos]) {
    const std::string description(filter + pos, strnlen(filter + pos, size - pos));
    pos += description.size() + 1;
    if (pos >= size) break;
    const std::string pattern(filter + pos, strnlen(filter + pos, size - pos));
    pos += pattern.size() + 1;
    filters.push_back({description, pattern});
  }
  return filters;
}

// Splits a chosen path, makes its name a valid file name and joins it again.
void cleanFileName(char* file) {
  // Only the name part is validated, so the separators in the directory part are left alone. file
  // is both input and output and must have room for kPathCapacity bytes.
  char dir[kPathCapacity], name[kPathCapacity];
  dcmpnam(file, dir, name);
  ValidateFileName(name);
  const std::string joined = std::string(dir) + name;
  std::snprintf(file, kPathCapacity, "%s", joined.c_str());
}

}  // namespace

int IsFileExisting(const char* path) { return isReadableFile(path) ? 1 : 0; }

int MyGetFileSize(const char* path) {
  if (!path) return 0;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // On an error size holds no usable value, so both causes are checked before it is read. The
  // platform's explanation is preferred to the system's text.
  if (const std::string cause = qel::platform::unreadableFileCause(path); !cause.empty() || ec) {
    qel::platform::showMessage(MessageIcon::Warning, qel::platform::kFileNotOpenedCaption,
                               qel::platform::fileNotOpenedText(path, cause.empty() ? ec.message() : cause));
    return 0;
  }
  // Sizes beyond the int range are reported as INT_MAX instead of turning negative.
  return size > static_cast<uintmax_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}

int MyGetFileName(int mode, FileDialogParams* p) {
  if (mode < 1 || mode > 4 || !p || !p->file) return 0;
  // Modes 1 and 3 start with an empty name, so the caller's old name is gone even if the dialog is
  // cancelled.
  if (mode == 1 || mode == 3) p->file[0] = '\0';
  if (mode == 4) cleanFileName(p->file);

  qel::platform::FileDialogRequest request;
  request.mode = mode <= 2 ? qel::platform::FileDialogRequest::Mode::Open
                           : qel::platform::FileDialogRequest::Mode::Save;
  request.caption = p->title;
  request.directory = p->initialDir ? p->initialDir : "";
  request.fileName = p->file;
  request.filters = parseFilterPairs(p->filter, sizeof p->filter);
  // The caller counts filters from 1, the prompter from 0: 3 becomes 2 here and 3 again on return.
  // Zero or less selects the first.
  request.filterIndex = p->filterIndex > 0 ? p->filterIndex - 1 : 0;

  const auto chosen = qel::platform::prompter().chooseFile(request);
  if (!chosen.accepted || chosen.path.empty()) return 0;
  std::snprintf(p->file, kPathCapacity, "%s", chosen.path.c_str());
  if (mode >= 3) {
    // "out" with default extension "dat" becomes "out.dat", while "out.txt" stays. This comes
    // before cleaning and the overwrite question, so that the question is about the final name.
    if (p->defaultExt[0] && fs::path(p->file).extension().empty())
      std::snprintf(p->file, kPathCapacity, "%s.%s", chosen.path.c_str(), p->defaultExt);
    cleanFileName(p->file);
    // A refusal returns 0 with the chosen path already in file but filterIndex unchanged.
    if (!AllowFileWrite(p->file)) return 0;
  }
  p->filterIndex = chosen.filterIndex + 1;
  return p->filterIndex;
}

int AllowFileWrite(const char* path) {
  std::error_code ec;
  if (!path || !fs::exists(path, ec)) return 1;
  char text[600];
  std::snprintf(text, sizeof text, "File %s exists!\n\nOverwrite it?", path);
  return qel::platform::askYesNo(MessageIcon::Warning, "Confirm Overwrite ...", text) ? 1 : 0;
}

int YesNoQuery(const char* text, const char* caption, int* ask) {
  // After one No the cleared flag answers further calls without a dialog until the caller sets it
  // again.
  if (!ask || *ask == 0) return 0;
  if (qel::platform::askYesNo(MessageIcon::Warning, caption, text)) return 1;
  *ask = 0;
  return 0;
}

int LinesInFile(const char* path) {
  std::FILE* f = path ? qel::platform::openRegularStream(path, "r") : nullptr;
  if (!f) return 0;
  char piece[200];
  int count = 0;
  // A line longer than 199 characters arrives in several pieces, of which only the last has the
  // line feed, so it counts once. A last line without a line feed is not counted: "a\nb" gives 1.
  while (std::fgets(piece, sizeof piece, f))
    if (std::strchr(piece, '\n')) ++count;
  std::fclose(f);
  return count;
}

int InsertFile(int fd, const char* path) {
  std::FILE* f = path ? qel::platform::openRegularStream(path, "r") : nullptr;
  if (!f) return 0;
  char piece[500];
  while (std::fgets(piece, sizeof piece, f)) {
    const size_t n = std::strlen(piece);
    // A short or failed write ends the copy. fd stays open and belongs to the caller.
    if (::write(fd, piece, n) != static_cast<ssize_t>(n)) break;
  }
  std::fclose(f);
  return 0;
}

void AppendRecord(const char* path, const char* text) {
  // The file is opened and closed for each record, so a record is handed over before the next one
  // starts. Failure to open is silent.
  std::FILE* f = path ? qel::platform::openRegularStream(path, "a+") : nullptr;
  if (!f) return;
  std::fprintf(f, "%s\n", text);
  std::fclose(f);
}

int GetEOLFileFormat(const char* path) {
  std::FILE* f = path ? qel::platform::openRegularStream(path, "rb") : nullptr;
  if (!f) return kEolNone;
  int result = kEolNone;
  for (int c = std::getc(f); c != EOF; c = std::getc(f)) {
    if (c == '\n') {
      result = kEolLf;
      break;
    }
    if (c == '\r') {
      // The first line end decides for the whole file. A carriage return as the last byte is
      // followed by EOF, which counts as kEolCr.
      result = std::getc(f) == '\n' ? kEolCrLf : kEolCr;
      break;
    }
  }
  std::fclose(f);
  return result;
}

int ConvertEOLFileFormat(const char* dst, const char* src, int mode) {
  if (!dst || !src || mode < kEolAddCrBeforeLf || mode > kEolDropCr) return 0;
  std::FILE* in = qel::platform::openRegularStream(src, "rb");
  if (!in) return 0;
  // Made whole before dst is written, so that dst may be src itself.
  std::string text;
  for (int c = std::getc(in); c != EOF; c = std::getc(in)) {
    // Each character is handled without regard to its neighbours: mode 1 turns "a\nb" into
    // "a\r\nb" and expects bare line feeds as input.
    if (mode == kEolAddCrBeforeLf && c == '\n') text += '\r';
    if (mode == kEolDropCr && c == '\r') continue;
    text += static_cast<char>(c);
    if (mode == kEolAddLfAfterCr && c == '\r') text += '\n';
  }
  // The error flag must be read before the stream is closed; a partial read must not replace dst.
  const bool read = !std::ferror(in);
  std::fclose(in);
  if (!read || !qel::platform::writeOutputFile(dst, text)) return 0;
  qel::platform::makeFileWritable(dst);
  return 1;
}

int IsDiskSpaceAvailable(uint32_t bytes) {
  std::error_code ec;
  // If the current directory can't be determined the path is empty, the space query fails too, and
  // the answer is 0.
  const auto info = fs::space(fs::current_path(ec), ec);
  return !ec && info.available >= bytes ? 1 : 0;
}

}  // namespace bromlet
