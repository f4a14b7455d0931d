#pragma once
// The program of the build's installation tree run as a user runs it, in a
// home of its own (the settings naming the installation, an empty cache
// folder at first), offscreen, on a command file (`qelmp -x`) that the
// benchmark feeds line by line through a named pipe: each line is given
// once the program waits for it, so that the time one command takes is
// measured inside one process, from the line given to the program waiting
// for the next, and cannot come out below zero whatever the load.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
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

class FedProgram {
 public:
  // The program started on the command file that the pipe pipeName of the
  // home is; started() once the pipe is there and the program runs.
  FedProgram(const ProgramHome& home, const std::string& pipeName) : pipe_((home.dir / pipeName).string()) {
    ::signal(SIGPIPE, SIG_IGN);  // a program that ended makes a write fail, not the benchmark
    std::filesystem::remove(pipe_);
    if (::mkfifo(pipe_.c_str(), 0600) != 0) return;
    // Held open for reading and writing, the pipe has its writer before the
    // program opens it (without waiting): its reads then wait for our lines.
    fd_ = ::open(pipe_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;
    std::vector<std::string> env = {"HOME=" + home.dir.string(), "XDG_CONFIG_HOME=" + (home.dir / ".config").string(),
                                    "XDG_CACHE_HOME=" + (home.dir / ".cache").string(),
                                    "XDG_RUNTIME_DIR=" + (home.dir / "tmp").string(), "QT_QPA_PLATFORM=offscreen"};
    std::vector<std::string> args = {home.program(), "-x", pipe_};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawn(&pid_, args.front().c_str(), &actions, nullptr, pointers(args).data(), pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      pid_ = -1;
      ::close(fd_);
      fd_ = -1;
      return;
    }
    wchan_ = "/proc/" + std::to_string(pid_) + "/wchan";
  }
  ~FedProgram() {
    finish();
    std::filesystem::remove(pipe_);
  }
  FedProgram(const FedProgram&) = delete;
  FedProgram& operator=(const FedProgram&) = delete;

  bool started() const { return fd_ >= 0; }

  // Gives the program one command line and waits until it waits for the
  // next: the wall-clock seconds between; negative when the program ended
  // or the line could not be given.
  double run(const std::string& command) {
    const std::string line = command + "\n";
    const auto start = std::chrono::steady_clock::now();
    if (fd_ < 0 || ::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return -1.0;
    // Taken from the pipe, then run until the program reads the pipe again.
    int unread = 1;
    while (running() && ::ioctl(fd_, FIONREAD, &unread) == 0 && unread > 0) pause();
    while (running() && !waitsOnPipe()) pause();
    if (!running()) return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  // Ends the command file, which ends an unattended program; whether it
  // ended by itself with success.
  bool finish() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    int status = 0;
    if (pid_ > 0 && status_ < 0) status_ = ::waitpid(pid_, &status, 0) == pid_ ? status : kLost;
    return status_ >= 0 && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
  }

 private:
  static std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (std::string& t : texts) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
  }
  // Between looks at the program: long enough to leave a shared core to
  // it, short beside the commands timed.
  static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
  bool running() {
    if (pid_ <= 0 || status_ >= 0) return false;
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == 0) return true;
    status_ = ended == pid_ ? status : kLost;
    return false;
  }
  // Whether the program's main thread sleeps in a read of a pipe.
  bool waitsOnPipe() const {
    const int fd = ::open(wchan_.c_str(), O_RDONLY);
    if (fd < 0) return false;
    char where[64] = {};
    const ssize_t got = ::read(fd, where, sizeof where - 1);
    ::close(fd);
    return got > 0 && std::string_view(where, static_cast<size_t>(got)).find("pipe_read") != std::string_view::npos;
  }

  static constexpr int kLost = 0xff00;  // a program gone without its status: ended with 255

  std::string pipe_;
  std::string wchan_;  // where the kernel tells what the program's main thread waits for
  pid_t pid_ = -1;
  int fd_ = -1;
  int status_ = -1;  // the wait status once the program has ended
};
