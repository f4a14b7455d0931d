#pragma once
// The program of the build's installation tree run as a user runs it, in a
// home of its own (the settings naming the installation, an empty cache
// folder at first), offscreen, and timed from outside: the wall-clock and
// the CPU seconds of the process.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

struct ProgramHome {
  std::filesystem::path dir;
  std::string tree;  // the installation tree, ending in '/'

  ProgramHome(const std::string& name, std::string installTree)
      : dir(std::filesystem::temp_directory_path() / name), tree(std::move(installTree)) {
    std::filesystem::create_directories(dir / "tmp");
    std::ofstream(dir / ".qel_lx") << "[Setup]\nQELMPHOME = " << tree << "\nQELMPTEMP = " << (dir / "tmp").string()
                                   << "/\nQELMPUSER = bench\nQELMPHOST = bench\n";
  }
  std::string program() const { return tree + "bin_lx/qelmp"; }
};

struct ProgramRun {
  double wallSeconds = -1.0;
  double cpuSeconds = -1.0;  // user and system
  bool ran() const { return wallSeconds >= 0.0; }
};

// The program run with args to its end; not ran() when it could not start
// or did not end by itself.
inline ProgramRun runProgram(const ProgramHome& home, std::vector<std::string> args) {
  const std::string program = home.program();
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
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ProgramRun run;
  if (spawned != 0) return run;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return run;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return run;
}
