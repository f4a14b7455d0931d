#pragma once
// The emulation file (".nce"): what the user chose for a netCDF emulation,
// kept beside a configuration so that the next opening of the same netCDF
// file can reuse it. A binary file in the writer's byte order, named by its
// magic: "win1.00" little-endian, "sol1.00" big-endian; read on any host.
#include <cstddef>
#include <string>
#include <vector>

#include "bromlet/byteorder.h"
#include "qelmp/collection/netcdf_emulation.h"

namespace qel {

inline constexpr int kEmulationMagicSize = 8;
inline constexpr int kEmulationNameField = 40;
inline constexpr int kEmulationDimensionSize = 24;
inline constexpr int kEmulationVariableSize = 56;
inline constexpr int kEmulationDummyLabelField = 61;

// Size of an emulation file of d dimensions and v variables.
size_t emulationFileSize(int d, int v);

// The netCDF file name as the file records it: the name with its extension,
// without directory, cut to 39 characters. Stored and compared in this form.
std::string emulationFileKey(const std::string& netCdfPath);

// The file's bytes for the description e of the netCDF file at netCdfPath.
std::vector<unsigned char> encodeEmulationFile(const NetCdfEmulation& e, const std::string& netCdfPath,
                                               bromlet::ByteOrder order);

// Takes the user's choices from an emulation file into e, whose dimension and
// variable records come from the open netCDF file. False, with e unchanged,
// when the file is of another version or another netCDF file, is cut short,
// does not fit the file's dimensions and variables, or holds a subset or an
// index that the file cannot have.
bool decodeEmulationFile(const unsigned char* data, size_t size, const std::string& netCdfPath, NetCdfEmulation& e);

// True when path holds an emulation file of version 1.00 made for the netCDF
// file at netCdfPath (the test for offering it).
bool isEmulationFileOf(const std::string& path, const std::string& netCdfPath);

// base + ".nce" in the host's byte order, replacing an old one whole; 1 when
// written (the description is then no longer new), 0 when not.
int writeEmulationFile(NetCdfEmulation& e, const std::string& netCdfPath, const std::string& base);
// 1 when base + ".nce" was read completely into e, 0 otherwise.
int readEmulationFile(NetCdfEmulation& e, const std::string& netCdfPath, const std::string& base);

}  // namespace qel
