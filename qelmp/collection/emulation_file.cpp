/*
 * Turns a NetCdfEmulation into a fixed-layout byte record and back: magic and netCDF name,
 * dimension records, variable records, then a trailer of single values, the default header and
 * three tables. Encoder and decoder walk the same offsets with a running position, so a field
 * added or moved in one must change in the other and in emulationFileSize(). Writing encodes in
 * the host's order and replaces the file; reading loads it under a size limit and checks it
 * against the dimensions and variables in e, which must therefore be filled first.
 */
#include "qelmp/collection/emulation_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/regular_file.h"
#include "qelmp/collection/replace_file.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/time_conversions.h"

namespace qel {

using bromlet::ByteOrder;

namespace {

constexpr char kVersion[] = "1.00";
// The three letters before the version differ with the byte order ("win" or "sol"), so version
// tests start after them and hold for both.
constexpr int kVersionOffset = 3;
constexpr int kNameOffset = 8;
constexpr int kDimCountOffset = 48;
constexpr int kDimensionsOffset = 52;
constexpr int kReferenceDateSize = 24;
constexpr int kReferenceInstantOffset = 16;
// After the variables: primary coordinate, samples per station, dummy value,
// dummy label, default header and the three header tables.
constexpr size_t kTrailerSize = 4 + 4 + 4 + kEmulationDummyLabelField + kStationHeaderSize + 3 * 4 * kMetaVariables;

// Seven 16-bit fields fill bytes 0 to 13 and the instant starts at 16; bytes 14 and 15 keep the
// zero that encodeEmulationFile() filled in.
void writeReferenceDate(bromlet::RecordWriter& w, size_t at, const ReferenceDate& r) {
  const int16_t fields[7] = {r.year, r.month, r.day, r.hour, r.minute, r.second, r.unused};
  for (int i = 0; i < 7; ++i) w.i16(at + 2 * i, fields[i]);
  w.f64(at + kReferenceInstantOffset, r.instant);
}

ReferenceDate readReferenceDate(bromlet::RecordReader& r, size_t at) {
  ReferenceDate d;
  int16_t* fields[7] = {&d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second, &d.unused};
  for (int i = 0; i < 7; ++i) *fields[i] = r.i16(at + 2 * i);
  d.instant = r.f64(at + kReferenceInstantOffset);
  return d;
}

// The choices an emulation file holds, checked against the open file before
// any of them is taken.
bool subsetFits(const EmulatedDimension& d, int32_t start, int32_t increment, int32_t end, int32_t count) {
  // A dimension of length 0 is treated as length 1, so a subset ending at index 0 still fits it.
  // The stored count must agree with what subsetCount() makes of the other three numbers.
  return start >= 0 && increment >= 1 && end < std::max(d.length, 1) && count == subsetCount(start, increment, end);
}

}  // namespace

size_t emulationFileSize(int d, int v) {
  // One dimension and one variable take 52 + 24 + 4 + 56 = 136 bytes before the trailer; the 4 is
  // the variable count between the two lists of records.
  return kDimensionsOffset + size_t{kEmulationDimensionSize} * d + 4 + size_t{kEmulationVariableSize} * v +
         kTrailerSize;
}

std::string emulationFileKey(const std::string& netCdfPath) {
  // Either separator ends the directory, so "C:\a/run.nc" gives "run.nc"; the cut below leaves one
  // byte of the field for a terminator.
  const size_t slash = netCdfPath.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? netCdfPath : netCdfPath.substr(slash + 1);
  return name.substr(0, kEmulationNameField - 1);
}

std::vector<unsigned char> encodeEmulationFile(const NetCdfEmulation& e, const std::string& netCdfPath,
                                               ByteOrder order) {
  const int d = e.ndims(), v = e.nvars();
  std::vector<unsigned char> out(emulationFileSize(d, v), 0);
  bromlet::RecordWriter w(out.data(), out.size(), order);
  w.text(0, order == ByteOrder::Big ? "sol1.00" : "win1.00", kEmulationMagicSize);
  w.text(kNameOffset, emulationFileKey(netCdfPath), kEmulationNameField);
  w.i32(kDimCountOffset, d);
  size_t at = kDimensionsOffset;
  for (const EmulatedDimension& dim : e.dimensions) {
    for (int32_t field : {dim.selected, dim.isProfileDim, dim.start, dim.increment, dim.end, dim.count}) {
      w.i32(at, field);
      at += 4;
    }
  }
  w.i32(at, v);
  at += 4;
  for (const EmulatedVariable& var : e.variables) {
    w.i32(at, var.used);
    w.i32(at + 4, var.conversionCode);
    w.f64(at + 8, var.missingValue);
    w.f64(at + 16, var.factor);
    w.f64(at + 24, var.offset);
    writeReferenceDate(w, at + 32, var.referenceDate);
    at += kEmulationVariableSize;
  }
  w.i32(at, e.primaryCoordinate);
  w.i32(at + 4, e.samplesPerStation);
  w.f32(at + 8, e.dummyValue);
  w.text(at + 12, e.dummyLabel.substr(0, kEmulationDummyLabelField - 1), kEmulationDummyLabelField);
  at += 12 + kEmulationDummyLabelField;
  encodeStationHeader(e.defaultHeader, out.data() + at, order, false);
  at += kStationHeaderSize;
  for (const int32_t* table : {e.metaAssociations, e.metaTable2, e.metaTable3}) {
    for (int i = 0; i < kMetaVariables; ++i) w.i32(at + 4 * i, table[i]);
    at += 4 * kMetaVariables;
  }
  return out;
}

bool decodeEmulationFile(const unsigned char* data, size_t size, const std::string& netCdfPath, NetCdfEmulation& e) {
  // The size test comes first, as it keeps the fixed fields, up to the dimension count at 48,
  // within the data.
  if (size < kDimensionsOffset || std::memcmp(data + kVersionOffset, kVersion, 4) != 0) return false;
  if (data[0] != 'w' && data[0] != 's') return false;
  const ByteOrder order = data[0] == 's' ? ByteOrder::Big : ByteOrder::Little;
  bromlet::RecordReader r(data, size, order);
  if (r.text(kNameOffset, kEmulationNameField) != emulationFileKey(netCdfPath)) return false;
  const int d = r.i32(kDimCountOffset);
  // The count must match before it enters the size arithmetic, so a negative or huge number from
  // the file never does. The size for no variables already covers the variable count read next.
  if (d != e.ndims() || size < emulationFileSize(d, 0)) return false;
  const int v = r.i32(kDimensionsOffset + size_t{kEmulationDimensionSize} * d);
  if (v != e.nvars() || size < emulationFileSize(d, v)) return false;

  // The choices go into a copy, so a later return of false leaves e as it was.
  NetCdfEmulation chosen = e;
  size_t at = kDimensionsOffset;
  for (EmulatedDimension& dim : chosen.dimensions) {
    int32_t f[6];
    for (int i = 0; i < 6; ++i) f[i] = r.i32(at + 4 * i);
    at += kEmulationDimensionSize;
    if (!subsetFits(dim, f[2], f[3], f[4], f[5])) return false;
    dim.selected = f[0];
    dim.isProfileDim = f[1];
    dim.start = f[2];
    dim.increment = f[3];
    dim.end = f[4];
    dim.count = f[5];
  }
  at += 4;
  for (EmulatedVariable& var : chosen.variables) {
    var.used = r.i32(at);
    var.conversionCode = r.i32(at + 4);
    var.missingValue = r.f64(at + 8);
    var.factor = r.f64(at + 16);
    var.offset = r.f64(at + 24);
    var.referenceDate = readReferenceDate(r, at + 32);
    at += kEmulationVariableSize;
  }
  chosen.primaryCoordinate = r.i32(at);
  chosen.samplesPerStation = r.i32(at + 4);
  chosen.dummyValue = r.f32(at + 8);
  chosen.dummyLabel = r.text(at + 12, kEmulationDummyLabelField - 1);
  at += 12 + kEmulationDummyLabelField;
  chosen.defaultHeader = decodeStationHeader(data + at, order, false);
  // The three texts come from the file's bytes and may fill their arrays to the end; a terminator
  // in the last place keeps them usable as C strings.
  chosen.defaultHeader.cruise[sizeof chosen.defaultHeader.cruise - 1] = '\0';
  chosen.defaultHeader.station[sizeof chosen.defaultHeader.station - 1] = '\0';
  chosen.defaultHeader.type[sizeof chosen.defaultHeader.type - 1] = '\0';
  at += kStationHeaderSize;
  for (int32_t* table : {chosen.metaAssociations, chosen.metaTable2, chosen.metaTable3}) {
    for (int i = 0; i < kMetaVariables; ++i) table[i] = r.i32(at + 4 * i);
    at += 4 * kMetaVariables;
  }
  // With v = 5 the primary coordinate may be at most 4, and kPrimaryDecimalTime is the lowest
  // value taken.
  if (!r.ok() || chosen.primaryCoordinate < kPrimaryDecimalTime || chosen.primaryCoordinate >= v ||
      chosen.samplesPerStation < 0)
    return false;
  if (std::any_of(std::begin(chosen.metaAssociations), std::end(chosen.metaAssociations),
                  [&](int32_t a) { return a < -1 || a >= v; }))
    return false;
  e = std::move(chosen);
  return true;
}

namespace {
std::vector<unsigned char> readWholeFile(const std::string& path, size_t limit) {
  std::string bytes;
  platform::readRegularFile(path, bytes, limit);
  return {bytes.begin(), bytes.end()};
}
// Larger than any emulation file of 100 dimensions and 50 variables.
constexpr size_t kLargestEmulationFile = 16384;
}  // namespace

bool isEmulationFileOf(const std::string& path, const std::string& netCdfPath) {
  // The first 48 bytes hold all that is compared. Version and name are text, so the byte order
  // given to the reader does not matter here.
  const std::vector<unsigned char> head = readWholeFile(path, kDimCountOffset);
  if (head.size() < kDimCountOffset || std::memcmp(head.data() + kVersionOffset, kVersion, 4) != 0) return false;
  bromlet::RecordReader r(head.data(), head.size(), ByteOrder::Little);
  return r.text(kNameOffset, kEmulationNameField) == emulationFileKey(netCdfPath);
}

int writeEmulationFile(NetCdfEmulation& e, const std::string& netCdfPath, const std::string& base) {
  const std::vector<unsigned char> bytes = encodeEmulationFile(e, netCdfPath, bromlet::hostByteOrder());
  if (!replaceFile(base + ".nce", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    return 0;
  e.isNewEmulation = 0;
  return 1;
}

int readEmulationFile(NetCdfEmulation& e, const std::string& netCdfPath, const std::string& base) {
  const std::vector<unsigned char> bytes = readWholeFile(base + ".nce", kLargestEmulationFile);
  return !bytes.empty() && decodeEmulationFile(bytes.data(), bytes.size(), netCdfPath, e) ? 1 : 0;
}

}  // namespace qel
