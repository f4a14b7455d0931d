/*
 * Starts programs by two routes: QProcess for a run that is waited for or detached, posix_spawnp
 * for a child whose end the caller polls for. Each route first refuses an empty argument list or
 * program name, and gives the child the null device as standard input. A non-zero id from
 * startChild goes to childEnded until that returns true; after that the system may give the number
 * to another process.
 */
#include "platform/process.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace qel::platform {
namespace {

// Starting and ending a child takes moments; longer means it will not happen.
constexpr int kStartTimeoutMs = 30000;

// args[0] is the program and goes to setProgram, so {"unzip", "-o", "a.zip"} gives only "-o" and
// "a.zip".
QStringList toArguments(const std::vector<std::string>& args) {
  QStringList list;
  for (size_t i = 1; i < args.size(); ++i) list << QString::fromLocal8Bit(args[i].c_str());
  return list;
}

// Program, arguments, folder and an empty standard input.
void prepare(QProcess& process, const std::vector<std::string>& args, const std::string& workingDir) {
  process.setProgram(QString::fromLocal8Bit(args[0].c_str()));
  process.setArguments(toArguments(args));
  if (!workingDir.empty()) process.setWorkingDirectory(QString::fromLocal8Bit(workingDir.c_str()));
  process.setStandardInputFile(QProcess::nullDevice());
}

}  // namespace

// Quotes open and close inside a word without ending it: view "a b"c '' gives view, a bc and an
// empty third word.
std::vector<std::string> splitCommandLine(const std::string& commandLine) {
  // Words separated by blanks; '...' is literal, "..." allows \" and \\.
  std::vector<std::string> words;
  std::string word;
  // Kept apart from word.empty(), or a quoted empty argument would be lost.
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else if (quote == '"' && c == '\\' && i + 1 < commandLine.size() &&
                 (commandLine[i + 1] == '"' || commandLine[i + 1] == '\\')) {
        word += commandLine[++i];
      } else {
        word += c;
      }
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  // No blank follows the last word; one whose quote was never closed is taken too.
  if (inWord) words.push_back(word);
  return words;
}

ProcessResult runProcess(const std::vector<std::string>& args, const std::string& workingDir, bool wait,
                         int timeoutMs) {
  ProcessResult result;
  if (args.empty() || args[0].empty()) return result;
  if (!wait) {
    result.started = startDetached(args, workingDir) != 0;
    return result;
  }
  QProcess process;
  prepare(process, args, workingDir);
  // The child writes straight to this program's output and error streams, so nothing has to be
  // read here.
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  // A session of its own: no controlling terminal to read a password from.
  process.setChildProcessModifier([] { ::setsid(); });
  process.start();
  if (!process.waitForStarted(kStartTimeoutMs)) return result;
  result.started = true;
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(kStartTimeoutMs);
    result.timedOut = result.crashed = true;
    return result;
  }
  result.crashed = process.exitStatus() == QProcess::CrashExit;
  result.exitCode = process.exitCode();
  return result;
}

long long startDetached(const std::vector<std::string>& args, const std::string& workingDir) {
  if (args.empty() || args[0].empty()) return 0;
  // Qt starts a detached child in a session of its own.
  QProcess process;
  prepare(process, args, workingDir);
  qint64 pid = 0;
  return process.startDetached(&pid) ? pid : 0;
}

long long startChild(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty()) return 0;
  std::vector<char*> argv;
  // Borrowed pointers: args outlives the call, and posix_spawnp does not write through them.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  // Returns the error number itself, 0 for success, and searches PATH when the name has no slash.
  const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? 0 : pid;
}

bool childEnded(long long pid, ChildEnd& end) {
  int status = 0;
  const pid_t reaped = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
  if (reaped < 0 && errno == EINTR) return false;
  // Gone already (reaped elsewhere): how it ended cannot be learnt.
  if (reaped < 0) {
    end = {};
    return true;
  }
  if (reaped == 0) return false;
  // Without WUNTRACED only ended children are reported, so anything but a normal exit means a
  // signal: exit(3) gives 3 and false, SIGKILL gives 0 and true.
  end.crashed = !WIFEXITED(status);
  end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  return true;
}

void terminateProcess(long long pid) {
  // A failed start gives 0, which kill would take as the caller's whole process group.
  if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
}

}  // namespace qel::platform
