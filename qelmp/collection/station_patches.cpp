/*
 * Collects patches in one file and later replays them onto the two target files. PatchFile appends
 * entries at end_, each a 13-byte head followed by its bytes. applyPatchFile walks the same layout
 * from the start, up to the size it is given, and syncs the targets it opened.
 */
#include "qelmp/collection/station_patches.h"

#include <vector>

namespace qel {

namespace {

constexpr size_t kEntryHead = 13;  // target, offset, length

// Lowest byte first, whatever the host's order: 0x0102 in 4 bytes becomes 02 01 00 00.
void putLittleEndian(unsigned char* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t getLittleEndian(const unsigned char* in, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

}  // namespace

bool PatchFile::create(const std::string& path) {
  end_ = 0;
  return file_.open(path, "wb+");
}

// end_ moves only after both writes succeed, so the next patch overwrites what a failed one left.
// A first patch of 10 bytes returns 13 and sets end_ to 23.
int64_t PatchFile::add(char target, int64_t offset, const void* bytes, uint32_t length) {
  unsigned char head[kEntryHead];
  head[0] = static_cast<unsigned char>(target);
  putLittleEndian(head + 1, static_cast<uint64_t>(offset), 8);
  putLittleEndian(head + 9, length, 4);
  if (!file_.writeAt(end_, head, kEntryHead) || !file_.writeAt(end_ + kEntryHead, bytes, length)) return -1;
  const int64_t at = end_ + static_cast<int64_t>(kEntryHead);
  end_ = at + length;
  return at;
}

bool PatchFile::read(int64_t at, void* bytes, size_t length) {
  return file_.flush() && file_.readAt(at, bytes, length);
}

bool applyPatchFile(const std::string& path, int64_t size, const std::string& hobPath, const std::string& dobPath) {
  BinaryFile patches, hob, dob;
  if (!patches.open(path, "rb") || patches.size() < size) return false;
  std::vector<unsigned char> bytes;
  bool ok = true;
  for (int64_t at = 0; ok && at < size;) {
    unsigned char head[kEntryHead];
    if (at + static_cast<int64_t>(kEntryHead) > size || !patches.readAt(at, head, kEntryHead)) return false;
    const int64_t offset = static_cast<int64_t>(getLittleEndian(head + 1, 8));
    const uint32_t length = static_cast<uint32_t>(getLittleEndian(head + 9, 4));
    at += static_cast<int64_t>(kEntryHead);
    BinaryFile* target = head[0] == 'h' ? &hob : head[0] == 'd' ? &dob : nullptr;
    // Checked before the resize, so a damaged length cannot demand more memory than the patch file
    // has bytes.
    if (!target || offset < 0 || at + length > size) return false;
    if (!target->isOpen() && !target->open(head[0] == 'h' ? hobPath : dobPath, "rb+")) return false;
    bytes.resize(length);
    ok = patches.readAt(at, bytes.data(), length) && target->writeAt(offset, bytes.data(), length);
    at += length;
  }
  // ok stands last so that the targets are synced even after a failed copy.
  for (BinaryFile* target : {&hob, &dob})
    if (target->isOpen()) ok = target->sync() && target->close() && ok;
  return ok;
}

}  // namespace qel
