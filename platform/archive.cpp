#include "platform/archive.h"

namespace qel::platform {

ProcessResult gunzipFile(const std::string& gzFile) {
  return runProcess({"gzip", "-d", "-f", "--", gzFile}, "", true);
}

ProcessResult unzipJunkPaths(const std::string& zipFile, const std::string& destDir) {
  return runProcess({"unzip", "-o", "-j", "-qq", zipFile, "-d", destDir}, "", true);
}

ProcessResult untar(const std::string& archive, const std::string& destDir, bool gzipped) {
  return runProcess({"tar", gzipped ? "-xzf" : "-xf", archive, "-C", destDir}, "", true);
}

}  // namespace qel::platform
