// Reading text files line by line: the importers stream files of many
// megabytes through this reader.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/textfile.h"

static void BM_LineReader(benchmark::State& state) {
  const std::string path = "/tmp/qel_bench_lines.txt";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < 200000; ++i)
      std::fprintf(f, "  %d,  1000.0,   12.3456,   35.1234,    5.67,  2,  2,  2\r\n", i);
    std::fclose(f);
  }
  size_t bytes = 0;
  for (auto _ : state) {
    qel::platform::LineReader reader(path);
    std::string line;
    while (reader.next(line)) bytes += line.size() + 2;
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  std::remove(path.c_str());
}
BENCHMARK(BM_LineReader)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
