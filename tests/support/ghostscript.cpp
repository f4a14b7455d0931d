#include "tests/support/ghostscript.h"

#include <QString>

#include "platform/process.h"

namespace qel::test {

bool ghostscriptAvailable() {
  static const bool available = [] {
    const auto result = platform::runProcess({"gs", "--version"}, "", true);
    return result.started && result.exitCode == 0;
  }();
  return available;
}

QImage renderPostScript(const std::string& path, int dpi) {
  const std::string png = path + ".png";
  const auto result = platform::runProcess({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m",
                                            "-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-r" + std::to_string(dpi),
                                            "-sOutputFile=" + png, path},
                                           "", true);
  if (!result.started || result.exitCode != 0) return QImage();
  return QImage(QString::fromStdString(png));
}

}  // namespace qel::test
