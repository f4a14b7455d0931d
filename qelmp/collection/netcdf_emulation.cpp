#include "qelmp/collection/netcdf_emulation.h"

#include <netcdf.h>

#include <algorithm>
#include <cmath>

#include "bromlet/constants.h"

namespace qel {

namespace {

// Types whose values arrive as numbers; text, strings and user-defined types do not.
bool isNumericType(int type) {
  switch (type) {
    case NC_BYTE:
    case NC_SHORT:
    case NC_INT:
    case NC_FLOAT:
    case NC_DOUBLE:
    case NC_UBYTE:
    case NC_USHORT:
    case NC_UINT:
    case NC_INT64:
    case NC_UINT64:
      return true;
    default:
      return false;
  }
}

// Reads the slab as doubles; bytes arrive unsigned (0..255), as their
// missing and fill attributes do.
bool readValues(const NetCdfEmulation& e, const EmulatedVariable& var, const size_t* start, const size_t* count,
                const ptrdiff_t* stride, size_t values, double* out) {
  if (var.ncType == NC_BYTE) {
    std::vector<unsigned char> bytes(values);
    if (nc_get_vars_uchar(e.ncid, var.varId, start, count, stride, bytes.data()) != NC_NOERR) return false;
    std::copy(bytes.begin(), bytes.end(), out);
    return true;
  }
  return nc_get_vars_double(e.ncid, var.varId, start, count, stride, out) == NC_NOERR;
}

// Each value read becomes missing when it is not a number or equals the
// variable's missing or fill value (a float variable compares in float, so
// that an attribute written in double precision still matches the values
// it marks), else it is scaled; how many are present. The variable's type
// is asked once, not per value.
template <typename Compared>
int scaleValuesAs(const EmulatedVariable& var, double* out, int n) {
  const double missing = bromlet::xmiss, scale = var.scaleFactor, offset = var.addOffset;
  const auto missingValue = static_cast<Compared>(var.missingValue), fillValue = static_cast<Compared>(var.fillValue);
  int present = 0;
  // Without a branch per value, so that the loop runs several values at once.
  for (int i = 0; i < n; ++i) {
    const double x = out[i];
    const bool finite = std::isfinite(x);
    const auto compared = static_cast<Compared>(finite ? x : 0.0);
    const bool gone = !finite || x == missing || compared == missingValue || compared == fillValue;
    out[i] = gone ? missing : x * scale + offset;
    present += gone ? 0 : 1;
  }
  return present;
}
int scaleValues(const EmulatedVariable& var, double* out, int n) {
  return var.ncType == NC_FLOAT ? scaleValuesAs<float>(var, out, n) : scaleValuesAs<double>(var, out, n);
}

// The WOCE flag of a value that was not sampled (no water drawn, no measurement).
constexpr double kWoceNotSampled = 9.0;

// Marks the values whose WOCE flag is "not sampled" missing; the flags are
// read over the same slab as the values (the first one only when one value
// stands for all).
void markUnsampled(const NetCdfEmulation& e, const EmulatedVariable& var, const size_t* start, const size_t* count,
                   const ptrdiff_t* stride, int n, bool all, double* out) {
  if (var.qualityVar < 0 || var.qualityVar >= e.nvars()) return;
  const EmulatedVariable& flags = e.variables[var.qualityVar];
  if (flags.dimIds != var.dimIds || !isNumericType(flags.ncType)) return;
  std::vector<double> flag(all ? static_cast<size_t>(n) : 1);
  if (all) {
    if (!readValues(e, flags, start, count, stride, flag.size(), flag.data())) return;
  } else {
    const std::vector<size_t> one(static_cast<size_t>(std::max(var.ndims(), 1)), 1);
    if (!readValues(e, flags, start, one.data(), stride, 1, flag.data())) return;
  }
  for (int i = 0; i < n; ++i)
    if (flag[all ? static_cast<size_t>(i) : 0] == kWoceNotSampled) out[i] = bromlet::xmiss;
}

}  // namespace

int32_t subsetCount(int32_t start, int32_t increment, int32_t end) {
  if (increment < 1 || start > end) return 0;
  return static_cast<int32_t>((int64_t{end} - start) / increment + 1);
}

bool hasKnownDimensions(const NetCdfEmulation& e, int v) {
  if (v < 0 || v >= e.nvars()) return false;
  const auto& dims = e.variables[v].dimIds;
  return std::all_of(dims.begin(), dims.end(), [&](int32_t d) { return d >= 0 && d < e.ndims(); });
}

int64_t stationProduct(const NetCdfEmulation& e, int v) {
  if (!hasKnownDimensions(e, v)) return 0;
  int64_t product = 1;
  for (int32_t d : e.variables[v].dimIds)
    if (!e.dimensions[d].isProfileDim) product *= std::max<int32_t>(e.dimensions[d].count, 0);
  return product;
}

int64_t countEmulatedStations(const NetCdfEmulation& e, int* templateVar) {
  int64_t best = -1;
  int found = -1;
  for (int v = 0; v < e.nvars(); ++v) {
    if (!e.variables[v].used || v == e.primaryCoordinate || !hasKnownDimensions(e, v)) continue;
    const int64_t product = stationProduct(e, v);
    if (product > best) {
      best = product;
      found = v;
    }
  }
  if (templateVar) *templateVar = found;
  return std::max<int64_t>(best, 1);
}

void makeStationDimensions(NetCdfEmulation& e, int templateVar, int64_t stations) {
  e.stationDims.clear();
  e.stationDivisors.clear();
  if (stations <= 1 || !hasKnownDimensions(e, templateVar)) return;
  int64_t running = 1;
  for (int32_t d : e.variables[templateVar].dimIds) {
    if (e.dimensions[d].isProfileDim) continue;
    running *= std::max<int32_t>(e.dimensions[d].count, 1);
    e.stationDims.push_back(d);
    e.stationDivisors.push_back(static_cast<int32_t>(std::max<int64_t>(stations / running, 1)));
  }
}

void setStationIndices(NetCdfEmulation& e, int n) {
  for (EmulatedDimension& d : e.dimensions) d.current = d.start;
  int64_t rest = std::max(n, 1) - 1;
  for (size_t i = 0; i < e.stationDims.size(); ++i) {
    EmulatedDimension& d = e.dimensions[e.stationDims[i]];
    const int64_t divisor = e.stationDivisors[i];
    const int64_t digit = rest / divisor;
    rest %= divisor;
    d.current = static_cast<int32_t>(d.start + digit * std::max<int32_t>(d.increment, 1));
  }
}

int64_t getEmulatedSampleRefs(const NetCdfEmulation& e, int v, size_t* start, size_t* count, ptrdiff_t* stride) {
  if (!hasKnownDimensions(e, v)) return 0;
  int64_t product = 1;
  const auto& dims = e.variables[v].dimIds;
  for (size_t k = 0; k < dims.size(); ++k) {
    const EmulatedDimension& d = e.dimensions[dims[k]];
    // A stride must be positive even where only one index is read, so that
    // a slab over an empty dimension is still a valid request.
    if (d.isProfileDim) {
      start[k] = static_cast<size_t>(std::max(d.start, 0));
      count[k] = static_cast<size_t>(std::max(d.count, 0));
      stride[k] = std::max(d.increment, 1);
    } else {
      start[k] = static_cast<size_t>(std::max(d.current, 0));
      count[k] = 1;
      stride[k] = 1;
    }
    product *= static_cast<int64_t>(count[k]);
  }
  return product;
}

bool slabReadsFile(const NetCdfEmulation& e, int v) {
  if (!hasKnownDimensions(e, v)) return false;
  const EmulatedVariable& var = e.variables[v];
  return !var.isDummy && !(var.ndims() == 1 && !var.coordValues.empty()) && isNumericType(var.ncType);
}

int readNetCdfSlab(const NetCdfEmulation& e, int v, const size_t* start, const size_t* count, const ptrdiff_t* stride,
                   int n, double* out) {
  return std::max(readNetCdfValues(e, v, start, count, stride, n, out), 0);
}

int readNetCdfValues(const NetCdfEmulation& e, int v, const size_t* start, const size_t* count,
                     const ptrdiff_t* stride, int n, double* out) {
  if (n < 1) return 0;
  const double missing = bromlet::xmiss;
  if (!hasKnownDimensions(e, v)) {
    std::fill(out, out + n, missing);
    return 0;
  }
  const EmulatedVariable& var = e.variables[v];
  const int ndims = var.ndims();
  int64_t product = 1;
  for (int k = 0; k < ndims; ++k) product *= static_cast<int64_t>(count[k]);
  const bool coordinate = var.isDummy || (ndims == 1 && !var.coordValues.empty());
  // Values read from the file fill every place; the others start missing
  // (text is no number: every value stays missing).
  if (product < 1 || coordinate || !isNumericType(var.ncType)) {
    std::fill(out, out + n, missing);
    if (product < 1 || !coordinate) return 0;
  }
  const bool all = product == n;

  if (coordinate) {
    // A made-up coordinate counts along its dimension.
    const auto& cache = var.coordValues;
    const int64_t values = var.isDummy ? std::max<int64_t>(e.dimensions[var.dimIds[0]].length, 0)
                                       : static_cast<int64_t>(cache.size());
    for (int i = 0; i < n; ++i) {
      const int64_t index = static_cast<int64_t>(start[0]) + (all ? i * static_cast<int64_t>(stride[0]) : 0);
      if (index >= 0 && index < values)
        out[i] = var.isDummy ? static_cast<double>(index) : cache[static_cast<size_t>(index)];
    }
  } else if (all) {
    if (!readValues(e, var, start, count, stride, static_cast<size_t>(n), out)) {
      std::fill(out, out + n, missing);
      return -1;
    }
    markUnsampled(e, var, start, count, stride, n, all, out);
  } else {
    // Only the first value is wanted: read just that one.
    const std::vector<size_t> one(static_cast<size_t>(std::max(ndims, 1)), 1);
    double first = 0.0;
    if (!readValues(e, var, start, one.data(), stride, 1, &first)) {
      std::fill(out, out + n, missing);
      return -1;
    }
    std::fill(out, out + n, first);
    markUnsampled(e, var, start, count, stride, n, all, out);
  }
  return scaleValues(var, out, n);
}

}  // namespace qel
