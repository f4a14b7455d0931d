#pragma once
// The netCDF profiles of the profiling-float and upper-ocean thermal
// archives, a profile per file: levels along one dimension, temperature and
// salinity with their quality codes (TEMP_qparm, PSAL_qparm).
#include <cstddef>
#include <string>
#include <vector>

namespace qel {
class CollectionImport;
class RStation;
}

namespace qel::woce {

class NetCdfInput;

// Most levels a profile may have.
inline constexpr size_t kMaxProfileLevels = 20000;

// Missing-value codes of the profile products.
inline bool isProfileMissingCode(float x) { return x == 1000.0f || x == 99.9f; }

// Completes the station of a profile whose header is read: reads the
// temperature and salinity of `levels` values with their quality codes (0
// for every level without them; missing codes become xmiss), closes the
// file (a close error is reported), sets the deepest sample depth from
// depth (empty when the file lacks it) and the bottom depth to 0, puts each
// column into the collection variables whose source is 1 (depth), 2
// (temperature) or 3 (salinity) as far as the station holds them,
// subsamples when asked, applies the run's conversions and counts the
// station read. Returns 1.
int finishProfileStation(NetCdfInput& nc, size_t levels, const std::vector<float>& depth, const std::string& path,
                         bool subsample, CollectionImport& run, RStation& station);

}  // namespace qel::woce
