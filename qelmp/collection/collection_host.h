#pragma once
// What the collection store uses of the main window: its directories and
// identity, the run's status (status text, progress and abort flag) and the
// window caption. The main window
// implements it; HeadlessCollectionHost serves programs and tests without a
// window. Message boxes and questions go through the platform prompter.
#include <chrono>
#include <functional>
#include <string>

#include "qelmp/common/run_status.h"

namespace qel {

// How long a long pass goes at most between two turns of a window's event
// loop: a few turns per 100 ms keep Escape and repaints prompt.
inline constexpr std::chrono::milliseconds kWindowEventInterval{25};

class RCollection;

class CollectionHost {
 public:
  virtual ~CollectionHost() = default;

  // Temporary directory of this user (ends with '/').
  virtual std::string temporaryDirectory() const = 0;
  virtual std::string userName() const = 0;
  virtual std::string computerName() const = 0;
  // Magic written into new station files: "QEL4.0" (little-endian writer)
  // or "QELsol" (big-endian writer).
  virtual std::string stationFileMagic() const = 0;
  // Batch and view mode, status text, progress and the abort flag.
  virtual RunStatus& runStatus() = 0;
  // 0 "Ready", 1 "Choose File>Open to open or File>New to create a collection."
  virtual void showStateHint(int hint) = 0;

  // Lets the user interface run (repaints, Escape sets the abort flag).
  virtual void processPendingEvents() = 0;
  // How often a long pass lets the user interface run and moves its bar
  // (EventPacer); 0: at every step.
  virtual std::chrono::milliseconds eventInterval() const { return kWindowEventInterval; }
  // Waits until finished() holds (asked every few milliseconds), showing
  // message and the time waited with a Cancel button meanwhile, for work
  // that runs elsewhere (a server's answer). False when the user cancelled
  // first. Without anyone to cancel it just waits.
  virtual bool waitCancellable(const std::string& message, const std::function<bool()>& finished);

  // Whether collection is the one the window shows (caption, map and its
  // gazetteer); the working collections of a rebuild or an export are not.
  virtual bool showsCollection(const RCollection& collection) const = 0;
  // Caption: base caption + " - " + basePath; an empty basePath restores
  // the base caption.
  virtual void setCollectionCaption(const std::string& basePath) = 0;
  // After a successful open: run state idle, state hint 0, recent files.
  virtual void collectionOpened(RCollection& collection) = 0;
  // Frees the gazetteer the map loaded for the closing collection.
  virtual void releaseGazetteer() = 0;
  // The start logo on the empty canvas (run state: no collection).
  virtual void showStartLogo() = 0;
};

// The abort question of a long operation, asked only while the abort flag
// is set: Yes stops (true); No or Cancel clears the flag and goes on.
bool confirmAbort(CollectionHost& host, const std::string& caption, const std::string& text);

}  // namespace qel
