#pragma once
// Runs a test's numbers in a locale with a decimal comma, so that a file
// writer or reader relying on the C locale shows itself.
#include <gtest/gtest.h>
#include <string>

#include "tests/support/test_paths.h"

namespace qel::test {

// Enters a decimal-comma locale for the whole process (installed, or the
// one the build compiled with localedef, or compiled into a scratch
// directory when neither is there) and goes back to
// the C locale when it goes. entered() is false when none can be had.
class CommaLocale {
 public:
  CommaLocale();
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool entered() const { return !name_.empty(); }
  const std::string& name() const { return name_; }

 private:
  // Enters the locale compiled into folder; true when it could.
  bool enterCompiled(const std::string& folder);

  TempDir scratch_;
  std::string name_;
};

}  // namespace qel::test

// Skips the current test when no decimal-comma locale can be had.
#define QEL_COMMA_LOCALE_OR_SKIP(var)                                                      \
  ::qel::test::CommaLocale var;                                                            \
  if (!var.entered()) GTEST_SKIP() << "no decimal-comma locale available (localedef failed)"
