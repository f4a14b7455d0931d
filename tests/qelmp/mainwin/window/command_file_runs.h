#pragma once
// The qelmp program of the build's installation tree run on command files,
// as a user runs it from a shell.
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/qelmp/mainwin/mainwin_test_support.h"

namespace qel::test {

inline const std::string kProgramTree = QEL_INSTALL_TREE_DIR "/";

// A user of the build's installation tree, its settings written.
inline void prepare(const TestUser& user) {
  std::filesystem::create_directories(user.home);
  std::filesystem::create_directories(user.temp);
  user.writeSettings(kProgramTree);
}

// The pixels of a map picture in the default station-dot colour (palette
// entry 1, blue).
inline int stationDotPixels(const QImage& picture) {
  int blue = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++blue;
    }
  return blue;
}

// What a run of the program on a command file came to.
struct CommandFileRun {
  bool ended = false;
  int exitCode = -1;
  double seconds = 0.0;
  std::string standardError;
  // The lines of standard error that report on the command file (they start
  // with its name); other lines are the libraries' own.
  std::vector<std::string> reports(const std::string& commandFile) const {
    std::vector<std::string> lines;
    std::istringstream in(standardError);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(commandFile, 0) == 0) lines.push_back(line);
    return lines;
  }
};

// In the command file's folder, where its relative file names lead.
inline void startOnCommandFile(QProcess& program, const std::string& commandFile) {
  program.setWorkingDirectory(QString::fromStdString(std::filesystem::path(commandFile).parent_path().string()));
  program.start(QString::fromStdString(kProgramTree + "bin_lx/qelmp"), {"-x", QString::fromStdString(commandFile)});
}

// Waits for a program started on a command file (began: when it was started).
inline CommandFileRun finishedRun(QProcess& program, int limitSeconds, std::chrono::steady_clock::time_point began) {
  CommandFileRun run;
  const auto left = began + std::chrono::seconds(limitSeconds) - std::chrono::steady_clock::now();
  run.ended = program.waitForFinished(
      static_cast<int>(std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::milliseconds>(left).count())));
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (!run.ended) {
    program.kill();
    program.waitForFinished(5000);
  }
  run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  run.standardError = program.readAllStandardError().toStdString();
  return run;
}

inline CommandFileRun runOnCommandFile(const std::string& commandFile, int limitSeconds) {
  QProcess program;
  const auto began = std::chrono::steady_clock::now();
  startOnCommandFile(program, commandFile);
  return finishedRun(program, limitSeconds, began);
}

// The program on each command file, a few at a time.
inline std::vector<CommandFileRun> runOnCommandFiles(const std::vector<std::string>& commandFiles, int limitSeconds) {
  constexpr size_t kAtOnce = 3;
  std::vector<CommandFileRun> runs;
  for (size_t first = 0; first < commandFiles.size(); first += kAtOnce) {
    const size_t end = std::min(commandFiles.size(), first + kAtOnce);
    std::vector<std::unique_ptr<QProcess>> programs;
    const auto began = std::chrono::steady_clock::now();
    for (size_t i = first; i < end; ++i) {
      programs.push_back(std::make_unique<QProcess>());
      startOnCommandFile(*programs.back(), commandFiles[i]);
    }
    for (auto& program : programs) runs.push_back(finishedRun(*program, limitSeconds, began));
  }
  return runs;
}

}  // namespace qel::test
