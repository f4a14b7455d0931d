#pragma once
// The description of how a netCDF file is read as a collection of stations:
// which dimensions run across stations and which along the samples of a
// station, which variables become collection variables, and how each value is
// fetched. Station n is one combination of indices of the station dimensions
// (each cut to a subset start:increment:end); the profile dimensions give the
// samples of the station.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qelmp/collection/station_header.h"
#include "qelmp/collection/time_conversions.h"

namespace qel {

inline constexpr int kMaxEmulatedDims = 50;
inline constexpr int kMaxEmulatedVars = 50;
inline constexpr int kMaxEmulatedVarDims = 50;
inline constexpr int kLargeStationCount = 250000;  // above this, opening asks first
// Primary coordinates that are no variable of the file.
inline constexpr int kPrimaryDummy = -1;        // one sample per station, a fixed value
inline constexpr int kPrimaryDecimalTime = -2;  // decimal year from the header date ("Time [yrs]")
// The header fields a variable can fill, in the order of the wizard's targets.
enum MetaVariable { kMetaCruise, kMetaStation, kMetaType, kMetaDate, kMetaTime, kMetaLon, kMetaLat, kMetaBottomDepth };
inline constexpr int kMetaVariables = 8;
// netCDF external types as the description keeps them (netCDF's own numbers).
inline constexpr int kNcByte = 1, kNcChar = 2, kNcShort = 3, kNcInt = 4, kNcFloat = 5, kNcDouble = 6;

struct EmulatedDimension {
  int32_t selected = 0;      // chosen for the emulation
  int32_t isProfileDim = 0;  // runs along the samples of a station
  int32_t dimId = 0;
  int32_t coordVar = -1;  // variable record with the coordinate values
  int32_t start = 0;      // subset start:increment:end and its number of indices
  int32_t increment = 1;
  int32_t end = -1;
  int32_t count = 0;
  int32_t length = 0;   // in the file (the unlimited one: its current length)
  int32_t current = 0;  // index of the station being read
  std::string name;
};

// The missing and fill value of a variable that declares none.
inline constexpr double kNoMissingValue = -1.0e10;

struct EmulatedVariable {
  int32_t used = 0;  // part of the emulation
  int32_t varId = 0;
  int32_t natts = 0;
  std::vector<int32_t> dimIds;  // slowest varying first
  int32_t conversionCode = 0;   // for a header meta-variable
  int32_t isDummy = 0;          // made-up coordinate of a dimension without one
  int32_t ncType = kNcDouble;
  double missingValue = kNoMissingValue;
  double fillValue = kNoMissingValue;
  int32_t qualityVar = -1;  // variable of WOCE flags over the same dimensions: flag 9 marks a value missing
  double scaleFactor = 1.0;
  double addOffset = 0.0;
  double factor = 1.0;  // header conversion a * x + b
  double offset = 0.0;
  std::vector<double> coordValues;  // every value of a one-dimensional variable
  ReferenceDate referenceDate;
  std::string name;
  std::string label;  // long_name (else title, else name) + " [units]"

  int ndims() const { return static_cast<int>(dimIds.size()); }
};

struct NetCdfEmulation {
  int32_t openStatus = -1;  // -1 no file; else what the open returned (0 open)
  int32_t ncid = -1;
  int32_t ngatts = 0;
  int32_t unlimitedDim = -1;
  int32_t primaryCoordinate = 0;  // variable record, kPrimaryDummy or kPrimaryDecimalTime
  int32_t samplesPerStation = 0;
  std::vector<int32_t> stationDims;      // most significant first
  std::vector<int32_t> stationDivisors;  // stations per step of each station dimension
  int32_t isNewEmulation = 0;            // defined anew, not yet kept in an emulation file
  float dummyValue = 0.0f;
  std::string dummyLabel;
  std::vector<EmulatedDimension> dimensions;  // index = dimension id
  std::vector<EmulatedVariable> variables;    // file's variables by id, then the made-up ones
  std::string filePath;                       // path or URL as opened
  // Header fields: the variable record filling each (-1 none), two further
  // tables the wizard keeps with them, and the values of unfilled fields.
  int32_t metaAssociations[kMetaVariables] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int32_t metaTable2[kMetaVariables] = {};
  int32_t metaTable3[kMetaVariables] = {};
  StationHeader defaultHeader;

  int ndims() const { return static_cast<int>(dimensions.size()); }
  int nvars() const { return static_cast<int>(variables.size()); }
};

// Number of indices start, start + increment, ... not beyond end; 0 when the
// subset is empty or the increment is not positive.
int32_t subsetCount(int32_t start, int32_t increment, int32_t end);

// True when every dimension of variable v is a dimension of the description.
bool hasKnownDimensions(const NetCdfEmulation& e, int v);

// Product of the subset counts of the station (non-profile) dimensions of
// variable v: the number of stations it spans.
int64_t stationProduct(const NetCdfEmulation& e, int v);

// Stations of the emulation: the largest product, over the used variables
// other than the primary coordinate, of the subset counts of their station
// (non-profile) dimensions; at least 1. templateVar receives the first
// variable reaching it (-1 when none).
int64_t countEmulatedStations(const NetCdfEmulation& e, int* templateVar);

// Makes the template variable's station dimensions the emulation's, with
// divisor i = stations / (count 0 x ... x count i). Nothing with one station.
void makeStationDimensions(NetCdfEmulation& e, int templateVar, int64_t stations);

// Sets the current index of every dimension for station n (1-based): subset
// starts, then the mixed-radix digits of n - 1 over the station dimensions.
void setStationIndices(NetCdfEmulation& e, int n);

// Start, count and stride of one station's slab of variable v (one entry per
// dimension of v): a profile dimension gives its subset, any other its
// current index. Returns the product of the counts.
int64_t getEmulatedSampleRefs(const NetCdfEmulation& e, int v, size_t* start, size_t* count, ptrdiff_t* stride);

// Reads that slab into out[0..n-1] as doubles: in order when the counts give
// n values, otherwise the first value n times. Values equal to a missing or
// fill value, values whose WOCE flag is 9 (not sampled) and values that
// cannot be read become -1.0e10; the others are scaled (value x scale +
// offset). Returns the number of values not missing.
int readNetCdfSlab(const NetCdfEmulation& e, int v, const size_t* start, const size_t* count, const ptrdiff_t* stride,
                   int n, double* out);
// Whether a slab of variable v comes from the file (not from the values
// read at opening, nor made up, nor text).
bool slabReadsFile(const NetCdfEmulation& e, int v);

// The same, but -1 (every value missing) when the file refused the read.
int readNetCdfValues(const NetCdfEmulation& e, int v, const size_t* start, const size_t* count,
                     const ptrdiff_t* stride, int n, double* out);

}  // namespace qel
