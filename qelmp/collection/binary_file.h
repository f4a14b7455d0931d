#pragma once
// A binary file opened with the standard buffered functions that remembers
// its position, so that consecutive reads or writes need no seek; it seeks
// only when the next access is elsewhere or changes direction.
//
// Part of the collection store's file layer (file_steps.h): every change it
// makes passes fileStep() first, and every failure is noted with the file.
#include <sys/uio.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "platform/background_sync.h"
#include "qelmp/collection/file_steps.h"

namespace qel {

class BinaryFile {
 public:
  static constexpr size_t kDefaultBuffer = size_t{1} << 16;

  BinaryFile() = default;
  ~BinaryFile() { close(); }
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // mode as for fopen ("rb", "rb+", "wb+"); a path that is no regular file
  // is refused (regular_file.h).
  bool open(const std::string& path, const char* mode, size_t bufferBytes = kDefaultBuffer);
  // false when data still buffered could not be written.
  bool close();
  // Closes without writing what is still buffered: for data being undone.
  void abandon();
  bool isOpen() const { return file_ != nullptr; }
  // The system's descriptor of the open file, -1 when none.
  int descriptor() const { return file_ ? fileno(file_) : -1; }
  const std::string& path() const { return path_; }

  bool readAt(int64_t pos, void* buffer, size_t bytes);
  // The bytes [pos, pos + bytes) where the handle holds them read ahead,
  // valid until its next call: for a reader that only looks at them. Null
  // when the handle has written, or they are more than it reads ahead or
  // cannot be read; readAt then reads them, or says why not. Inline: a
  // reader of record after record mostly finds them held.
  const unsigned char* readInPlace(int64_t pos, size_t bytes) {
    if (pos < readAheadStart_ || pos + static_cast<int64_t>(bytes) > readAheadStart_ + readAheadLength_)
      return readAheadFrom(pos, bytes);
    pos_ = pos + static_cast<int64_t>(bytes);
    last_ = Access::Read;
    // The stream stays where its own last access left it: its next one seeks.
    streamBehind_ = true;
    return readAhead_.get() + (pos - readAheadStart_);
  }
  // Up to bytes from pos straight into buffer, past this handle's buffer:
  // for large reads of a file that this handle has not written to since
  // its last flush. The bytes read (fewer at the end of the file), -1 on
  // failure.
  int64_t readDirect(int64_t pos, void* buffer, size_t bytes);
  bool writeAt(int64_t pos, const void* buffer, size_t bytes);
  // The pieces one after the other from pos on, written straight from where
  // they lie, past this handle's buffer (which goes first): for data
  // gathered from many places, such as the blocks of a mapped file. The
  // pieces are used up as they go out.
  bool writeGathered(int64_t pos, std::span<iovec> pieces);
  bool flush();
  // Flushes and lets the system start putting the whole pages written so
  // far on the disk while the writer goes on, every few megabytes with a
  // sync in the background: a sync after many megabytes then waits for the
  // last of them only. For a file written front to back.
  bool startWriteback();
  // Takes the disk's blocks for [pos, pos + bytes) at once, for a file
  // about to be filled that far: taken page by page as the writes come,
  // each take waited for the file's block map whenever the system was
  // putting earlier pages on the disk. What lies beyond the file's end at
  // its next sync or close goes back then. A hint, nothing where the file
  // system cannot.
  void reserve(int64_t pos, int64_t bytes);
  // Flushes and asks the system to put the file's data on the disk.
  bool sync();
  // sync() of every open file among files, the waits for the disk
  // overlapping: a commit then waits about as long as its slowest file, not
  // the sum of all. The steps are taken in the order given; false, with the
  // first failure in that order noted, when any file failed.
  static bool syncTogether(std::span<BinaryFile* const> files);
  static bool syncTogether(std::initializer_list<BinaryFile*> files) { return syncTogether({files.begin(), files.size()}); }
  // Size of the file in bytes, -1 when unknown.
  int64_t size();
  // The position after the last access (-1 when unknown).
  int64_t position() const { return pos_; }
  // The next access seeks, which drops what was read ahead: for a reader of
  // bytes that another handle of the same file has written since.
  void discardBuffer();

 private:
  enum class Access { None, Read, Write };
  bool seekFor(int64_t pos, Access access);
  // readInPlace of bytes not held: read ahead from about pos when the
  // handle has not written and they are few enough.
  const unsigned char* readAheadFrom(int64_t pos, size_t bytes);
  // Where to read ahead from for the bytes [pos, end), width at most.
  int64_t readAheadStart(int64_t pos, int64_t end, int64_t width) const;
  bool failed(const char* step);
  // After a flush: the blocks reserved beyond the end go back.
  void releaseReserved();
  std::FILE* file_ = nullptr;
  // Given to the C library, which would otherwise pick a block of its own.
  // Kept from one open to the next while the size stays: a collection
  // reopens its files at every commit and undo. It goes with this object,
  // after the stream that used it is closed.
  std::unique_ptr<char[]> buffer_;
  size_t bufferBytes_ = 0;
  std::string path_;
  int64_t pos_ = -1;
  Access last_ = Access::None;
  bool unflushed_ = false;  // written since the last flush
  // A gathered write went past the stream: the next access seeks. Seeking
  // at once would make the C library read back a buffer of what was just
  // written.
  bool streamBehind_ = false;
  // The file's bytes from readAheadStart_ on, as read straight from the
  // file (readAheadLength_ of them; 0: none held), for reads of a few bytes:
  // a copy instead of the C library's calls for each. Dropped whenever the
  // handle writes or is told the file changed (discardBuffer).
  std::unique_ptr<unsigned char[]> readAhead_;
  int64_t readAheadStart_ = 0;
  int64_t readAheadLength_ = 0;
  bool wrote_ = false;  // since it was opened: reads then go through the stream
  int64_t writebackEnd_ = 0;  // where startWriteback has reached
  bool reserved_ = false;     // blocks taken by reserve since the last sync or close
  // Waited for before the file is closed or synced, and its failure is
  // the sync's.
  platform::BackgroundSync backgroundSync_;
  int64_t backgroundSyncEnd_ = 0;  // where startWriteback had reached when the last one began
};

}  // namespace qel
