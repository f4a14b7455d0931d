// The first view of a collection: the program of the build's installation
// tree started offscreen on the sample collection P16C and ended at once
// (`qelmp P16C.var -q`), against the same start without a collection
// (`qelmp -q`). Reported is what the collection adds, in CPU seconds of the
// two processes: its map, its data windows and its files. Goal: at most 0.1 s
// beyond the empty start. Warm: the user's cache folder kept from the run
// before (as every start after the first); cold: an empty one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/best_of.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
const std::string kTree = QEL_INSTALL_TREE_DIR "/";

// A home of its own: the settings naming the installation, the sample
// collection copied into it, a cache folder.
struct Home {
  fs::path dir = fs::temp_directory_path() / "qel_bench_first_view";
  Home() {
    fs::create_directories(dir / "tmp");
    std::ofstream(dir / ".qel_lx") << "[Setup]\nQELMPHOME = " << kTree << "\nQELMPTEMP = " << (dir / "tmp").string()
                                   << "/\nQELMPUSER = bench\nQELMPHOST = bench\n";
  }
  std::string collection() const {
    for (const char* ext : {".var", ".hob", ".dob", ".inv", ".cid"}) {
      const fs::path from = fs::path(kTree) / "samples" / (std::string("P16C") + ext);
      if (fs::exists(from)) fs::copy_file(from, dir / from.filename(), fs::copy_options::overwrite_existing);
    }
    // The configuration list a run leaves would change the next run's start.
    std::error_code ec;
    fs::remove(dir / "P16C.cfl", ec);
    return (dir / "P16C.var").string();
  }
};

// The CPU seconds of the program run with args; negative when it failed.
double cpuSeconds(const Home& home, std::vector<std::string> args) {
  const std::string program = kTree + "bin_lx/qelmp";
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"HOME=" + home.dir.string(), "XDG_CONFIG_HOME=" + (home.dir / ".config").string(),
                                  "XDG_CACHE_HOME=" + (home.dir / ".cache").string(),
                                  "XDG_RUNTIME_DIR=" + (home.dir / "tmp").string(), "QT_QPA_PLATFORM=offscreen"};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1.0;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1.0;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void firstView(benchmark::State& state, bool warm) {
  const Home home;
  if (!fs::exists(kTree + "samples/P16C.var")) {
    state.SkipWithError("the sample collection is not in the installation tree");
    return;
  }
  std::error_code ec;
  if (warm) cpuSeconds(home, {home.collection(), "-q"});  // fills the cache
  for (auto _ : state) {
    if (!warm) fs::remove_all(home.dir / ".cache", ec);
    const std::string collection = home.collection();
    const double empty = cpuSeconds(home, {"-q"});
    if (!warm) fs::remove_all(home.dir / ".cache", ec);
    const double opened = cpuSeconds(home, {collection, "-q"});
    if (empty < 0.0 || opened < 0.0) {
      state.SkipWithError("the program did not run");
      break;
    }
    state.SetIterationTime(opened - empty);
    state.counters["empty start cpu s"] = empty;
  }
}

void BM_FirstViewBeyondEmptyStart(benchmark::State& state) { firstView(state, true); }
void BM_FirstViewBeyondEmptyStartColdCache(benchmark::State& state) { firstView(state, false); }
BENCHMARK(BM_FirstViewBeyondEmptyStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ComputeStatistics("min", bestOf);
BENCHMARK(BM_FirstViewBeyondEmptyStartColdCache)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", bestOf);

}  // namespace

BENCHMARK_MAIN();
