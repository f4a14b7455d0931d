#pragma once
// A text viewer that fails seconds after it started, as xdg-open does (after
// about four seconds) on a machine without any program for text: the
// program's viewer command while it lives. The program is to notice the
// failure whenever it comes, show the text in its own window and reap the
// viewer, so that no zombie stays.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>
#include <filesystem>
#include <string>

#include "qelmp/mainwin/textfilewindow.h"
#include "qelmp/session/programsettings.h"
#include "tests/support/shell_word.h"
#include "tests/support/test_paths.h"

namespace qel::test {

class FailingViewer {
 public:
  // A viewer, written into folder, that ends with exit code 3 after seconds.
  FailingViewer(const std::string& folder, int seconds) : pidFile_(folder + "/viewer.pid") {
    const std::string script = folder + "/failing-viewer";
    writeFile(script, "#!/bin/sh\necho $$ > " + shellWord(pidFile_) + "\nsleep " + std::to_string(seconds) + "\nexit 3\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::filesystem::remove(pidFile_);
    gViewerCommand = shellWord(script);
  }
  ~FailingViewer() { gViewerCommand = saved_; }
  FailingViewer(const FailingViewer&) = delete;
  FailingViewer& operator=(const FailingViewer&) = delete;

  // The program's own text window, with events pumped until one shows (at
  // most limitMs); null when none does.
  static TextFileWindow* shownWindow(int limitMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* text = dynamic_cast<TextFileWindow*>(w); text && text->isVisible()) return text;
      if (clock.elapsed() > limitMs) return nullptr;
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
  }

  // Whether the viewer ran and is gone for good: ended and reaped (a
  // zombie keeps its entry in /proc).
  bool ranAndWasReaped() const {
    std::string pid = readFile(pidFile_);
    while (!pid.empty() && pid.back() == '\n') pid.pop_back();
    return !pid.empty() && !std::filesystem::exists("/proc/" + pid);
  }

 private:
  std::string pidFile_;
  std::string saved_ = gViewerCommand;
};

}  // namespace qel::test
