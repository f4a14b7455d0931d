// Importing a large WHP bottle exchange file into an empty collection: the
// time per station must not grow with the number of stations.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prompter.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"

namespace {

namespace fs = std::filesystem;
constexpr int kBottles = 36;

// Answers every question with its default button (Yes, OK).
class DefaultPrompter : public qel::platform::Prompter {
 public:
  int ask(qel::platform::MessageIcon, const std::string&, const std::string&, const std::vector<std::string>&,
          int defaultButton, int) override {
    return defaultButton;
  }
  qel::platform::FileDialogResult chooseFile(const qel::platform::FileDialogRequest&) override { return {}; }
  int runDialog(QDialog&) override { return 0; }
};

fs::path scratch() {
  static const fs::path dir = fs::temp_directory_path() / ("qel_bench_whp_" + std::to_string(::getpid()));
  return dir;
}

std::string writeBottleFile(int stations) {
  const fs::path path = scratch() / ("bottles_" + std::to_string(stations) + ".csv");
  if (fs::exists(path)) return path.string();
  std::ofstream out(path);
  out << "BOTTLE,BENCH\n# generated\n"
         "EXPOCODE,SECT_ID,STNNBR,CASTNO,DATE,TIME,LATITUDE,LONGITUDE,DEPTH,CTDPRS,CTDTMP,SALNTY,SALNTY_FLAG_W,"
         "OXYGEN,OXYGEN_FLAG_W,SILCAT,SILCAT_FLAG_W,NITRAT,NITRAT_FLAG_W,PHSPHT,PHSPHT_FLAG_W\n"
         ",,,,,,,,METERS,DBAR,ITS-90,PSS-78,,UMOL/KG,,UMOL/KG,,UMOL/KG,,UMOL/KG,\n";
  char row[512];
  for (int s = 1; s <= stations; ++s) {
    for (int b = 0; b < kBottles; ++b) {
      const double p = 5.0 + 150.0 * b;
      std::snprintf(row, sizeof row,
                    "33BENCH,P99,%d,1,20010615,1230,%.4f,%.4f,5600,%.1f,%.4f,%.4f,2,%.1f,2,%.2f,2,%.2f,2,%.2f,2\n",
                    s, -60.0 + 0.02 * s, -170.0 + 0.03 * s, p, 25.0 - 0.004 * p, 34.5 + 0.0001 * p,
                    200.0 + 0.01 * p, 0.02 * p, 0.01 * p, 0.001 * p);
      out << row;
    }
  }
  out << "END_DATA\n";
  return path.string();
}

void BM_ImportWhpBottle(benchmark::State& state) {
  const int stations = static_cast<int>(state.range(0));
  fs::create_directories(scratch() / "tmp");
  const std::string input = writeBottleFile(stations);
  DefaultPrompter prompter;
  qel::platform::setPrompter(&prompter);
  qel::HeadlessCollectionHost host((scratch() / "tmp").string());
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    qel::RCollection c(host);
    c.setBasePath((scratch() / ("coll" + std::to_string(++run))).string());
    c.type = "HYD";
    int count = 0;
    qel::setWhpBottleVariables(c.vars.data(), &count);
    c.storedVarCount = c.varCount = count;
    c.writable = 1;
    c.writeVarFile(c.basePath);
    c.openStationFiles("", 1);
    qel::CollectionImport import(c);
    qel::RStation work;
    state.ResumeTiming();
    import.importWhpBottle(input, 0, work, qel::kImportWhpBottleFile);
    state.PauseTiming();
    if (c.stationCount != stations) state.SkipWithError("not every station was stored");
    c.close(true);
    for (const char* ext : {".var", ".hob", ".dob", ".log", ".inv", ".idv", ".cid"})
      fs::remove(c.basePath + ext);
    state.ResumeTiming();
  }
  qel::platform::setPrompter(nullptr);
  state.SetComplexityN(stations);
  state.counters["stations/s"] = benchmark::Counter(stations, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ImportWhpBottle)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(scratch(), ec);
  return 0;
}
