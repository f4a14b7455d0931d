// The station header file (.hob) and data file (.dob) of a collection.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "bromlet/byteorder.h"
#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "bromlet/statistics.h"
#include "qelmp/collection/binary_file.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_change.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_record_fault.h"
#include "qelmp/collection/station_values_fault.h"
#include "qelmp/collection/station_write_result.h"
#include "qelmp/collection/variable_def.h"

namespace qel {

using bromlet::ByteOrder;

namespace {

constexpr int kMagicSize = kHeaderFileMagicSize;
constexpr char kLittleEndianMagic[] = "QEL4.0";
constexpr char kBigEndianMagic[] = "QELsol";
constexpr int kTypeSplitSamples = 250;  // up to this many samples: bottle

// Depths in strictly ascending order are what sorting them gives back (the
// sort only puts equal depths in an order of its own), so most stations
// need no sort.
bool strictlyAscending(const float* depths, int samples) {
  return std::adjacent_find(depths, depths + samples, [](float a, float b) { return !(a < b); }) == depths + samples;
}

// Whether the samples at positions hold the same value (bit for bit) and
// flag in every block of the station.
bool alikeInEveryBlock(const RStation& st, const std::vector<int>& positions, int storedVarCount) {
  if (positions.size() < 2) return true;
  for (int v = 1; v <= storedVarCount; ++v) {
    if (st.start[v] < 0) continue;
    const float* values = st.values.data() + st.start[v];
    const uint8_t* flags = st.flags.data() + st.start[v];
    const uint32_t value = std::bit_cast<uint32_t>(values[positions[0]]);
    const uint8_t flag = flags[positions[0]];
    for (const int i : positions)
      if (std::bit_cast<uint32_t>(values[i]) != value || flags[i] != flag) return false;
  }
  return true;
}

// Sorting by depth puts the missing depths (the lowest value) first and the
// others after them in ascending order, equal depths in an order of its own.
// Where the depths present ascend strictly and the samples of missing depth
// are alike in every block, no order among those can be told apart, and the
// order is found in one pass: they come first, the others stay as they are
// (stations of many levels without a depth would otherwise take most of the
// time of their storing). false, order undefined, where a sort must decide.
bool missingDepthsFirst(const RStation& st, int samples, int storedVarCount, std::vector<int>& order) {
  const float* depths = st.values.data() + st.start[1];
  std::vector<int> present;
  order.clear();
  float previous = bromlet::xmiss;
  for (int i = 0; i < samples; ++i) {
    if (depths[i] == bromlet::xmiss) {
      order.push_back(i);
    } else {
      if (!(depths[i] > previous)) return false;
      previous = depths[i];
      present.push_back(i);
    }
  }
  if (!alikeInEveryBlock(st, order, storedVarCount)) return false;
  order.insert(order.end(), present.begin(), present.end());
  return true;
}

int64_t recordPosition(int n, int recordSize) { return headerRecordPosition(n, recordSize); }

void swap4(unsigned char* p, int count) {
  for (int i = 0; i < count; ++i, p += 4) {
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
  }
}

// What the user can do about a collection file that is damaged or gone.
constexpr char kRestoreFromCopy[] = "\n\nThe collection is damaged: restore its files from a copy of the collection.";

// A station file that cannot be opened is named, with the name it was looked
// for under when the variable file names another collection than its own
// (files renamed without their contents).
void reportUnopenedStationFile(const std::string& caption, const std::string& file, int error,
                               const std::string& varFile, const std::string& basePath) {
  std::string text = "Collection file\n\n" + file + "\n\ncould not be opened: " + platform::fileErrorText(error);
  if (varFile != basePath + ".var")
    text += "\n\nThe variable file " + varFile + " names the collection \"" +
            basePath.substr(basePath.find_last_of('/') + 1) + "\": its station files are looked for under that name.";
  else if (error == ENOENT)
    text += std::string(".") + kRestoreFromCopy;
  platform::showMessage(platform::MessageIcon::Warning, caption, text);
}

// The magic of a header file of another version of the format, or of no
// header file at all.
std::string incompatibleFormat(const std::string& stored, const std::string& hobFile) {
  std::string text = "Incompatible collection format!";
  if (stored.compare(0, 3, "QEL") != 0)
    text += "\n\nThe header file " + hobFile + " begins with neither \"" + kLittleEndianMagic + "\" nor \"" +
            kBigEndianMagic + "\"." + kRestoreFromCopy;
  return text;
}

// A station file that holds less than the variable file's stations need:
// which file, and how much it lacks.
void reportShortStationFile(const std::string& caption, const std::string& file, const char* kind, int64_t size,
                            int stations) {
  const std::string what =
      size == 0 ? platform::cformat(" is empty, but the variable file states %d stations!", stations)
                : platform::cformat(" holds fewer than the %d stations of the variable file!", stations);
  platform::showMessage(platform::MessageIcon::Warning, caption,
                        std::string("Collection ") + kind + " file " + file + what + kRestoreFromCopy);
}

std::string describeFault(const RecordFault& f) {
  switch (f.kind) {
    case RecordFault::None: return {};
    case RecordFault::ValueCount:
      return platform::cformat("it claims %d values (at most %d)", f.first, kStationCapacity);
    case RecordFault::NegativeOffset: return "its data offset is negative";
    case RecordFault::NegativeSamples: return "its sample count is negative";
    case RecordFault::VariableCount: return platform::cformat("variable %d has %d values", f.first, f.second);
    case RecordFault::BlockMismatch:
      return platform::cformat("its %d values do not match %d samples of %d variables", f.first, f.second, f.third);
  }
  return {};
}

// The value counts after the header, 0 for any beyond the record.
void decodeValueCounts(const unsigned char* record, ByteOrder order, int recordSize, int variables, int16_t* counts) {
  const int stored = std::max(0, std::min((recordSize - kStationHeaderSize) / 2, variables));
  if (order == bromlet::hostByteOrder()) {
    // One copy per count: they are read back at once, one by one.
    for (int v = 1; v <= stored; ++v) std::memcpy(counts + v, record + kStationHeaderSize + 2 * (v - 1), 2);
  } else {
    bromlet::RecordReader r(record, static_cast<size_t>(recordSize), order);
    for (int v = 1; v <= stored; ++v) counts[v] = r.i16(kStationHeaderSize + 2 * (v - 1));
  }
  if (variables > stored) std::fill(counts + 1 + stored, counts + 1 + variables, int16_t{0});
}

}  // namespace

ByteOrder RCollection::fileByteOrder() const {
  // Told by the magic's one letter that differs, without a comparison of strings per record.
  const std::string& magic = fileFormat.magic;
  return magic.size() == kMagicSize && magic[3] == kBigEndianMagic[3] && magic == kBigEndianMagic ? ByteOrder::Big
                                                                                                 : ByteOrder::Little;
}

int RCollection::openStationFiles(const std::string& caption, int quiet) {
  const std::string messageCaption = quiet ? std::string() : caption;
  const std::string varFile = paths.basePath + ".var";
  closeStationFiles();
  if (const int unsettled = settleInterruptedChange(); unsettled != 0) {
    platform::showMessage(
        platform::MessageIcon::Warning, caption,
        unsettled == 1 ? "Collection\n\n" + paths.basePath +
                             "\n\nwas left in the middle of a change, which must be completed before the "
                             "collection is used.\n\nThe collection needs repair: open it with write access "
                             "(while no other instance of the program uses it) to complete the change."
                       : describeFileFailure(lastFileFailure()) + ".\n\nAn interrupted change of the collection " +
                             paths.basePath + " could not be completed.");
    return 3;
  }
  const int read = readVarFile(paths.basePath, messageCaption);
  if (read == -1 || (read == 1 && (writable != 1 || createCollection() != 0))) {
    host_.showStateHint(1);
    return 1;
  }
  const char* mode = !writable ? "rb" : stationCount > 0 ? "rb+" : "wb+";
  if (!dob_.open(paths.basePath + ".dob", mode)) {
    reportUnopenedStationFile(caption, paths.basePath + ".dob", lastFileFailure().error, varFile, paths.basePath);
    return 2;
  }
  if (!hob_.open(paths.basePath + ".hob", mode)) {
    reportUnopenedStationFile(caption, paths.basePath + ".hob", lastFileFailure().error, varFile, paths.basePath);
    closeStationFiles();
    return 3;
  }
  if (stationCount > 0) {
    // The variable file must not promise more stations than the header file
    // holds, nor any station where the data file is empty.
    const int64_t hobSize = hob_.size();
    if (hobSize < kMagicSize) {
      reportShortStationFile(caption, paths.basePath + ".hob", "header", hobSize, stationCount);
      closeStationFiles();
      return 3;
    }
    char stored[kMagicSize + 1] = {};
    if (hob_.readDirect(0, stored, kMagicSize) != kMagicSize) {
      platform::showMessage(platform::MessageIcon::Warning, caption,
                            "Collection file\n\n" + paths.basePath +
                                ".hob\n\ncould not be read: " + platform::fileErrorText(lastFileFailure().error));
      closeStationFiles();
      return 3;
    }
    fileFormat.magic = stored;
    if (fileFormat.magic != kLittleEndianMagic && fileFormat.magic != kBigEndianMagic) {
      platform::showMessage(platform::MessageIcon::Warning, caption,
                            incompatibleFormat(fileFormat.magic, paths.basePath + ".hob"));
      closeStationFiles();
      return 4;
    }
    if (hobSize < recordPosition(stationCount + 1, fileFormat.hobRecordSize)) {
      reportShortStationFile(caption, paths.basePath + ".hob", "header", hobSize, stationCount);
      closeStationFiles();
      return 3;
    }
    if (dob_.size() == 0) {
      reportShortStationFile(caption, paths.basePath + ".dob", "data", 0, stationCount);
      closeStationFiles();
      return 2;
    }
  } else {
    fileFormat.magic = host_.stationFileMagic();
    // A read-only empty collection keeps its header file as it is.
    if (writable && (!hob_.writeAt(0, fileFormat.magic.data(), kMagicSize) || !hob_.flush())) {
      closeStationFiles();
      return 3;
    }
  }
  fileFormat.foreignByteOrder = fileFormat.magic != host_.stationFileMagic();
  fileFormat.solDateOrder = fileFormat.magic == kBigEndianMagic;
  damage_.clear();
  damageSurveyed_ = false;
  isOpen = 1;
  dataSource = 1;
  return 0;
}

// Empty when the record can be used; otherwise why not.
std::string RCollection::checkStationRecord(const StationHeader& h, const int16_t* counts) const {
  return describeFault(findRecordFault(h, counts, variables().storedVarCount));
}

void RCollection::decodeHeaderRecord(const unsigned char* record, ByteOrder order, StationHeader& header,
                                      int16_t* counts) const {
  decodeStationHeader(record, order, fileFormat.solDateOrder, header);
  if (counts) decodeValueCounts(record, order, fileFormat.hobRecordSize, variables().storedVarCount, counts);
}

bool RCollection::readHeaderRecords(int first, int n, unsigned char* out) {
  if (!hob_.isOpen() || first < 1 || n < 1 || first + n - 1 > stationCount) return false;
  // Many records in one read straight into out: nothing is written through
  // the header file's handle outside a change.
  if (!change_) {
    const size_t bytes = static_cast<size_t>(fileFormat.hobRecordSize) * n;
    return hob_.readDirect(recordPosition(first, fileFormat.hobRecordSize), out, bytes) == static_cast<int64_t>(bytes);
  }
  for (int i = 0; i < n; ++i)
    if (!readRecord(first + i, out + static_cast<size_t>(fileFormat.hobRecordSize) * i)) return false;
  return true;
}

int RCollection::headerFromRecord(const unsigned char* record, ByteOrder order, StationHeader& header,
                                  int16_t* counts) const {
  decodeHeaderRecord(record, order, header, counts);
  return findRecordFault(header, counts, variables().storedVarCount).kind == RecordFault::None ? 0 : 1;
}

int RCollection::readStationHeaderOutOfLine(int n, StationHeader* header, int16_t* counts) {
  if (n < 1 || n > stationCount) return 1;
  if (dataSource == 2) {
    if (!emulated_) return 1;
    if (header) return emulated_->readStationHeader(n, *header, counts);
    // Made only when needed: a header cleared for every station of a pass
    // costs the pass a good part of its time.
    StationHeader scratch;
    return emulated_->readStationHeader(n, scratch, counts);
  }
  // Through the header file's buffer: one record read alone would cost a
  // system call, and callers reading station after station need none. The
  // record is decoded where the buffer holds it; in a change, or where the
  // handle cannot hold it, from a copy.
  unsigned char copy[kStationHeaderSize + 2 * kMaxVariables];
  const auto recordSize = static_cast<size_t>(fileFormat.hobRecordSize);
  const unsigned char* record =
      change_ ? nullptr : hob_.readInPlace(headerRecordPosition(n, fileFormat.hobRecordSize), recordSize);
  if (!record && hob_.isOpen() && readRecord(n, copy)) record = copy;
  StationHeader h;
  if (!record || headerFromRecord(record, fileByteOrder(), h, counts) != 0) return 1;
  if (header) *header = h;
  return 0;
}

int RCollection::readStation(int n, RStation* station, int mode) {
  if (n < 1 || n > stationCount || !station) return 1;
  if (dataSource == 1) {
    unsigned char record[kStationHeaderSize + 2 * kMaxVariables];
    if (!hob_.isOpen() || !readRecord(n, record)) {
      station->clear();
      return 3;
    }
    if (const int header = takeStoredHeader(n, record, *station); header != 0) return header;
    if (!readBlock(station->header.dataOffset, station->header.valueCount, station->values.data(),
                   station->flags.data())) {
      if (lastFileFailure().error == 0) noteValuesBeyondEnd(n);
      station->clear();
      return 5;
    }
    if (const int values = takeStoredValues(n, *station); values != 0) return values;
  } else {
    resetBlocks(*station);
    if (readStationHeader(n, &station->header, station->count) != 0) {
      station->clear();
      return 3;
    }
    if (!emulated_ || emulated_->readStationValues(n, *station) != 0) return 5;
  }
  finishStationRead(n, *station, mode);
  return 0;
}

void RCollection::resetBlocks(RStation& station) {
  std::fill(std::begin(station.start), std::end(station.start), -1);
  std::fill(std::begin(station.count), std::end(station.count), int16_t{0});
  station.start[1] = 0;
}

int RCollection::takeStoredHeader(int n, const unsigned char* record, RStation& station) {
  resetBlocks(station);
  decodeHeaderRecord(record, fileByteOrder(), station.header, station.count);
  if (const std::string reason = checkStationRecord(station.header, station.count); !reason.empty()) {
    noteDamagedStation(n, reason);
    station.clear();
    return 3;
  }
  const int samples = station.count[1];
  int running = samples;
  for (int v = 2; v <= variables().storedVarCount; ++v) {
    if (station.count[v] > 0) {
      station.start[v] = running;
      running += samples;
    }
  }
  return 0;
}

int RCollection::takeStoredValues(int n, RStation& station) {
  const int values = station.header.valueCount;
  if (fileByteOrder() != bromlet::hostByteOrder()) swap4(reinterpret_cast<unsigned char*>(station.values.data()), values);
  if (const std::string reason = checkStationValues(station); !reason.empty()) {
    noteDamagedStation(n, reason);
    station.clear();
    return 5;
  }
  return 0;
}

void RCollection::finishStationRead(int n, RStation& station, int mode) {
  station.number = n;
  station.collection = this;
  if (mode == 1) {
    if (selection.criteria.qualityLimit < 8)
      station.applyQualityFilter(static_cast<uint8_t>(selection.criteria.qualityLimit), bromlet::xmiss);
    if (variables().varCount > variables().storedVarCount && derivedEngine_) derivedEngine_(station, bromlet::xmiss);
    if (selection.criteria.validateVar >= 1) station.applySampleValidation(selection.criteria, bromlet::xmiss);
  }
}

int RCollection::writeStationHeader(int n, const StationHeader* header, const int16_t* counts) {
  if (n < 1 || n > stationCount || dataSource != 1 || !header || !hob_.isOpen()) return 1;
  if (!change_) {
    if (!beginChange()) return 1;
    const bool written = writeStationHeader(n, header, counts) == 0;
    return finishOwnChange(written ? kStationWritten : kHeaderNotWritten) == kStationWritten ? 0 : 1;
  }
  unsigned char record[kStationHeaderSize + 2 * kMaxVariables] = {};
  encodeHeaderRecord(*header, counts, record);
  return writeRecord(n, record) ? 0 : 1;
}

void RCollection::encodeHeaderRecord(const StationHeader& header, const int16_t* counts, unsigned char* record) const {
  const ByteOrder order = fileByteOrder();
  encodeStationHeader(storedForm(header), record, order, fileFormat.solDateOrder);
  bromlet::RecordWriter w(record, static_cast<size_t>(fileFormat.hobRecordSize), order);
  for (int v = 1; v <= variables().storedVarCount; ++v) w.i16(kStationHeaderSize + 2 * (v - 1), counts ? counts[v] : 0);
}

StationWriteResult RCollection::writeStation(int n, RStation* station, int sortSamples) {
  if (!isOpen || stationCount < 0 || dataSource != 1 || !station || !hob_.isOpen()) return kNoStationFiles;
  RStation& st = *station;
  const int samples = st.count[1];
  if (samples < 1 || st.header.valueCount < 1) return kStationWithoutValues;
  // Every stored block must lie inside the buffers.
  for (int v = 1; v <= variables().storedVarCount; ++v)
    if (st.start[v] >= 0 && int64_t{st.start[v]} + samples > st.capacity) return kStationWithoutValues;
  if (st.start[1] < 0) return kStationWithoutValues;
  if (!change_) return beginChange() ? finishOwnChange(writeStation(n, station, sortSamples)) : kNoStationFiles;
  if (n < 1 || n > stationCount + 1) n = stationCount + 1;

  // Variables that hold nothing but missing values lose their block.
  for (int v = 2; v <= variables().storedVarCount; ++v) {
    if (st.start[v] < 0) continue;
    const float* block = st.values.data() + st.start[v];
    const int present = static_cast<int>(std::count_if(block, block + samples, [](float x) { return x != bromlet::xmiss; }));
    st.count[v] = static_cast<int16_t>(present);
    if (present > 0) continue;
    const int removed = st.start[v];
    const int used = std::max(st.header.valueCount, removed + samples);
    std::memmove(st.values.data() + removed, st.values.data() + removed + samples, 4u * (used - removed - samples));
    std::memmove(st.flags.data() + removed, st.flags.data() + removed + samples, static_cast<size_t>(used - removed - samples));
    st.start[v] = -1;
    for (int u = 1; u < kStationVarSlots; ++u)
      if (st.start[u] > removed) st.start[u] -= samples;
    st.header.valueCount = used - samples;
  }
  int blocks = 1;
  for (int v = 2; v <= variables().storedVarCount; ++v)
    if (st.start[v] >= 0) ++blocks;
  const int valueCount = samples * blocks;
  st.header.valueCount = valueCount;

  if (sortSamples && !strictlyAscending(st.values.data() + st.start[1], samples)) {
    std::vector<int> order;
    if (!missingDepthsFirst(st, samples, variables().storedVarCount, order)) {
      order.resize(static_cast<size_t>(samples));
      bromlet::indexx(samples, st.values.data() + st.start[1], order.data());
    }
    std::vector<float> v(static_cast<size_t>(samples));
    std::vector<uint8_t> f(static_cast<size_t>(samples));
    for (int var = 1; var <= variables().storedVarCount; ++var) {
      if (st.start[var] < 0) continue;
      float* values = st.values.data() + st.start[var];
      uint8_t* flags = st.flags.data() + st.start[var];
      for (int i = 0; i < samples; ++i) {
        v[i] = values[order[i]];
        f[i] = flags[order[i]];
      }
      std::copy(v.begin(), v.end(), values);
      std::copy(f.begin(), f.end(), flags);
    }
  }
  settleStoredHeader(st.header, samples, [&st](int v, int i) {
    return st.start[v] < 0 ? bromlet::xmiss : st.values[static_cast<size_t>(st.start[v] + i)];
  });

  // The block as stored: variable 1, then each present variable, then the flags.
  // Grown to the largest station so far, never to the capacity: a first
  // write would otherwise clear and fault in half a megabyte.
  if (blockBuffer_.size() < 5u * static_cast<size_t>(valueCount)) blockBuffer_.resize(5u * static_cast<size_t>(valueCount));
  unsigned char* valuesOut = blockBuffer_.data();
  unsigned char* flagsOut = valuesOut + 4 * int64_t{valueCount};
  int at = 0;
  for (int v = 1; v <= variables().storedVarCount; ++v) {
    if (st.start[v] < 0) continue;
    std::memcpy(valuesOut + 4 * int64_t{at}, st.values.data() + st.start[v], 4u * samples);
    // No stored flag lies above the worst defined one, so that a reader can
    // tell a damaged block by its flags.
    const uint8_t* flags = st.flags.data() + st.start[v];
    std::transform(flags, flags + samples, flagsOut + at, [](uint8_t f) { return std::min<uint8_t>(f, kFlagBad); });
    at += samples;
  }
  if (fileByteOrder() != bromlet::hostByteOrder()) swap4(valuesOut, valueCount);

  StationChange& change = *change_;
  if (change.failed) return kDataNotWritten;
  if (n <= stationCount) {
    StationHeader oldHeader;
    if (readStationHeader(n, &oldHeader, nullptr) != 0) return kOldHeaderUnreadable;
    if (n < stationCount && valueCount > oldHeader.valueCount) return moveStationToEnd(n, st, valuesOut);
    st.header.dataOffset = oldHeader.dataOffset;
    if (!storeBlock(n, st.header.dataOffset, valuesOut, valueCount)) return kDataNotWritten;
    if (n == stationCount) change.dataEnd = int64_t{st.header.dataOffset} + 5 * int64_t{valueCount};
    if (writeStationHeader(n, &st.header, st.count) != 0) return kHeaderNotWritten;
    st.number = n;
    return kStationWritten;
  }

  const StationWriteResult appended = appendStoredBlock(st.header, st.count, valuesOut);
  if (appended != kStationWritten) return appended;
  st.number = stationCount;
  return kStationWritten;
}

void RCollection::settleStoredHeader(StationHeader& h, int samples,
                                      const std::function<float(int, int)>& valueAt) const {
  settleStoredHeader(h, samples, deepestDepthColumn(), valueAt);
}

int RCollection::deepestDepthColumn() const {
  // A time series keeps the instrument depth its reader gave: its first
  // variable is the time, no depth.
  if (type != "HYD" || countsTime(variables().vars[1])) return 0;
  return depthColumn();
}

void RCollection::settleStoredHeader(StationHeader& h, int samples, int column,
                                      const std::function<float(int, int)>& valueAt) const {
  if (h.type[0] == '\0' || std::strchr(h.type, '*'))
    setHeaderText(h.type, sizeof h.type, samples <= kTypeSplitSamples ? "B" : "C");
  if (column == 0 || samples < 1) return;
  // The samples lie in the order of variable 1: its last value is its largest.
  float deepest = valueAt(column, samples - 1);
  for (int i = 0; column != 1 && i < samples - 1; ++i) {
    const float depth = valueAt(column, i);
    if (depth != bromlet::xmiss && (deepest == bromlet::xmiss || depth > deepest)) deepest = depth;
  }
  h.deepestDepth = deepest == bromlet::xmiss ? 0.0f : deepest;
}

int RCollection::depthColumn() const {
  if (countsDepth(variables().vars[1])) return 1;
  for (int v = 2; v <= std::min(variables().storedVarCount, kMaxVariables); ++v)
    if (countsDepth(variables().vars[static_cast<size_t>(v)])) return v;
  return 1;
}

StationWriteResult RCollection::appendStoredBlock(StationHeader& header, const int16_t* counts,
                                                  const unsigned char* block) {
  StationChange& change = *change_;
  if (change.failed) return kDataNotWritten;
  const int valueCount = header.valueCount;
  const int64_t offset = appendOffset();
  if (offset + 5 * int64_t{valueCount} > INT32_MAX) return kDataNotWritten;
  header.dataOffset = static_cast<int32_t>(offset);
  if (!writeNewData(offset, block, 5u * static_cast<size_t>(valueCount))) return kDataNotWritten;
  change.stations.append();
  stationCount = change.stations.count();
  change.dataEnd = offset + 5 * int64_t{valueCount};
  return writeStationHeader(stationCount, &header, counts) != 0 ? kHeaderNotWritten : kStationWritten;
}

StationWriteResult RCollection::appendStoredRun(const unsigned char* records, int stations, std::span<iovec> blocks,
                                                size_t bytes) {
  StationChange& change = *change_;
  if (change.failed) return kDataNotWritten;
  const int64_t offset = appendOffset();
  // The run's stations were counted as written when they joined it: a run
  // that cannot go out fails the whole change.
  if (offset + static_cast<int64_t>(bytes) > INT32_MAX) {
    failChange();
    return kDataNotWritten;
  }
  if (!writeNewData(offset, blocks)) return kDataNotWritten;
  const int firstSlot = change.stations.slotsUsed();
  for (int i = 0; i < stations; ++i) change.stations.append();
  stationCount = change.stations.count();
  change.dataEnd = offset + static_cast<int64_t>(bytes);
  if (!writeSlots(firstSlot, records, stations)) return kHeaderNotWritten;
  // The disk takes the run while the next one is put together.
  if (!change.dataWriter.startWriteback()) {
    failChange();
    return kDataNotWritten;
  }
  if (!change.slotWriter.startWriteback()) {
    failChange();
    return kHeaderNotWritten;
  }
  return kStationWritten;
}

// A station that grew no longer fits its block: it leaves its place (the
// stations after it move up by one) and comes back as the last station,
// with its block behind the data of the others. Its old block stays,
// unreferenced, until the collection is sorted and condensed.
StationWriteResult RCollection::moveStationToEnd(int n, RStation& st, const unsigned char* block) {
  StationChange& change = *change_;
  const int64_t offset = appendOffset();
  if (offset + 5 * int64_t{st.header.valueCount} > INT32_MAX) return kDataNotWritten;
  if (!writeNewData(offset, block, 5u * static_cast<size_t>(st.header.valueCount))) return kDataNotWritten;
  change.stations.remove(n);
  change.stations.append();
  stationCount = change.stations.count();
  change.dataEnd = offset + 5 * int64_t{st.header.valueCount};
  st.header.dataOffset = static_cast<int32_t>(offset);
  if (writeStationHeader(stationCount, &st.header, st.count) != 0) return kHeaderNotWritten;
  for (CRUISEINFO& c : cruises) {
    if (c.firstStation > n) --c.firstStation;
    if (c.lastStation > n) --c.lastStation;
    if (std::strcmp(c.label, st.header.cruise) == 0 && std::strcmp(c.type, st.header.type) == 0)
      c.lastStation = stationCount;
  }
  st.number = stationCount;
  return kStationWritten;
}

// Reasons a block read from the data file cannot be the station's values.
std::string RCollection::checkStationValues(const RStation& st) const {
  const ValuesFault fault = findValuesFault(reinterpret_cast<const unsigned char*>(st.values.data()), st.flags.data(),
                                            st.header.valueCount);
  switch (fault.kind) {
    case ValuesFault::Flag:
      return platform::cformat("its value %d has the quality flag %d", fault.value, fault.flag);
    case ValuesFault::NotANumber:
      return platform::cformat("its value %d is not a number", fault.value);
    case ValuesFault::None:
      break;
  }
  return {};
}

}  // namespace qel
