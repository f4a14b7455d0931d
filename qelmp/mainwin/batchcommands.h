#pragma once
// Batch command files (*.cmd): one command a line, its keyword the line's
// first word and its argument the rest; "#" starts a comment.
//   open_collection <file>
//   load_cfg <configuration file>
//   export_graphics <file>,<window: -1 layout, 0 map, 1..20>,<dots per inch>
//   export_data <spreadsheet file>
//   quit
// A file runs unattended: no box waits for an answer. A command whose menu
// command may not run now (the collection's opening always may) and a
// graphics line without a numeric window or resolution are skipped with a
// warning, and the next line runs. The first line that cannot do what it says
// (a failing command, an unknown word, a command without its argument, a line
// longer than kMaxBatchLineLength) ends the file with one report naming the
// line, the command and the reason.
#include <string>
#include <utility>
#include <vector>

#include "qelmp/common/menucommand.h"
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

// What a command came to: done, skipped, or failed, and why not. An empty
// reason of a failure lets the runner take the first message the command
// tried to show.
struct CommandOutcome {
  bool done = true;
  std::string reason;
  bool skipped = false;    // not done, but the file goes on
  bool cancelled = false;  // not done because the user cancelled it: the file ends

  static CommandOutcome ok() { return {}; }
  static CommandOutcome failed(std::string why = {}) { return {false, std::move(why)}; }
  static CommandOutcome skip(std::string why) { return {false, std::move(why), true}; }
  static CommandOutcome cancel(std::string what) { return {false, std::move(what), false, true}; }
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

// A line that was skipped: its number, keyword and why.
struct SkippedBatchLine {
  long line = 0;
  std::string command;
  std::string reason;
};

// How a command file ended.
struct BatchRun {
  bool failed = false;
  long line = 0;        // the failing line (0: the file as a whole)
  std::string command;  // its keyword as written (empty for the file as a whole)
  std::string reason;
  bool quit = false;       // ended by "quit"
  bool cancelled = false;  // ended by the user's Cancel of the failing line's command
  std::vector<SkippedBatchLine> skipped;
  // Every line did what it says.
  bool succeeded() const { return !failed && skipped.empty(); }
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

// The warning of each skipped line ("run.cmd:1: load_cfg: line skipped: ..."),
// without line ends, in the order of the file.
std::vector<std::string> batchWarningLines(const std::string& path, const BatchRun& run);

}  // namespace qel
