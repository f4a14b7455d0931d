#include "platform/archive.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace qel::platform {

namespace {
// Unpacking a file's first bytes takes moments; a gzip that gives none in
// this time has nothing to give.
constexpr int kHeadTimeoutMs = 10000;
}  // namespace

std::string gunzippedHead(const std::string& gzFile, size_t bytes) {
  QProcess gzip;
  gzip.setStandardInputFile(QProcess::nullDevice());
  gzip.start("gzip", {"-d", "-c", "--", QString::fromLocal8Bit(gzFile.c_str())});
  QByteArray head;
  if (gzip.waitForStarted(kHeadTimeoutMs)) {
    while (static_cast<size_t>(head.size()) < bytes &&
           (gzip.bytesAvailable() > 0 || gzip.waitForReadyRead(kHeadTimeoutMs)))
      head += gzip.read(static_cast<qint64>(bytes) - head.size());
  }
  // The rest is not wanted: gzip is ended, not waited for.
  gzip.kill();
  gzip.waitForFinished(kHeadTimeoutMs);
  return head.toStdString();
}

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
