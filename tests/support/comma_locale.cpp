#include "tests/support/comma_locale.h"

#include <clocale>
#include <cstdlib>

#include "platform/process.h"

namespace qel::test {

CommaLocale::CommaLocale() {
  for (const char* installed : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_ALL, installed)) {
      name_ = installed;
      return;
    }
  }
  const auto made =
      platform::runProcess({"localedef", "-i", "de_DE", "-f", "UTF-8", scratch_.file("de_DE.UTF-8")}, "", true);
  if (!made.started || made.exitCode != 0) return;
  setenv("LOCPATH", scratch_.path().c_str(), 1);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) name_ = "de_DE.UTF-8";
  unsetenv("LOCPATH");
}

CommaLocale::~CommaLocale() { std::setlocale(LC_ALL, "C"); }

}  // namespace qel::test
