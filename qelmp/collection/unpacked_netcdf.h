#pragma once
// netCDF files opened from an archive are unpacked into the temporary
// directory; the copy and what was made beside it go when they are done.
#include <string>

namespace qel {

// Removes the file at path and every file beside it with the same name and
// another extension ("name.*"), but only inside temporaryDirectory.
void removeUnpackedNetCdf(const std::string& path, const std::string& temporaryDirectory);

}  // namespace qel
