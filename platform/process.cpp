#include "platform/process.h"

#include <QProcess>
#include <QStringList>
#include <csignal>

namespace qel::platform {
namespace {

QStringList toArguments(const std::vector<std::string>& args) {
  QStringList list;
  for (size_t i = 1; i < args.size(); ++i) list << QString::fromLocal8Bit(args[i].c_str());
  return list;
}

}  // namespace

std::vector<std::string> splitCommandLine(const std::string& commandLine) {
  // Words separated by blanks; '...' is literal, "..." allows \" and \\.
  std::vector<std::string> words;
  std::string word;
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
  if (inWord) words.push_back(word);
  return words;
}

ProcessResult runProcess(const std::vector<std::string>& args, const std::string& workingDir, bool wait) {
  ProcessResult result;
  if (args.empty() || args[0].empty()) return result;
  const QString program = QString::fromLocal8Bit(args[0].c_str());
  const QString dir = QString::fromLocal8Bit(workingDir.c_str());
  if (!wait) {
    result.started = QProcess::startDetached(program, toArguments(args), dir);
    return result;
  }
  QProcess process;
  if (!workingDir.empty()) process.setWorkingDirectory(dir);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(program, toArguments(args));
  if (!process.waitForStarted(-1)) return result;
  result.started = true;
  process.waitForFinished(-1);
  result.crashed = process.exitStatus() == QProcess::CrashExit;
  result.exitCode = process.exitCode();
  return result;
}

long long startDetached(const std::vector<std::string>& args, const std::string& workingDir) {
  if (args.empty() || args[0].empty()) return 0;
  qint64 pid = 0;
  const bool ok = QProcess::startDetached(QString::fromLocal8Bit(args[0].c_str()), toArguments(args),
                                          QString::fromLocal8Bit(workingDir.c_str()), &pid);
  return ok ? pid : 0;
}

void terminateProcess(long long pid) {
  if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
}

}  // namespace qel::platform
