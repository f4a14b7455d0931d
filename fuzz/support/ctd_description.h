#pragma once
// The emulation description of a small CTD file (dimensions station = 3 and
// pressure = 4; variables pressure, temp, sal, lon, lat and time), shared by
// the emulation-file target and the seed maker that encodes its seeds.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/collection/netcdf_emulation.h"

namespace qel::fuzz {

inline constexpr char kCtdPath[] = "/data/ctd.nc";

inline NetCdfEmulation ctdDescription() {
  NetCdfEmulation e;
  e.openStatus = 0;
  for (auto [name, length] : {std::pair<const char*, int>{"station", 3}, {"pressure", 4}}) {
    EmulatedDimension d;
    d.dimId = e.ndims();
    d.name = name;
    d.length = length;
    d.end = length - 1;
    d.count = length;
    d.selected = 1;
    e.dimensions.push_back(d);
  }
  const std::pair<const char*, std::vector<int32_t>> vars[] = {
      {"pressure", {1}}, {"temp", {0, 1}}, {"sal", {0, 1}}, {"lon", {0}}, {"lat", {0}}, {"time", {0}}};
  for (const auto& [name, dims] : vars) {
    EmulatedVariable v;
    v.varId = e.nvars();
    v.name = name;
    v.label = std::string(name) + " []";
    v.dimIds = dims;
    v.ncType = kNcFloat;
    v.used = 1;
    e.variables.push_back(v);
  }
  e.dimensions[1].coordVar = 0;
  e.dimensions[1].isProfileDim = 1;
  e.primaryCoordinate = 0;
  e.samplesPerStation = 4;
  e.metaAssociations[kMetaLon] = 3;
  e.metaAssociations[kMetaLat] = 4;
  e.metaAssociations[kMetaDate] = 5;
  return e;
}

}  // namespace qel::fuzz
