// Runs a fuzz target without libFuzzer: every file of the folders (or the
// files) named on the command line goes through LLVMFuzzerTestOneInput once,
// in name order, each in a process of its own. The test build uses it to
// replay the seeds and the kept crash inputs of each target: a fresh process
// starts from a fresh heap and the program-wide state a target has, so an
// input that crashed only after others had run fails the same way here, and
// a crash of one input cannot hide the others.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

constexpr char kOneInput[] = "--replay-one";

// Runs one input in this process.
int replayOne(int argc, char** argv, const char* path) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A heap copy of exactly the input's size, so that reading past its end is caught.
  std::vector<uint8_t> exact(bytes.begin(), bytes.end());
  LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
  return 0;
}

std::vector<fs::path> inputsOf(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path p = argv[i];
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      for (const auto& e : fs::directory_iterator(p, ec))
        if (e.is_regular_file()) inputs.push_back(e.path());
    } else if (fs::is_regular_file(p, ec)) {
      inputs.push_back(p);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// Replays path in a new process of this program; true when it ended well.
bool replayInChild(const std::string& self, const fs::path& path) {
  const std::string file = path.string();
  char* childArgv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(kOneInput), const_cast<char*>(file.c_str()),
                       nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, childArgv, environ) != 0) {
    std::perror("replay: cannot start a process");
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFSIGNALED(status))
    std::fprintf(stderr, "FAILED %s: ended by signal %d\n", file.c_str(), WTERMSIG(status));
  else
    std::fprintf(stderr, "FAILED %s: exit status %d\n", file.c_str(), WEXITSTATUS(status));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kOneInput) == 0) return replayOne(argc, argv, argv[2]);
  const std::vector<fs::path> inputs = inputsOf(argc, argv);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  int failed = 0;
  for (const fs::path& p : inputs) {
    std::printf("%s (%ju bytes)\n", p.c_str(), static_cast<uintmax_t>(fs::file_size(p)));
    std::fflush(stdout);
    if (!replayInChild(self, p)) ++failed;
  }
  std::printf("%zu inputs replayed, %d failed\n", inputs.size(), failed);
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs found\n");
    return 1;
  }
  return failed == 0 ? 0 : 1;
}
