#pragma once
// The collection host of the benchmarks of commands that pass over every
// station or sample: it pays what the main window pays for its events. As
// the main window does, a long operation shows its message and a progress
// bar in a status bar, the bar moves at the window's bar's pace
// (PacedProgressBar) and the event loop runs (as a nested run) at the
// window's pace, under a shown main window on the platform the
// benchmarks run on (offscreen unless the environment names another). A
// benchmark that uses it runs under runGuiBenchmarks, and one that keeps it
// from one run to the next keeps it through keptWhileApplicationRuns.
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "platform/gui/paced_progress_bar.h"
#include "platform/nested_events.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/headless_collection_host.h"

class WindowEventsHost : public qel::HeadlessCollectionHost {
 public:
  using Clock = std::chrono::steady_clock;

  explicit WindowEventsHost(std::string temporaryDirectory)
      : qel::HeadlessCollectionHost(std::move(temporaryDirectory)) {
    eventsEvery = qel::kWindowEventInterval;
    for (const char* title : {"&File", "&Collection", "&Options", "&View", "&Utilities", "&Help"})
      window_.menuBar()->addMenu(title);
    window_.statusBar()->addWidget(message_, 1);
    window_.statusBar()->addWidget(progressField_);
    window_.resize(1200, 900);
    window_.show();
  }

  void progressStarted(const std::string& message) override {
    qel::HeadlessCollectionHost::progressStarted(message);
    message_->setText(QString::fromLatin1(message.c_str()));
    bar_ = std::make_unique<qel::platform::PacedProgressBar>(progressField_);
    bar_->setRange(0, 100);
    bar_->setGeometry(2, 2, progressField_->width() - 4, progressField_->height() - 4);
    bar_->show();
  }
  void progressMoved(int percent) override {
    const Clock::time_point start = Clock::now();
    qel::HeadlessCollectionHost::progressMoved(percent);
    if (bar_) bar_->moveTo(percent);
    inTurns += Clock::now() - start;
  }
  void progressEnded(const std::string& restoredText, int restoredState) override {
    qel::HeadlessCollectionHost::progressEnded(restoredText, restoredState);
    bar_.reset();
    message_->clear();
  }
  void processPendingEvents() override {
    const Clock::time_point start = Clock::now();
    qel::HeadlessCollectionHost::processPendingEvents();
    qel::platform::processNestedEvents();
    inTurns += Clock::now() - start;
  }

  // The time the bar's moves and the events took: what the turns cost in
  // themselves, without what they cost the work after them (the caches
  // that their code took).
  Clock::duration inTurns{};

 private:
  QMainWindow window_;
  QLabel* message_ = new QLabel(&window_);
  QLabel* progressField_ = new QLabel(&window_);
  std::unique_ptr<qel::platform::PacedProgressBar> bar_;
};
