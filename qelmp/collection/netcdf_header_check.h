#pragma once
// A check of the header of a classic netCDF file (formats "CDF" 1, 2 and 5)
// before the netCDF library reads it: every count, name and attribute value
// the header claims, and every variable's data, must fit in the file. The
// library sizes its buffers by these claims before it compares them with the
// file, and a header claiming more than memory holds can end the program
// inside the library; data past the end of a file cut short would read as
// zeros and fill values without a word. Names longer than the library's
// limit are refused too: it would copy them past its callers' buffers.
#include <cstdint>
#include <string>

namespace qel {

// False when path is a classic netCDF file whose header claims more than the
// file holds or names longer than NC_MAX_NAME; true otherwise (also for other formats and unreadable files,
// which the library then judges).
bool classicNetCdfHeaderFits(const std::string& path);
// The same of the regular file open at fd, of size bytes (-1 unknown), read
// from its start without moving its position.
bool classicNetCdfHeaderFits(int fd, int64_t size);

}  // namespace qel
