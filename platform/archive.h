#pragma once
// The system's gzip, unzip and tar, run with argument lists.
#include <string>

#include "platform/process.h"

namespace qel::platform {

// "gzip -d -f <file>": replaces file.gz by file.
ProcessResult gunzipFile(const std::string& gzFile);

// "unzip -o -j <zip> -d <dir>": extracts every member, without folders, overwriting.
ProcessResult unzipJunkPaths(const std::string& zipFile, const std::string& destDir);

// "tar -x[z]f <archive> -C <dir>".
ProcessResult untar(const std::string& archive, const std::string& destDir, bool gzipped);

}  // namespace qel::platform
