#include "tests/qelmp/io/import/woce_netcdf_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/process.h"
#include "tests/support/test_paths.h"

namespace qel::test {

std::string netCdfFromCdl(const std::string& dir, const std::string& name, const std::string& cdl) {
  const std::string cdlPath = dir + "/" + name + ".cdl";
  const std::string ncPath = dir + "/" + name + ".nc";
  writeFile(cdlPath, cdl);
  const platform::ProcessResult r = platform::runProcess({"ncgen", "-o", ncPath, cdlPath}, dir, true);
  EXPECT_TRUE(r.started && !r.crashed && r.exitCode == 0) << "ncgen failed on " << cdlPath;
  return ncPath;
}

std::string zipFiles(const std::string& dir, const std::string& zipName, const std::vector<std::string>& files) {
  const std::string zipPath = dir + "/" + zipName;
  std::vector<std::string> args{"zip", "-q", "-j", zipPath};
  args.insert(args.end(), files.begin(), files.end());
  const platform::ProcessResult r = platform::runProcess(args, dir, true);
  EXPECT_TRUE(r.started && !r.crashed && r.exitCode == 0) << "zip failed on " << zipPath;
  return zipPath;
}

namespace {
constexpr std::chrono::sys_days kSeriesStart{std::chrono::year{1998} / std::chrono::July / 1};
constexpr size_t kStepMinutes = 10;
}

std::string seriesDate(size_t i) {
  const std::chrono::year_month_day d{kSeriesStart + std::chrono::days{static_cast<int>(i * kStepMinutes / 1440)}};
  return std::to_string(static_cast<int>(d.year()) * 10000 + static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
                        static_cast<int>(static_cast<unsigned>(d.day())));
}

std::string seriesTime(size_t i) {
  const size_t m = i * kStepMinutes % 1440;
  return std::to_string((m / 60) * 10000 + (m % 60) * 100);
}

double seriesDays1900(size_t i) {
  constexpr std::chrono::sys_days start1900{std::chrono::year{1900} / std::chrono::January / 1};
  return static_cast<double>((kSeriesStart - start1900).count()) + static_cast<double>(i * kStepMinutes) / 1440.0;
}

void eraseText(std::string& cdl, const std::string& text) {
  const size_t at = cdl.find(text);
  ASSERT_NE(at, std::string::npos) << text;
  cdl.erase(at, text.size());
}

}  // namespace qel::test
