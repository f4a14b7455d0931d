/*
 * Tries the installed locales first, then the one compiled by the build, then one it compiles
 * itself. The name stays empty until setlocale succeeds, and entered() relies on that.
 */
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
  // Compiled by the build; compiled here only where that failed.
  if (enterCompiled(QEL_TEST_LOCALE_DIR)) return;
  const auto made =
      platform::runProcess({"localedef", "-i", "de_DE", "-f", "UTF-8", scratch_.file("de_DE.UTF-8")}, "", true);
  if (made.started && made.exitCode == 0) enterCompiled(scratch_.path());
}

bool CommaLocale::enterCompiled(const std::string& folder) {
  // LOCPATH tells the C library where to look for compiled locales. It is removed right after the
  // attempt so that later locale lookups do not use this folder.
  setenv("LOCPATH", folder.c_str(), 1);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) name_ = "de_DE.UTF-8";
  unsetenv("LOCPATH");
  return entered();
}

CommaLocale::~CommaLocale() { std::setlocale(LC_ALL, "C"); }

}  // namespace qel::test
