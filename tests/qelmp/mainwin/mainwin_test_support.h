#pragma once
// Helpers of the main-window suites: environment variables set for one test,
// a recording status line, captured Qt warnings and polling.
#include <sys/wait.h>
#include <unistd.h>

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "qelmp/mainwin/statustext.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_paths.h"
#include "tests/support/timeouts.h"

namespace qel::test {

// A user below a fresh directory: an empty home, a folder for an
// installation and a temporary directory; HOME, XDG_CONFIG_HOME,
// XDG_CACHE_HOME and TMP point there while the object lives.
struct TestUser {
  TempDir root;
  std::string home = root.file("home/");
  std::string install = root.file("opt/qel/");
  std::string temp = root.file("tmp/");
  ScopedEnv homeEnv{"HOME", root.file("home")};
  ScopedEnv configEnv{"XDG_CONFIG_HOME", root.file("home/.config")};
  ScopedEnv cacheEnv{"XDG_CACHE_HOME", root.file("home/.cache")};
  ScopedEnv tmpEnv{"TMP", temp};

  // Writes the settings file with the group "Setup" naming installDir, then more.
  void writeSettings(const std::string& installDir, const std::string& more = "") const {
    writeFile(home + ".qel_lx", "[Setup]\nQELMPHOME = " + installDir + "\nQELMPTEMP = " + temp +
                                    "\nQELMPUSER = alice\nQELMPHOST = box\n" + more);
  }
};

// Keeps the status text and every text shown.
class RecordingStatus : public StatusText {
 public:
  std::string text() const override { return text_; }
  void setText(const std::string& text) override {
    text_ = text;
    shown.push_back(text);
  }
  std::vector<std::string> shown;

 private:
  std::string text_ = "idle";
};

// Collects the Qt warnings issued while it lives.
class WarningCapture {
 public:
  WarningCapture() {
    messages().clear();
    previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtWarningMsg) messages().push_back(text.toStdString());
    });
  }
  ~WarningCapture() { qInstallMessageHandler(previous_); }
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;

  static std::vector<std::string>& messages() {
    static std::vector<std::string> list;
    return list;
  }

 private:
  QtMessageHandler previous_;
};

// Runs body as an unprivileged user ("nobody") in a child process when the
// tests run as root, who reads and writes through any permission; otherwise
// runs it directly. body's result, or -1 when it could not run.
inline int runWithoutPrivileges(const std::function<int()>& body) {
  if (geteuid() != 0) return body();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(120);
    _exit(body());
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Polls condition every 20 ms for up to timeoutMs; its last result.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace qel::test
