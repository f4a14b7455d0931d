// Sorting and condensing rewrites every station of a collection; a large
// collection must take seconds, not minutes. A user sorts a collection
// once, in a program that has not sorted before: the figure is the first
// run in a fresh process (more repetitions, --benchmark_repetitions, show
// the runs after it), with the main window's events (WindowEventsHost).
// Every run sorts the collection as it was imported (stations in random
// order; 5 x 10^4 stations, 16 MB, 5 x 10^5, 160 MB, and 2 x 10^6, 650 MB),
// opened as a user opens it: a copy of it laid down and opened before each
// run, outside the timing. Its peer is a plain copy of the same two station
// files with a sync of each (the files of $TMPDIR/qel_bench_sort/shuffled,
// shuffled500000, shuffled2000000). Reported with the process's peak
// resident memory during the sort (the peak reset before it) beside the
// size of the two station files: the sort holds a bounded part of them,
// not the whole files; with the bytes the sort read of the station files,
// as passes over them (whatever the order, a bounded number), and those of
// every read, its temporary copy's with them; and with the first
// run's CPU time and page faults. Beside it, the least that any sort
// holding a bounded part of the files moves (BM_SortDataMovement), against
// the same peer: how near the sort may come to it at all.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_collections.h"
#include "bench/file_reads.h"
#include "bench/gui_benchmark_main.h"
#include "bench/process_io.h"
#include "bench/resident_memory.h"
#include "bench/window_events_host.h"
#include "platform/files.h"
#include "platform/heap_policy.h"
#include "platform/large_page_block.h"
#include "qelmp/collection/batch_spill.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"

namespace {

namespace fs = std::filesystem;
constexpr int kCruises = 40;
constexpr int kSamples = 16;

// The process's CPU time (user and system, ms) and page faults so far.
struct Usage {
  double cpuMs = 0.0;
  double faults = 0.0;
};
Usage usageNow() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return {ms(u.ru_utime) + ms(u.ru_stime), static_cast<double>(u.ru_minflt + u.ru_majflt)};
}

// The collection of n stations in random order; the one of 5 x 10^4 keeps
// the name its peer reads.
std::string shuffledCollection(int n) {
  std::mt19937 random(11);
  return benchCollection("qel_bench_sort", n == 50000 ? "shuffled" : "shuffled" + std::to_string(n),
                         {{"Depth [m]", 6, 0}, {"Temperature", 7, 2}, {"Salinity", 7, 3}}, n,
                         [&](int, qel::RStation& st) {
                           const std::string cruise = "CRUISE" + std::to_string(random() % kCruises);
                           qel::setHeaderText(st.header.cruise, 21, cruise.c_str());
                           qel::setHeaderText(st.header.station, 21, std::to_string(random() % 5000).c_str());
                           qel::setHeaderText(st.header.type, 2, "B");
                           st.header.month = 6;
                           st.header.day = 1;
                           st.count[1] = kSamples;
                           for (int v = 1; v <= 3; ++v) {
                             st.start[v] = (v - 1) * kSamples;
                             if (v > 1) st.count[v] = kSamples;
                             for (int i = 0; i < kSamples; ++i)
                               st.values[st.start[v] + i] = static_cast<float>(i * 10 + v);
                           }
                           st.header.valueCount = 3 * kSamples;
                         });
}

void BM_SortAndCondense(benchmark::State& state) {
  // The program's heap, as its start sets it.
  qel::platform::keepFreedBlocksInHeap();
  const std::string shuffled = shuffledCollection(static_cast<int>(state.range(0)));
  const fs::path dir = fs::temp_directory_path() / ("qel_bench_sort_" + std::to_string(::getpid()));
  fs::create_directories(dir / "tmp");
  WindowEventsHost host((dir / "tmp").string());
  // The main window on the screen and painted, as the user sees it before
  // choosing the command: its first paint belongs to the program's start,
  // not to the sort (whose turns of the event loop still repaint the
  // status bar and its progress bar).
  host.processPendingEvents();
  const std::string work = (dir / fs::path(shuffled).filename()).string();
  qel::RStation station;
  int64_t stations = 0;
  double peak = 0.0, before = 0.0;
  int64_t readBytes = 0, diskBytes = 0, stationFileBytes = 0;
  Usage first{}, start{};
  bool firstRun = true;
  for (auto _ : state) {
    state.PauseTiming();
    // On the disk, as a collection is before the user sorts it.
    for (const char* ext : {".var", ".hob", ".dob"}) {
      fs::copy_file(shuffled + ext, work + ext, fs::copy_options::overwrite_existing);
      const int fd = ::open((work + ext).c_str(), O_RDONLY);
      ::fsync(fd);
      ::close(fd);
    }
    qel::RCollection c(host, host.currentStation());
    c.openFile(work + ".var");
    resetResidentPeak();
    before = residentMB("VmRSS:");
    start = usageNow();
    const int64_t readBefore = processIoBytes("rchar:"), diskBefore = processIoBytes("read_bytes:");
    {
      const FileReads stationFileReads({work + ".hob", work + ".dob"});
      state.ResumeTiming();
      if (c.sortAndCondense(&station) != 1) state.SkipWithError("sort and condense failed");
      state.PauseTiming();
      stationFileBytes = std::max(stationFileBytes, stationFileReads.bytes());
    }
    stations += c.stationCount;
    readBytes = std::max(readBytes, processIoBytes("rchar:") - readBefore);
    diskBytes = std::max(diskBytes, processIoBytes("read_bytes:") - diskBefore);
    if (firstRun) {
      const Usage end = usageNow();
      first = {end.cpuMs - start.cpuMs, end.faults - start.faults};
      firstRun = false;
    }
    peak = std::max(peak, residentMB("VmHWM:"));
    c.close(true);
    state.ResumeTiming();
  }
  state.counters["stations/s"] = benchmark::Counter(static_cast<double>(stations), benchmark::Counter::kIsRate);
  state.counters["peak RSS MB"] = peak;
  state.counters["RSS before MB"] = before;
  // What the first run cost beside its time: its CPU and its page faults
  // (memory the process touches for the first time).
  state.counters["first CPU ms"] = first.cpuMs;
  state.counters["first faults"] = first.faults;
  const auto fileBytes = static_cast<double>(fs::file_size(shuffled + ".hob") + fs::file_size(shuffled + ".dob"));
  state.counters["station files MB"] = fileBytes / (1024.0 * 1024.0);
  // The bytes read of the station files (the most of any run); every byte
  // the read calls gave, the sort's own temporary file's with them; and
  // those that came from the disk rather than the page cache.
  state.counters["station file read passes"] = static_cast<double>(stationFileBytes) / fileBytes;
  state.counters["read MB"] = static_cast<double>(readBytes) / (1024.0 * 1024.0);
  state.counters["read passes"] = static_cast<double>(readBytes) / fileBytes;
  state.counters["disk read MB"] = static_cast<double>(diskBytes) / (1024.0 * 1024.0);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SortAndCondense)->Arg(50000)->Arg(500000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// What a sort holding a bounded part of the files moves at the least,
// whatever it does per station: the two station files read once, in their
// order, into a temporary file of as many parts as the sort's batches (the
// pieces taken by the parts in turn, as shuffled stations are; the files'
// pages handed back once passed, as the sort hands them back), each part
// then read back and written to new files, which are synced; no station is
// looked at.
constexpr size_t kMovedPiece = 4096;
constexpr size_t kMovedWindow = size_t{256} << 10;
constexpr size_t kMovedRun = size_t{1} << 20;
constexpr size_t kMovedDropStep = size_t{4} << 20;

std::vector<size_t> partBytesOfPieces(const std::vector<size_t>& fileBytes, size_t parts) {
  std::vector<size_t> partBytes(parts);
  size_t piece = 0;
  for (size_t bytes : fileBytes)
    for (size_t at = 0; at < bytes; at += kMovedPiece) partBytes[piece++ % parts] += std::min(kMovedPiece, bytes - at);
  return partBytes;
}

bool moveAsASortDoes(const std::vector<std::string>& files, const fs::path& dir) {
  std::vector<size_t> fileBytes;
  size_t total = 0;
  for (const std::string& file : files) total += fileBytes.emplace_back(fs::file_size(file));
  const size_t batchBytes = qel::RCollection::sortBatchBytes(static_cast<int64_t>(total));
  const size_t parts = std::max<size_t>(1, (total + batchBytes - 1) / batchBytes);
  const std::vector<size_t> partBytes = partBytesOfPieces(fileBytes, parts);
  qel::platform::LargePageBlock buffers(batchBytes);
  qel::BatchSpill spill(dir.string(), partBytes, buffers.data(), buffers.size());
  std::vector<unsigned char> window(kMovedWindow);
  size_t piece = 0;
  for (size_t f = 0; f < files.size(); ++f) {
    const int fd = ::open(files[f].c_str(), O_RDONLY);
    if (fd < 0) return false;
    size_t moved = 0, dropped = 0;
    for (ssize_t got; (got = ::read(fd, window.data(), window.size())) > 0; moved += static_cast<size_t>(got)) {
      for (size_t at = 0; at < static_cast<size_t>(got); at += kMovedPiece)
        spill.add(piece++ % parts, window.data() + at, std::min(kMovedPiece, static_cast<size_t>(got) - at));
      if (moved - dropped >= kMovedDropStep) {
        qel::platform::dropCachedPages(fd, static_cast<int64_t>(dropped), static_cast<int64_t>(moved - dropped));
        dropped = moved;
      }
    }
    ::close(fd);
    if (moved != fileBytes[f]) return false;
  }
  // A piece the spill could not take leaves it no longer good, which flush reports.
  if (!spill.flush()) return false;
  std::array<int, 2> out{};
  for (size_t f = 0; f < out.size(); ++f)
    out[f] = ::open((dir / ("moved" + std::to_string(f))).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  bool written = out[0] >= 0 && out[1] >= 0;
  std::vector<unsigned char> run(kMovedRun);
  for (size_t p = 0; p < parts && written; ++p) {
    // Read back and written in runs of at most a megabyte, as the sort
    // writes its stations.
    for (size_t at = 0; written && at < partBytes[p]; at += kMovedRun) {
      const size_t n = std::min(kMovedRun, partBytes[p] - at);
      written = spill.read(spill.partStart(p) + static_cast<int64_t>(at), run.data(), n) == static_cast<int64_t>(n) &&
                qel::platform::writeAll(out[p % 2], std::string_view(reinterpret_cast<const char*>(run.data()), n));
    }
    spill.release(spill.partStart(p), partBytes[p]);
  }
  for (int fd : out) {
    written = written && ::fsync(fd) == 0;
    ::close(fd);
  }
  return written;
}

void BM_SortDataMovement(benchmark::State& state) {
  const std::string shuffled = shuffledCollection(static_cast<int>(state.range(0)));
  const fs::path dir = fs::temp_directory_path() / ("qel_bench_sort_moves_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (auto _ : state)
    if (!moveAsASortDoes({shuffled + ".hob", shuffled + ".dob"}, dir)) state.SkipWithError("moving failed");
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SortDataMovement)->Arg(50000)->Arg(500000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return runGuiBenchmarks(argc, argv); }
