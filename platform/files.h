#pragma once
// File operations that stand in for the Windows file calls: copying, clearing
// the read-only attribute, unique temporary names and a guarded recursive delete.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qel::platform {

// Copies src, which must be a regular file (regular_file.h), to dst; with
// failIfExists an existing dst is left alone and the copy fails. The copy,
// with src's permissions, is written beside dst and renamed into place.
// false with errno set (regular_file.h's values included) when it fails.
bool copyFile(const std::string& src, const std::string& dst, bool failIfExists);

// Makes an existing file writable by its owner ("normal" attributes).
bool makeFileWritable(const std::string& path);

// A file name in dir that does not exist yet, "<prefix><random><suffix>".
// The file is created empty so that nobody else takes the name.
std::string createUniqueFile(const std::string& dir, const std::string& prefix, const std::string& suffix);

// Whether a new file can be made in the directory dir: 0, or the system's
// error (errno). The probe file has no name where the file system allows
// (O_TMPFILE), so that nothing is left behind whenever the program ends;
// elsewhere a named probe (".qelprobe*.tmp") is made and removed.
int directoryWriteError(const std::string& dir);
// Removes the named probes of dir that an instance ended between making and
// removing them left behind (those older than any probe that is in use).
void removeAbandonedProbes(const std::string& dir);

// Why the file at path cannot be read as a plain file ("No such file or
// directory", "Is a directory", ...); empty when it can. Opening it to
// see never waits (a FIFO or a device is refused by what it is).
std::string unreadableFileCause(const std::string& path);
// The message of a file that cannot be opened for reading (cause, then advice
// that fits it), and its caption.
inline constexpr char kFileNotOpenedCaption[] = "Error opening file ...";
std::string fileNotOpenedText(const std::string& path, const std::string& cause);

// Writes all of bytes to the open file fd, going on after a short or
// interrupted write; false when the system refuses the rest.
bool writeAll(int fd, std::string_view bytes);
// Reads up to n bytes of the open file fd from pos on into into, going on
// after a short or interrupted read: the bytes read (fewer only at the end
// of the file), -1 when the system refuses them (errno says why).
int64_t readAt(int fd, int64_t pos, void* into, size_t n);

// Forces what was written to the open file fd onto the disk (fsync); true
// when done. Fuzzing, which writes thousands of throw-away files a second,
// turns it off for the process; everything else keeps it.
bool syncToDisk(int fd);
void setSyncToDisk(bool enabled);
bool syncsToDisk();
// Asks the system to start putting bytes of the open file fd from offset on
// the disk, without waiting: a later syncToDisk then waits only for what is
// left. A hint, nothing when syncing is turned off.
void startWriteback(int fd, int64_t offset, int64_t bytes);
// Asks the system to take the disk's blocks for bytes of the open file fd
// from offset on at once, the file's size kept: a file then filled front
// to back takes no blocks page by page. A hint: false where the file
// system cannot, or has no room (the writes then say so themselves).
bool reserveFileBlocks(int fd, int64_t offset, int64_t bytes);
// Gives back the blocks taken beyond the end of the open file fd
// (reserveFileBlocks); false when the system refuses.
bool releaseBlocksBeyondEnd(int fd);
// Tells the system that bytes of the open file fd from offset on will not
// be read again soon: their pages in its cache go back to it at once, for
// the writes that follow to take. A hint; a later read takes them from the
// disk.
void dropCachedPages(int fd, int64_t offset, int64_t bytes);

// The buffer to give a file that would like `wanted` bytes. Fuzzing, whose
// files hold a few kilobytes and live for one input, caps it at a size the
// allocator keeps at hand, where each input would map and unmap a megabyte;
// everything else gets what it asks for.
size_t fileBufferBytes(size_t wanted);
void capFileBuffers(size_t bytes);

// Removes path and everything below it, but only when path is a non-empty
// path lying strictly inside root (after resolving "." and ".."); false otherwise.
bool removeTreeInside(const std::string& path, const std::string& root);

}  // namespace qel::platform
