#include "qelmp/collection/netcdf_header_values.h"

#include <algorithm>

namespace qel {

void NetCdfHeaderValues::setStationDimensions(const NetCdfEmulation& e) {
  const size_t n = e.stationDims.size();
  divisors_.assign(e.stationDivisors.begin(), e.stationDivisors.end());
  radices_.assign(n, 0);
  digits_.assign(n, 0);
  station_ = 0;
  // Digit i runs through divisor(i - 1) / divisor(i) values; the first one
  // is not bounded. Divisors that do not nest leave every station to the
  // division.
  for (size_t i = 1; i < n; ++i) {
    if (divisors_[i] < 1 || divisors_[i - 1] % divisors_[i] != 0) {
      radices_.clear();
      return;
    }
    radices_[i] = divisors_[i - 1] / divisors_[i];
  }
}

void NetCdfHeaderValues::moveTo(int n) {
  if (n == station_) return;
  const size_t dims = digits_.size();
  if (station_ > 0 && n == station_ + 1 && radices_.size() == dims) {
    for (size_t i = dims; i-- > 0;) {
      if (i == 0 || ++digits_[i] < radices_[i]) {
        if (i == 0) ++digits_[0];
        break;
      }
      digits_[i] = 0;
    }
  } else {
    int64_t rest = std::max(n, 1) - 1;
    for (size_t i = 0; i < dims; ++i) {
      const int64_t divisor = std::max<int64_t>(divisors_[i], 1);
      digits_[i] = rest / divisor;
      rest %= divisor;
    }
  }
  station_ = n;
}

bool NetCdfHeaderValues::read(const NetCdfEmulation& e, int var, Column& c) {
  if (!hasKnownDimensions(e, var)) return false;
  const std::vector<int32_t>& dims = e.variables[var].dimIds;
  const size_t n = dims.size();
  std::vector<size_t> start(std::max<size_t>(n, 1)), count(start.size());
  std::vector<ptrdiff_t> stride(start.size());
  c.places.assign(e.stationDims.size(), 0);
  // A station dimension runs through its subset; any other dimension stays
  // at its subset start, where the station's slab begins.
  int64_t total = 1;
  for (size_t k = n; k-- > 0;) {
    const EmulatedDimension& d = e.dimensions[dims[k]];
    const auto station = std::find(e.stationDims.begin(), e.stationDims.end(), dims[k]);
    const bool varies = !d.isProfileDim && station != e.stationDims.end();
    start[k] = static_cast<size_t>(std::max(d.start, 0));
    count[k] = varies ? static_cast<size_t>(std::max(d.count, 0)) : 1;
    stride[k] = std::max(d.increment, 1);
    if (varies) c.places[static_cast<size_t>(station - e.stationDims.begin())] = total;
    total *= static_cast<int64_t>(count[k]);
    if (total > kMaxHeaderValues) return false;
  }
  if (total < 1) return false;
  c.values.resize(static_cast<size_t>(total));
  readNetCdfSlab(e, var, start.data(), count.data(), stride.data(), static_cast<int>(total), c.values.data());
  return true;
}

}  // namespace qel
