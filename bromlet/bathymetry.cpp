// Bathymetry grid readers and the Carter depth correction.
#include "bromlet/bathymetry.h"

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "bromlet/byteorder.h"
#include "bromlet/carter_tables.h"
#include "bromlet/constants.h"
#include "bromlet/errorlog.h"
#include "platform/regular_file.h"

namespace bromlet {

namespace {

constexpr int kGlobalRows = 2160;
constexpr int kGlobalColumns = 4320;
constexpr int kArcticCells = 2323;
constexpr int kArcticPole = 1161;

// A longitude brought into 0..360 for a grid row. The remainder is exact
// for every finite value, so even a wild longitude lands on the grid.
double gridLongitude(float lon) {
  double l = std::fmod(static_cast<double>(lon), 360.0);
  if (l < 0) l += 360.0;
  return l < 360.0 ? l : 0.0;  // a tiny negative remainder rounds up to 360
}

// Reads n bytes at a byte offset; false when the file is absent or too short.
bool readAt(std::FILE* file, long long offset, void* dst, size_t n) {
  if (file == nullptr || offset < 0) return false;
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(dst, 1, n, file) == n;
}

int16_t readHeight(std::FILE* file, long long offset, ByteOrder order = ByteOrder::Little) {
  unsigned char b[2];
  if (!readAt(file, offset, b, sizeof b)) return kNoHeight;
  return RecordReader(b, sizeof b, order).i16(0);
}

// A longitude one turn on when at or below 0, one turn back when above 360.
float oneTurnLongitude(float lon) {
  if (lon <= 0.0f) lon += 360.0f;
  if (lon > 360.0f) lon -= 360.0f;
  return lon;
}

bool orderFits(const unsigned char* bytes, ByteOrder order) {
  const int32_t columns = RecordReader(bytes, kEtopoHeaderBytes, order).i32(16);
  return columns >= 1 && columns <= kEtopoOrderColumns;
}

// The header's fields in the byte order its column count tells.
void readEtopoHeader(const unsigned char* bytes, EtopoGrid& h) {
  h.order = !orderFits(bytes, ByteOrder::Little) && orderFits(bytes, ByteOrder::Big) ? ByteOrder::Big
                                                                                      : ByteOrder::Little;
  RecordReader r(bytes, kEtopoHeaderBytes, h.order);
  r.bytes(0, h.magic, sizeof h.magic);
  h.lonSpacing = r.f32(8);
  h.lonCellsPerDegree = r.f32(12);
  h.columns = r.i32(16);
  h.southPlus90 = r.f32(20);
  h.latCellsPerDegree = r.f32(24);
  h.reserved = r.i32(28);
}

// Rounds magnitudes above 1 to whole numbers (halves away from zero) and
// leaves smaller ones as they are.
double roundAboveOne(double v) { return std::fabs(v) <= 1.0 ? v : std::round(v); }

}  // namespace

int16_t GetEtopoHeight(std::FILE* file, float lon, float lat) {
  if (std::isnan(lon) || std::isnan(lat) || std::isinf(lon)) return kNoHeight;
  const double phi = std::clamp(static_cast<double>(lat), -89.916664, 90.0);
  const int row = std::min(static_cast<int>((phi + 89.916664) * 12.0), kGlobalRows - 1);
  const int column = std::min(static_cast<int>(gridLongitude(lon) * 12.0), kGlobalColumns - 1);
  return readHeight(file, (static_cast<long long>(row) * kGlobalColumns + column) * 2);
}

std::FILE* OpenEtopoFileEx(const char* path, EtopoGrid* header) {
  std::FILE* file = path != nullptr ? qel::platform::openRegularStream(path, "rb") : nullptr;
  if (file == nullptr) {
    LogLastError("OpenEtopoFileEx: cannot open the grid file", 0);
    return nullptr;
  }
  unsigned char bytes[kEtopoHeaderBytes];
  EtopoGrid h;
  bool ok = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes &&
            std::memcmp(bytes, "ETOPO01\0", 8) == 0;
  if (ok) {
    readEtopoHeader(bytes, h);
    // The cells that follow decide how many rows there are.
    long long size = -1;
    if (fseeko(file, 0, SEEK_END) == 0) size = ftello(file);
    ok = h.columns > 0 && h.lonCellsPerDegree > 0 && std::isfinite(h.lonCellsPerDegree) &&
         h.latCellsPerDegree > 0 && std::isfinite(h.latCellsPerDegree) &&
         h.southPlus90 >= 0 && h.southPlus90 <= 180 && size > kEtopoHeaderBytes;
    if (ok) {
      const long long rows = (size - kEtopoHeaderBytes) / (2LL * h.columns);
      ok = rows >= 1 && rows <= INT32_MAX;
      h.rows = static_cast<int32_t>(rows);
    }
  }
  if (!ok) {
    std::fclose(file);
    errno = EINVAL;
    LogLastError("OpenEtopoFileEx: not an ETOPO01 grid", 0);
    return nullptr;
  }
  if (header != nullptr) *header = h;
  return file;
}

int16_t GetEtopoHeightEx(std::FILE* file, EtopoGrid header, float lon, float lat) {
  return etopoCellHeight(file, header, lon, lat, EtopoLongitudes::Wrapped);
}

int16_t etopoCellHeight(std::FILE* file, const EtopoGrid& header, float lon, float lat, EtopoLongitudes rule) {
  if (std::isnan(lon) || std::isnan(lat) || std::isinf(lon)) return kNoHeight;
  if (header.columns <= 0 || header.rows <= 0) return kNoHeight;
  const double south = static_cast<double>(header.southPlus90) - 90.0;
  const double phi = std::clamp(static_cast<double>(lat), south, 90.0);
  const double l = rule == EtopoLongitudes::Wrapped ? gridLongitude(lon) : oneTurnLongitude(lon);
  // Rows and columns stay on the grid: a latitude north of its last row
  // reads the last row.
  const double rowValue = (phi - south) * header.latCellsPerDegree;
  const double columnValue = header.lonCellsPerDegree * l;
  const int row = static_cast<int>(std::clamp(rowValue, 0.0, header.rows - 1.0));
  const int column = static_cast<int>(std::clamp(columnValue, 0.0, header.columns - 1.0));
  return readHeight(file, kEtopoHeaderBytes + (static_cast<long long>(row) * header.columns + column) * 2,
                    header.order);
}

float GetIBCAOHeight(std::FILE* file, float lon, float lat) {
  if (std::isnan(lon) || std::isnan(lat)) return xmiss;
  const double c = 90.0 - lat;
  double l = lon;
  if (l > 180.0) l -= 360.0;
  const double r = ((0.0011436218416 * c - 0.0018428041) * c + 43.9311422) * c - 1.204042;
  const double rad = l * 0.017453292519943295;
  const double iValue = roundAboveOne(r * std::cos(rad) + kArcticPole);
  const double jValue = roundAboveOne(r * std::sin(rad) + kArcticPole);
  if (!(iValue > -1.0 && iValue < kArcticCells && jValue > -1.0 && jValue < kArcticCells))
    return xmiss;
  const int i = static_cast<int>(iValue);
  const int j = static_cast<int>(jValue);
  unsigned char b[4];
  if (!readAt(file, (static_cast<long long>(i) * kArcticCells + j) * 4, b, sizeof b)) return xmiss;
  return RecordReader(b, sizeof b, ByteOrder::Little).f32(0);
}

int crtarea(float lat, float lon) {
  if (!(std::fabs(lat) <= 90.0f) || !(std::fabs(lon) <= 540.0f)) return -999;
  // Whole degrees: the band or square that holds the position, as the
  // tables count them (band L covers L..L+1, a square runs eastwards).
  const int band = static_cast<int>(std::floor(lat));
  if (band >= 90) return 1;
  double l = lon;
  if (l > 180.0) l -= 360.0;
  if (l < -180.0) l += 360.0;
  const int m = static_cast<int>(std::floor(l));

  const int k = 90 - band;  // 1..180
  const int first = kCarterAreaLookup[k] + 1;
  const int pairs = (kCarterAreaLookup[k + 1] - first) / 2;
  int lo = 0, hi = pairs - 1;  // the pair with the largest longitude not above m
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (kCarterAreaLookup[first + 2 * mid] <= m)
      lo = mid;
    else
      hi = mid - 1;
  }
  return kCarterAreaLookup[first + 2 * lo + 1];
}

double crtdcorr(float depth, int area) {
  // A depth beyond any ocean is as impossible as an unknown area.
  if (area < 1 || area > kCarterAreas || !(std::fabs(depth) <= 1.0e6f)) return -999;
  if (depth < 200.0f) return std::trunc(depth);
  const int record = kCarterCorrections[area];
  const int16_t* c = kCarterCorrections + record + 1;
  const long long n = kCarterCorrections[area + 1] - record - 1;
  const long long d = static_cast<long long>(depth);
  long long result;
  if (d <= 100 * (n + 1)) {
    const long long k = (d - 200) / 100;
    const long long part = d - 100 * (d / 100);
    // At a tabulated depth the next value is not needed (nor, at the last
    // one, there).
    result = part == 0 ? c[k] : c[k] + ((c[k + 1] - c[k]) * part + 50) / 100;
  } else {
    result = c[n - 2] + ((c[n - 1] - c[n - 2]) * (d - 100 * n) + 50) / 100;
  }
  return static_cast<double>(result);
}

}  // namespace bromlet
