#include "qelmp/collection/netcdf_header_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include <netcdf.h>

#include "platform/regular_file.h"

namespace qel {

namespace {

// Headers larger than this are not checked (their files are no fuzzed toys).
constexpr size_t kCheckedBytes = 16u << 20;
constexpr size_t kFirstPiece = 4u << 10, kSecondPiece = 64u << 10;
constexpr uint32_t kDimensionTag = 0x0A, kVariableTag = 0x0B, kAttributeTag = 0x0C;

// Up to n bytes from the start of the open file fd; how many there were.
size_t readFromStart(int fd, unsigned char* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, out + got, n - got, static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

class HeaderWalk {
 public:
  HeaderWalk(const std::vector<unsigned char>& bytes, uint64_t fileSize, bool wide)
      : bytes_(bytes), fileSize_(fileSize), wide_(wide) {}

  // Reading past what was read from the file: the walk cannot judge.
  bool beyondRead() const { return beyondRead_; }

  bool u32(uint32_t& v) {
    uint64_t w = 0;
    if (!number(4, w)) return false;
    v = static_cast<uint32_t>(w);
    return true;
  }
  // Counts and lengths: 8 bytes in the 64-bit data format, else 4.
  bool count(uint64_t& v) { return number(wide_ ? 8 : 4, v); }
  // A variable's data offset: 4 bytes in the first format, else 8.
  bool offset(int version, uint64_t& v) { return number(version == 1 ? 4 : 8, v); }
  uint64_t fileSize() const { return fileSize_; }
  // Skips n bytes the header claims; false when they are not in the file.
  bool skip(uint64_t n) {
    if (n > fileSize_ - at_) return false;
    at_ += n;
    return true;
  }
  // n elements of size bytes each, padded to 4.
  bool skipPadded(uint64_t n, uint64_t size) {
    if (size != 0 && n > (fileSize_ - at_) / size) return false;
    return skip((n * size + 3) / 4 * 4);
  }
  // The library copies a name whole into its callers' buffers of
  // NC_MAX_NAME + 1 bytes, whatever length the file gives it.
  bool name() {
    uint64_t length = 0;
    return count(length) && length <= NC_MAX_NAME && skipPadded(length, 1);
  }

 private:
  bool number(int width, uint64_t& v) {
    if (at_ + width > bytes_.size()) {
      beyondRead_ = at_ + width <= fileSize_;
      return false;
    }
    v = 0;
    for (int i = 0; i < width; ++i) v = v << 8 | bytes_[at_ + i];
    at_ += width;
    return true;
  }

  const std::vector<unsigned char>& bytes_;
  uint64_t fileSize_;
  bool wide_;
  uint64_t at_ = 4;  // after the magic
  bool beyondRead_ = false;
};

uint64_t typeSize(uint32_t type) {
  switch (type) {
    case 1: case 2: case 7: return 1;     // byte, char, ubyte
    case 3: case 8: return 2;             // short, ushort
    case 4: case 5: case 9: return 4;     // int, float, uint
    case 6: case 10: case 11: return 8;   // double, int64, uint64
    default: return 0;
  }
}

// A list of tagged elements: ABSENT (two zeros) or the tag, a count and the
// elements, each walked by one.
template <typename Element>
bool list(HeaderWalk& w, uint32_t tag, Element element) {
  uint32_t found = 0;
  uint64_t n = 0;
  if (!w.u32(found) || !w.count(n)) return false;
  if (found == 0) return n == 0;
  if (found != tag) return false;
  for (uint64_t i = 0; i < n; ++i)
    if (!element()) return false;
  return true;
}

bool attributes(HeaderWalk& w) {
  return list(w, kAttributeTag, [&] {
    uint32_t type = 0;
    uint64_t n = 0;
    return w.name() && w.u32(type) && typeSize(type) != 0 && w.count(n) && w.skipPadded(n, typeSize(type));
  });
}

// What the header says of the data: the dimension lengths (0: the record
// dimension), the number of records and where each variable's data lie.
struct DataLayout {
  static constexpr uint64_t kStreaming = 0xFFFFFFFFu;  // records still being written
  uint64_t records = 0;
  std::vector<uint64_t> dimensions;
  struct Variable {
    std::vector<uint64_t> dimensionIds;
    uint64_t typeBytes = 0;
    uint64_t begin = 0;
  };
  std::vector<Variable> variables;
};

bool walk(HeaderWalk& w, int version, DataLayout& layout) {
  if (!w.count(layout.records)) return false;
  const bool dims = list(w, kDimensionTag, [&] {
    uint64_t length = 0;
    if (!(w.name() && w.count(length))) return false;
    layout.dimensions.push_back(length);
    return true;
  });
  if (!dims || !attributes(w)) return false;
  return list(w, kVariableTag, [&] {
    DataLayout::Variable v;
    uint64_t ndims = 0, size = 0;
    uint32_t type = 0;
    if (!(w.name() && w.count(ndims))) return false;
    for (uint64_t i = 0; i < ndims; ++i) {
      uint64_t id = 0;
      if (!w.count(id) || id >= layout.dimensions.size()) return false;
      v.dimensionIds.push_back(id);
    }
    if (!(attributes(w) && w.u32(type) && w.count(size) && w.offset(version, v.begin))) return false;
    v.typeBytes = typeSize(type);
    if (v.typeBytes == 0) return false;
    layout.variables.push_back(v);
    return true;
  });
}

// Bytes of one record of a record variable, or of the whole of another;
// false when the product overflows.
bool variableBytes(const DataLayout& layout, const DataLayout::Variable& v, uint64_t& bytes) {
  bytes = v.typeBytes;
  for (size_t i = 0; i < v.dimensionIds.size(); ++i) {
    const uint64_t length = layout.dimensions[v.dimensionIds[i]];
    if (i == 0 && length == 0) continue;  // the record dimension
    if (__builtin_mul_overflow(bytes, length, &bytes)) return false;
  }
  return true;
}

bool isRecordVariable(const DataLayout& layout, const DataLayout::Variable& v) {
  return !v.dimensionIds.empty() && layout.dimensions[v.dimensionIds[0]] == 0;
}

// Every variable's data end within the file. Records follow each other at
// the sum of the record variables' record sizes, each padded to 4 bytes
// unless there is only one record variable.
bool dataFit(const DataLayout& layout, uint64_t fileSize) {
  std::vector<uint64_t> recordBytes(layout.variables.size(), 0);
  std::vector<const DataLayout::Variable*> recordVariables;
  for (size_t i = 0; i < layout.variables.size(); ++i) {
    const DataLayout::Variable& v = layout.variables[i];
    uint64_t bytes = 0;
    if (!variableBytes(layout, v, bytes)) return false;
    if (isRecordVariable(layout, v)) {
      recordBytes[recordVariables.size()] = bytes;
      recordVariables.push_back(&v);
    } else if (v.begin > fileSize || bytes > fileSize - v.begin) {
      return false;
    }
  }
  if (layout.records == 0 || layout.records == DataLayout::kStreaming) return true;
  uint64_t recordSize = recordVariables.size() == 1 ? recordBytes[0] : 0;
  for (size_t i = 0; recordVariables.size() > 1 && i < recordVariables.size(); ++i)
    if (__builtin_add_overflow(recordSize, (recordBytes[i] + 3) / 4 * 4, &recordSize)) return false;
  for (size_t i = 0; i < recordVariables.size(); ++i) {
    uint64_t before = 0, end = 0;
    if (__builtin_mul_overflow(layout.records - 1, recordSize, &before) ||
        __builtin_add_overflow(recordVariables[i]->begin, before, &end) ||
        __builtin_add_overflow(end, recordBytes[i], &end) || end > fileSize)
      return false;
  }
  return true;
}

}  // namespace

bool classicNetCdfHeaderFits(const std::string& path) {
  // Read with the system's calls: a stream's buffer is made and freed for
  // every file, which for the many small files of an import costs more than
  // the check.
  // Anything but a regular file is left to the open, which refuses it.
  struct stat info {};
  const int fd = platform::openRegularFile(path, O_RDONLY, 0, &info);
  if (fd < 0) return true;
  const bool fits = classicNetCdfHeaderFits(fd, static_cast<int64_t>(info.st_size));
  ::close(fd);
  return fits;
}

bool classicNetCdfHeaderFits(int fd, int64_t size) {
  // The header is read in a first piece that holds a small header, then in
  // one that holds any usual header, and only a header that reaches beyond
  // it is read again at full length (the file's data need not be read to
  // check the header, and every open of a file checks it).
  std::vector<unsigned char> bytes;
  bool fits = true;
  for (const size_t piece : {kFirstPiece, kSecondPiece, kCheckedBytes}) {
    const size_t wanted = size >= 0 ? std::min<size_t>(piece, static_cast<size_t>(size)) : kCheckedBytes;
    if (wanted < bytes.size() || (wanted == bytes.size() && !bytes.empty())) break;
    bytes.resize(wanted);
    bytes.resize(readFromStart(fd, bytes.data(), bytes.size()));
    const uint64_t fileSize = size >= 0 ? static_cast<uint64_t>(size) : bytes.size();
    if (bytes.size() < 4 || bytes[0] != 'C' || bytes[1] != 'D' || bytes[2] != 'F') break;
    const int version = bytes[3];
    if (version != 1 && version != 2 && version != 5) break;
    HeaderWalk w(bytes, fileSize, version == 5);
    DataLayout layout;
    if (walk(w, version, layout)) {
      fits = dataFit(layout, fileSize);
      break;
    }
    if (!w.beyondRead() || bytes.size() >= std::min<uint64_t>(kCheckedBytes, fileSize)) {
      fits = w.beyondRead();
      break;
    }
  }
  return fits;
}

}  // namespace qel
