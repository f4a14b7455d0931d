// The members of a tar archive, header by header, as tar itself reads them:
// ustar and old headers, GNU long names and long link names, pax extended
// headers and pax global headers (whose values hold for every member after
// them).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/archive_check.h"
#include "platform/archive_formats.h"

namespace qel::platform::archive_formats {
namespace {

constexpr int64_t kBlock = 512;
// A GNU long name or pax header longer than this is no honest one.
constexpr int64_t kLongestMetaData = 1 << 20;

int64_t roundedToBlocks(int64_t size) { return (size + kBlock - 1) / kBlock * kBlock; }

// A number field: octal digits (after blanks, ending in a blank or NUL), or
// the base-256 form of large values (first byte 0x80).
std::optional<int64_t> numberField(const unsigned char* field, size_t width) {
  int64_t value = 0;
  if (field[0] & 0x80) {
    if (field[0] != 0x80) return std::nullopt;  // negative
    for (size_t i = 1; i < width; ++i) {
      if (value >> 55) return std::nullopt;
      value = value << 8 | field[i];
    }
    return value;
  }
  size_t i = 0;
  while (i < width && field[i] == ' ') ++i;
  for (; i < width && field[i] >= '0' && field[i] <= '7'; ++i) {
    if (value >> 60) return std::nullopt;
    value = value * 8 + (field[i] - '0');
  }
  for (; i < width; ++i)
    if (field[i] != ' ' && field[i] != '\0') return std::nullopt;
  return value;
}

// The checksum counts the header with its own field as blanks, in unsigned
// or (old tars) signed bytes.
bool checksumMatches(const unsigned char* header) {
  const std::optional<int64_t> stored = numberField(header + 148, 8);
  if (!stored) return false;
  int64_t unsignedSum = 0, signedSum = 0;
  for (int64_t i = 0; i < kBlock; ++i) {
    const unsigned char c = i >= 148 && i < 156 ? ' ' : header[i];
    unsignedSum += c;
    signedSum += static_cast<signed char>(c);
  }
  return *stored == unsignedSum || *stored == signedSum;
}

std::string textField(const unsigned char* field, size_t width) {
  const char* text = reinterpret_cast<const char*>(field);
  return std::string(text, strnlen(text, width));
}

// The name of a header: a POSIX header may put its first part in the prefix.
std::string headerName(const unsigned char* header) {
  const std::string name = textField(header, 100);
  if (std::memcmp(header + 257, "ustar\0", 6) != 0) return name;
  const std::string prefix = textField(header + 345, 155);
  return prefix.empty() ? name : prefix + "/" + name;
}

// What the headers before a member say of it.
struct PaxValues {
  std::optional<std::string> path;
  std::optional<std::string> linkPath;
  std::optional<int64_t> size;
};

// Records "<length> <key>=<value>\n"; false when they do not parse. A
// sparse file's real name comes as a key of its own.
bool readPax(std::string_view text, PaxValues& values) {
  while (!text.empty()) {
    size_t length = 0, digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && length < kLongestMetaData)
      length = length * 10 + static_cast<size_t>(text[digits++] - '0');
    if (digits == 0 || length <= digits + 1 || length > text.size() || text[digits] != ' ' || text[length - 1] != '\n')
      return false;
    const std::string_view record = text.substr(digits + 1, length - digits - 2);
    text.remove_prefix(length);
    const size_t equals = record.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view key = record.substr(0, equals), value = record.substr(equals + 1);
    if (key == "path" || key == "GNU.sparse.name") values.path = std::string(value);
    if (key == "linkpath") values.linkPath = std::string(value);
    if (key == "size") {
      int64_t size = 0;
      for (const char c : value) {
        if (c < '0' || c > '9' || size >> 58) return false;
        size = size * 10 + (c - '0');
      }
      values.size = size;
    }
  }
  return true;
}

ArchiveRefusal refusalOfType(char type) {
  switch (type) {
    case '0':
    case '\0':
    case '7':
    case '5':
      return ArchiveRefusal::None;
    case '1':
      return ArchiveRefusal::HardLink;
    case '2':
      return ArchiveRefusal::SymbolicLink;
    case '3':
    case '4':
    case '6':
      return ArchiveRefusal::SpecialFile;
    default:
      return ArchiveRefusal::OtherKind;
  }
}

// A name or link target that a long-name or pax header sets, judged where
// it is set: a global one holds for members that have not come yet.
ArchiveCheck judgeMetaValues(const PaxValues& values) {
  if (values.path && leadsOutside(*values.path)) return {ArchiveRefusal::OutsideFolder, *values.path};
  if (values.linkPath && leadsOutside(*values.linkPath)) return {ArchiveRefusal::LinkOutsideFolder, *values.linkPath};
  return {};
}

// Reads the data of a long-name ('L', 'K') or pax ('x', 'g') header into
// values; false when it cannot be read or does not parse.
bool readMetaHeader(const ArchiveBytes& bytes, int64_t dataAt, int64_t size, char type, PaxValues& values) {
  if (size > kLongestMetaData) return false;
  std::string data(static_cast<size_t>(size), '\0');
  if (!bytes.read(dataAt, data.data(), data.size())) return false;
  if (type == 'L') values.path = data.substr(0, data.find('\0'));
  else if (type == 'K') values.linkPath = data.substr(0, data.find('\0'));
  else return readPax(data, values);
  return true;
}

bool isMetaHeader(char type) { return type == 'L' || type == 'K' || type == 'x' || type == 'g'; }

}  // namespace

ArchiveCheck checkTar(const ArchiveBytes& bytes) {
  const ArchiveCheck unreadable{ArchiveRefusal::Unreadable, {}};
  const int64_t total = bytes.size();
  PaxValues global;   // of the pax global headers so far
  PaxValues pending;  // what the headers before a member said of it
  for (int64_t at = 0; at < total;) {
    unsigned char header[kBlock];
    if (!bytes.read(at, header, sizeof header)) return unreadable;
    if (std::all_of(header, header + kBlock, [](unsigned char c) { return c == 0; })) return {};
    std::optional<int64_t> size = numberField(header + 124, 12);
    if (!checksumMatches(header) || !size) return unreadable;
    const char type = static_cast<char>(header[156]);
    if (!isMetaHeader(type)) size = pending.size ? pending.size : global.size ? global.size : size;
    // The data fill whole blocks; a member cut short is a damaged archive.
    const int64_t dataAt = at + kBlock;
    if (*size > total - dataAt || roundedToBlocks(*size) > total - dataAt) return unreadable;
    at = dataAt + roundedToBlocks(*size);
    if (isMetaHeader(type)) {
      PaxValues& values = type == 'g' ? global : pending;
      if (!readMetaHeader(bytes, dataAt, *size, type, values)) return unreadable;
      if (const ArchiveCheck check = judgeMetaValues(values); check.refusal != ArchiveRefusal::None) return check;
      continue;
    }
    const std::string name = pending.path ? *pending.path : global.path ? *global.path : headerName(header);
    pending = {};
    if (leadsOutside(name)) return {ArchiveRefusal::OutsideFolder, name};
    if (const ArchiveRefusal refusal = refusalOfType(type); refusal != ArchiveRefusal::None) return {refusal, name};
  }
  return {};
}

}  // namespace qel::platform::archive_formats
