#pragma once
// Opening a file of the user's folders so that nothing put in its place can
// hold the program up or pass for the file: an open of a FIFO waits until
// somebody opens its other end, and a device would be read for ever. The
// open never waits (O_NONBLOCK, O_NOCTTY), and what it opened must be a
// regular file, told by fstat of the open descriptor, not by a stat before
// that somebody could make true and then false; anything else is closed
// again and refused with an error that says what it is.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace qel::platform {

// errno values, beyond the system's, of a path that is not a regular file
// (a folder gives EISDIR). fileErrorText tells them.
enum NotRegularFileError : int {
  kIsFifoError = 0x4000,
  kIsDeviceError,
  kIsSocketError,
  kIsSymbolicLinkError,  // only where symbolic links are not followed (O_NOFOLLOW)
};

// open(2) of path with flags (O_CLOEXEC is added) that gives a descriptor of
// a regular file only; -1 and errno otherwise. With O_NOFOLLOW a symbolic
// link is refused as kIsSymbolicLinkError. status, when given, receives the
// open file's fstat, which the check made anyway.
int openRegularFile(const std::string& path, int flags, mode_t mode = 0666, struct stat* status = nullptr);

// The same as a stream, mode as for fopen ("r", "rb+", "w", "a", ...).
std::FILE* openRegularStream(const std::string& path, const char* mode);

// A regular file or a pipe (a FIFO, a shell's <(...)) opened for reading as
// a stream, for text another program may feed line by line. The open never
// waits: read from a pipe nobody writes to, the stream ends at once; only a
// writer that holds the pipe open makes a read wait for its next line.
std::FILE* openRegularOrPipeForReading(const std::string& path);

// Up to limit bytes from the start of the regular file path into bytes;
// false (errno set) when it cannot be opened or read.
bool readRegularFile(const std::string& path, std::string& bytes, size_t limit = SIZE_MAX);

// The error openRegularFile would give for what is at path now (a symbolic
// link followed), for a message about a file not opened yet: 0 for a regular
// file or nothing at all.
int notRegularFileError(const std::string& path);

// The text of an errno value as strerror gives it, the values above
// included ("Is a FIFO (named pipe), not a regular file").
std::string fileErrorText(int error);

}  // namespace qel::platform
