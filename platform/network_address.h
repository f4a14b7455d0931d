#pragma once
#include <string_view>

namespace qel::platform {

// Whether a file name is a server's address (an OPeNDAP netCDF file) rather
// than a file of this machine: http and https, also behind a prefix such as
// "dods:", in any case. The open dialog, the recent files and the open all
// ask this one question, so an entry they keep as remote is opened as one.
bool isNetworkAddress(std::string_view name);

}  // namespace qel::platform
