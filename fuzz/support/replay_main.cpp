// Runs a fuzz target without libFuzzer:
//   fuzz_replay <target> <folder or file>...
// every file of the folders (or the files) goes through the target's
// LLVMFuzzerTestOneInput once, in name order, each in a process of its own.
// The program holds every target of the test build, which uses it to
// replay the seeds and the kept crash inputs of each target. Each input's
// process is forked from this one before any target code has run, so it
// starts with the program-wide state of a new process and no trace of the
// inputs before it: an input that crashed only after others had run fails
// the same way here, and a crash of one input cannot hide the others.
// Forked, a process skips the start-up of one started anew (loading and
// relocating the libraries of every target, which under the sanitizers
// costs more than most inputs).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/support/replay_targets.h"

namespace {

namespace fs = std::filesystem;
using qel::fuzz::ReplayTarget;

const ReplayTarget* targetNamed(const char* name) {
  for (const ReplayTarget& t : qel::fuzz::replayTargets())
    if (std::strcmp(t.name, name) == 0) return &t;
  return nullptr;
}

// Runs one input in this process.
int replayOne(int argc, char** argv, const ReplayTarget& target, const char* path) {
  if (target.initialize) target.initialize(&argc, &argv);
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A heap copy of exactly the input's size, so that reading past its end is caught.
  std::vector<uint8_t> exact(bytes.begin(), bytes.end());
  target.testOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
  return 0;
}

std::vector<fs::path> inputsOf(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 2; i < argc; ++i) {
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

// Replays path in a child process; true when it ended well. The child ends
// through exit(), so that the leak check and the destructors run as at the
// end of main().
bool replayInChild(int argc, char** argv, const ReplayTarget& target, const fs::path& path) {
  const std::string file = path.string();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("replay: cannot start a process");
    return false;
  }
  if (pid == 0) std::exit(replayOne(argc, argv, target, file.c_str()));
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
  const ReplayTarget* target = argc >= 2 ? targetNamed(argv[1]) : nullptr;
  if (!target) {
    std::fprintf(stderr, "usage: %s <target> <folder or file>...\ntargets:", argv[0]);
    for (const ReplayTarget& t : qel::fuzz::replayTargets()) std::fprintf(stderr, " %s", t.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  const std::vector<fs::path> inputs = inputsOf(argc, argv);
  int failed = 0;
  for (const fs::path& p : inputs) {
    std::printf("%s (%ju bytes)\n", p.c_str(), static_cast<uintmax_t>(fs::file_size(p)));
    std::fflush(stdout);
    if (!replayInChild(argc, argv, *target, p)) ++failed;
  }
  std::printf("%zu inputs replayed, %d failed\n", inputs.size(), failed);
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs found\n");
    return 1;
  }
  return failed == 0 ? 0 : 1;
}
