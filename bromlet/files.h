#pragma once
// Small file routines: existence and size, questions before writing, line
// counting, appending, end-of-line detection and conversion, free space.
#include <cstdint>

namespace bromlet {

// Parameter block of MyGetFileName.
struct FileDialogParams {
  char filter[256] = {};     // description and pattern pairs, each NUL-terminated, ended by an empty string
  char defaultExt[11] = {};  // without the '.'
  char title[257] = {};
  char* initialDir = nullptr;
  int32_t filterIndex = 1;  // 1-based, in and out
  char* file = nullptr;     // in and out, room for 256 bytes
};

// End-of-line codes of GetEOLFileFormat.
enum EolFormat { kEolCrLf = 1, kEolLf = 2, kEolCr = 3, kEolNone = -1 };
// Conversion modes of ConvertEOLFileFormat.
enum EolConversion { kEolAddCrBeforeLf = 1, kEolAddLfAfterCr = 2, kEolDropCr = 3 };

// 1 when path is a file that can be opened for reading.
int IsFileExisting(const char* path);
// Size in bytes (0 for a null path; 0 and a message when unreadable).
int MyGetFileSize(const char* path);
// Modes 1/2 open (with an empty or the current name), 3/4 save; 1-based filter index or 0.
int MyGetFileName(int mode, FileDialogParams* p);
// 1 when path does not exist or the user agrees to overwrite it.
int AllowFileWrite(const char* path);
// 0 at once when *ask is 0; otherwise Yes gives 1, No clears *ask and gives 0.
int YesNoQuery(const char* text, const char* caption, int* ask);
// Number of pieces of up to 199 characters that contain a line feed.
int LinesInFile(const char* path);
// Copies the text of path to the open file descriptor fd; always 0.
int InsertFile(int fd, const char* path);
// Appends text and a line feed to path.
void AppendRecord(const char* path, const char* text);
int GetEOLFileFormat(const char* path);
// 1 when src was converted into dst (which may be src itself), 0 otherwise.
int ConvertEOLFileFormat(const char* dst, const char* src, int mode);
// 1 when the current directory's file system has at least bytes free.
int IsDiskSpaceAvailable(uint32_t bytes);

}  // namespace bromlet
