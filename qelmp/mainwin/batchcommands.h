#pragma once
// Batch command files (*.cmd): one command a line, its keyword the line's
// first word and its argument the rest; "#" starts a comment.
//   open_collection <file>
//   load_cfg <configuration file>
//   export_graphics <file>,<window: -1 layout, 0 map, 1..20>,<dots per inch>
//   export_data <spreadsheet file>
//   quit
// A file runs unattended: no box waits for an answer, and the first line that
// cannot do what it says ends the file with one report naming the line, the
// command and the reason. A command whose menu command may not run now (the
// collection's opening always may), an unknown word, a malformed argument and
// a line longer than kMaxBatchLineLength fail as well.
#include <string>

#include "qelmp/mainwin/menutable.h"

namespace qel {

// The longest line a command file may hold: a command and a path of the
// longest length the system allows.
inline constexpr size_t kMaxBatchLineLength = 4352;

enum class BatchKeyword { None, OpenCollection, LoadConfiguration, ExportGraphics, ExportData, Quit, Unknown };

struct BatchLine {
  BatchKeyword keyword = BatchKeyword::None;  // None: blank or comment only
  std::string word;                           // the keyword as written (also an unknown one)
  std::string argument;                       // trimmed
};

// The command of one line. A keyword counts only as the line's first word,
// so a keyword inside an argument ("export_data /x/quit.txt") never runs.
BatchLine parseBatchLine(const std::string& line);

// The menu command whose availability a keyword needs; 0 for one that is always allowed.
MenuCommandId batchKeywordCommand(BatchKeyword keyword);

struct GraphicsExport {
  std::string file;
  int window = 0;      // -1 the whole layout, 0 the station map, 1..20 a data window
  int resolution = 0;  // dots per inch
};

// Splits "file,window,resolution"; false when the window or the resolution is
// missing or not a number.
bool parseGraphicsExport(const std::string& argument, GraphicsExport& out);

// What a command came to: done, or why not. An empty reason lets the runner
// take the first message the command tried to show.
struct CommandOutcome {
  bool done = true;
  std::string reason;

  static CommandOutcome ok() { return {}; }
  static CommandOutcome failed(std::string why = {}) { return {false, std::move(why)}; }
};

// What a command file acts on: the main window, or a test's stand-in.
class BatchTarget {
 public:
  virtual ~BatchTarget() = default;
  virtual void setBatchMode(int mode) = 0;
  virtual bool commandAllowed(MenuCommandId id) = 0;
  // Why the menu command id may not run now, for the report.
  virtual std::string whyNotAllowed(MenuCommandId id) = 0;
  virtual CommandOutcome openCollection(const std::string& file) = 0;
  virtual CommandOutcome loadConfiguration(const std::string& file) = 0;
  virtual CommandOutcome exportGraphics(const GraphicsExport& request) = 0;
  virtual CommandOutcome exportData(const std::string& file) = 0;
  // Closes the main window as File > Exit does.
  virtual void quit() = 0;
  // Escape was pressed during a long operation of the line.
  virtual bool abortRequested() = 0;
};

// How a command file ended.
struct BatchRun {
  bool failed = false;
  long line = 0;        // the failing line (0: the file as a whole)
  std::string command;  // its keyword as written (empty for the file as a whole)
  std::string reason;
  bool quit = false;  // ended by "quit"
};

// Runs the command file at path: batch mode 2 while it runs, 1 afterwards.
// No message box, file dialog or dialog waits for the user meanwhile: each
// is answered by the batch rules and the first one of a line is kept as the
// reason should the line fail. A missing, unreadable or empty file fails as a
// whole. With quitAtEnd the main window is closed when the file ends, by a
// failure or by its last line, still without questions.
BatchRun runCommandFile(const std::string& path, BatchTarget& target, bool quitAtEnd = false);

// The one line that reports a failed run ("run.cmd:3: export_graphics: ..."),
// without a line end; empty for a run that did not fail.
std::string batchFailureLine(const std::string& path, const BatchRun& run);

}  // namespace qel
