#pragma once
// Batch command files (*.cmd): one command a line, its keyword the line's
// first word and its argument the rest; "#" starts a comment.
//   open_collection <file>
//   load_cfg <configuration file>
//   export_graphics <file>,<window: -1 layout, 0 map, 1..20>,<dots per inch>
//   export_data <spreadsheet file>
//   quit
// Each command runs only while the menu command it stands for may run
// (opening a collection always may); a command that fails ends the file.
#include <string>

#include "qelmp/mainwin/menutable.h"

namespace qel {

enum class BatchKeyword { None, OpenCollection, LoadConfiguration, ExportGraphics, ExportData, Quit };

struct BatchLine {
  BatchKeyword keyword = BatchKeyword::None;
  std::string argument;  // trimmed
};

// The command of one line. A keyword counts only as the line's first word,
// so a keyword inside an argument ("export_data /x/quit.txt") never runs.
BatchLine parseBatchLine(const std::string& line);

// The menu command whose availability a keyword needs; 0 for one that is always allowed.
MenuCommandId batchKeywordCommand(BatchKeyword keyword);

struct GraphicsExport {
  std::string file;
  int window = 0;      // -1 the whole layout, 0 the station map, 1..20 a data window
  int resolution = 0;  // dots per inch; 0 or less: ask
};

// Splits "file,window,resolution"; false when the window or the resolution is
// missing or not a number (the line is then skipped).
bool parseGraphicsExport(const std::string& argument, GraphicsExport& out);

// What a command file acts on: the main window, or a test's stand-in.
class BatchTarget {
 public:
  virtual ~BatchTarget() = default;
  virtual void setBatchMode(int mode) = 0;
  virtual bool commandAllowed(MenuCommandId id) = 0;
  // 0 when opened.
  virtual int openCollection(const std::string& file) = 0;
  // 1 when loaded, written or exported; 0 when not.
  virtual int loadConfiguration(const std::string& file) = 0;
  virtual int exportGraphics(const GraphicsExport& request) = 0;
  virtual int exportData(const std::string& file) = 0;
  // Closes the main window as File > Exit does.
  virtual void quit() = 0;
  // Escape was pressed during a long operation of the line.
  virtual bool abortRequested() = 0;
};

// Runs the command file at path: batch mode 2 while it runs, 1 afterwards.
// A file that cannot be read does nothing. Reading stops after a failed
// command, after quit and when the abort flag is set.
void runCommandFile(const std::string& path, BatchTarget& target);

}  // namespace qel
