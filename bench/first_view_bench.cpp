// The first view of a collection as a user meets it. A program is started
// as qelmp starts (the build's installation tree, the production wiring, a
// home of its own) without a collection and left until its window is
// painted and it waits for the user: the empty start. Then the sample
// collection P16C is opened as one named on the command line is, and the
// program left until it waits again. Reported is the CPU time between the
// two moments, both taken in that one process: what the collection adds
// (its map, its data windows, its files), which cannot come out below zero.
// Every figure comes from a new process, as every start of the program is
// one: the benchmark starts itself for it (--first-view-run). Goal: at
// most 0.1 s. Cold: the user's cache folder empty (the first start, or the
// first after the layers changed); kept: as the run before left it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/heap_policy.h"
#include "platform/qt_thread_pool.h"
#include "qelmp/collection/netcdf_http_settings.h"
#include "qelmp/mainwin/batchprompter.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/startup.h"
#include "qelmp/mainwin/startupsteps.h"
#include "qelmp/session/files/filepaths.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
const std::string kTree = QEL_INSTALL_TREE_DIR "/";
constexpr char kRunOption[] = "--first-view-run=";

// A home of its own: the settings naming the installation, the sample
// collection copied into it, a cache folder.
struct Home {
  fs::path dir = fs::temp_directory_path() / "qel_bench_first_view";
  Home() {
    fs::create_directories(dir / "tmp");
    fs::permissions(dir / "tmp", fs::perms::owner_all, fs::perm_options::replace);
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
  void emptyCache() const {
    std::error_code ec;
    fs::remove_all(dir / ".cache", ec);
  }
};

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Until the program waits for the user: what is posted, and what that
// posts in turn (the window's paint after its exposure), handled.
void untilIdle() {
  for (int round = 0; round < 3; ++round) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// The run in a process of its own, as main starts the program: the CPU
// seconds the collection adds, printed on standard output; 1 when the
// program did not start or had to ask something.
int firstViewRun(int argc, char** argv, const std::string& collection) {
  qel::platform::keepFreedBlocksInHeap();
  QApplication app(argc, argv);
  qel::gApplication = &app;
  std::setlocale(LC_NUMERIC, "C");
  qel::startNetCdfLibrary(qel::fromQPath(QDir::tempPath()));
  qel::ScopedBatchPrompter unattended;
  QPointer<qel::RAppWindow> window = new qel::RAppWindow(&app);
  if (qel::runStartup(*window, {"qelmp"}, kTree + "bin_lx/qelmp") != qel::StartupResult::Running) return 1;
  untilIdle();
  const double empty = cpuSeconds();
  qel::startupOpenFile(window->session().collection, collection, {});
  untilIdle();
  const double opened = cpuSeconds();
  for (const std::string& said : unattended.prompter().said()) std::fprintf(stderr, "asked: %s\n", said.c_str());
  if (!unattended.prompter().said().empty() || window->session().collection.selection.validCount < 1) return 1;
  std::printf("%.6f\n", opened - empty);
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  qel::platform::endQtThreadPool();
  return 0;
}

// The seconds a run in a new process reports; negative when it failed.
double firstViewInNewProcess(const Home& home) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args = {self, kRunOption + home.collection()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"HOME=" + home.dir.string(), "XDG_CONFIG_HOME=" + (home.dir / ".config").string(),
                                  "XDG_CACHE_HOME=" + (home.dir / ".cache").string(),
                                  "XDG_RUNTIME_DIR=" + (home.dir / "tmp").string(), "QT_QPA_PLATFORM=offscreen"};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return -1.0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string said;
  char buffer[256];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
  return std::atof(said.c_str());
}

void firstView(benchmark::State& state, bool kept) {
  const Home home;
  if (!fs::exists(kTree + "samples/P16C.var")) {
    state.SkipWithError("the sample collection is not in the installation tree");
    return;
  }
  if (kept) firstViewInNewProcess(home);  // fills the cache
  for (auto _ : state) {
    if (!kept) home.emptyCache();
    const double seconds = firstViewInNewProcess(home);
    if (seconds < 0.0) {
      state.SkipWithError("the program did not run");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_FirstViewBeyondEmptyStart(benchmark::State& state) { firstView(state, true); }
void BM_FirstViewBeyondEmptyStartColdCache(benchmark::State& state) { firstView(state, false); }
BENCHMARK(BM_FirstViewBeyondEmptyStartColdCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstViewBeyondEmptyStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], kRunOption, std::strlen(kRunOption)) == 0)
      return firstViewRun(argc, argv, argv[i] + std::strlen(kRunOption));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
