#pragma once
// The system's gzip, unzip and tar, run with argument lists.
#include <string>

#include "platform/process.h"

namespace qel::platform {

// "gzip -d -f <file>": replaces file.gz by file.
ProcessResult gunzipFile(const std::string& gzFile);

// The first bytes (at most `bytes`) of what gzipFile unpacks to, by
// "gzip -d -c", without unpacking the rest; empty when gzip gives nothing.
std::string gunzippedHead(const std::string& gzFile, size_t bytes);

// "unzip -o -j <zip> -d <dir>": extracts every member, without folders, overwriting.
ProcessResult unzipJunkPaths(const std::string& zipFile, const std::string& destDir);

// "tar -x[z]f <archive> -C <dir>".
ProcessResult untar(const std::string& archive, const std::string& destDir, bool gzipped);

}  // namespace qel::platform
