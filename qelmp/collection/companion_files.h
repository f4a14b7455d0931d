#pragma once
// The files that belong to a collection besides its variable and station
// files: variable ids, inventory, cruise ids, log, configuration list and
// the header listing of a netCDF file, in the order they travel with it.
namespace qel {

inline constexpr const char* kCompanionExtensions[] = {".idv", ".inv", ".cid", ".log", ".cfl", ".info"};

}  // namespace qel
