/*
 * Runs a text file of commands against a BatchTarget and gathers the outcome in a BatchRun.
 * runCommandFile sets the batch mode and the prompter, then runLines takes the file line by line
 * through parseBatchLine and runLine. A failed line ends the run, while a skipped one is noted and
 * reading goes on; quit and Escape end it as well. Afterwards batchFailureLine and
 * batchWarningLines turn the BatchRun into text.
 */
#include "qelmp/mainwin/batchcommands.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/regular_file.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/batchprompter.h"

namespace qel {
namespace {

constexpr char kBlanks[] = " \t";

// Blanks only: a name made of digits and points ("2001/10.20") keeps its zeros.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Words must match whole and in this case. A new command needs an entry here, a case in runLine
// and, if a menu command governs it, one in batchKeywordCommand.
const std::array<std::pair<const char*, BatchKeyword>, 5> kKeywords = {{
    {"open_collection", BatchKeyword::OpenCollection},
    {"load_cfg", BatchKeyword::LoadConfiguration},
    {"export_graphics", BatchKeyword::ExportGraphics},
    {"export_data", BatchKeyword::ExportData},
    {"quit", BatchKeyword::Quit},
}};

// "%d" passes over leading blanks, so the fields of "map.gif, 1, 300" need no trimming.
bool readsAsInteger(const std::string& field, int& value) {
  return platform::csscanf(field.c_str(), "%d", &value) == 1;
}

// Lines of a text file whatever their line ends; a line longer than the bound
// is not kept beyond it, so that no line of any length costs more.
class BoundedLineReader {
 public:
  // A pipe is taken too: a script may feed the commands one by one.
  explicit BoundedLineReader(const std::string& path)
      : file_(platform::openRegularOrPipeForReading(path), &std::fclose) {}
  bool good() const { return file_ != nullptr; }
  // getc returns EOF for a read error as well as at the end; this tells the two apart once next
  // has returned false.
  bool failed() const { return file_ && std::ferror(file_.get()); }
  // false at the end; tooLong when the line holds more than the bound.
  bool next(std::string& line, bool& tooLong) {
    // Call only when good() holds. An empty line returns true with empty text, and a last line
    // without a line end is still delivered.
    line.clear();
    tooLong = false;
    std::FILE* f = file_.get();
    int c = std::getc(f);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::getc(f)) {
      if (c == '\r') {
        // "a\r\nb" and "a\rb" both give the lines "a" and "b": a character after a lone CR belongs
        // to the next line and is put back.
        const int following = std::getc(f);
        if (following != '\n' && following != EOF) std::ungetc(following, f);
        break;
      }
      // The excess is still read to the line's end, so that the next call starts on a new line.
      if (line.size() < kMaxBatchLineLength)
        line.push_back(static_cast<char>(c));
      else
        tooLong = true;
    }
    ++lineNumber_;
    return true;
  }
  long lineNumber() const { return lineNumber_; }

 private:
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
  long lineNumber_ = 0;
};

// Quotes an unknown word for a message, cut to 40 characters plus "..." so that a long one does
// not flood it.
std::string describeWord(const std::string& word) {
  constexpr size_t kShown = 40;
  const std::string shown = oneLine(word.size() > kShown ? word.substr(0, kShown) + "..." : word);
  return "\"" + shown + "\"";
}

CommandOutcome needsArgument(const char* what) { return CommandOutcome::failed(std::string("it needs ") + what); }

// Runs one line's command.
CommandOutcome runLine(const BatchLine& line, BatchTarget& target) {
  if (line.keyword == BatchKeyword::Unknown)
    return CommandOutcome::failed("unknown command " + describeWord(line.word) +
                                  " (open_collection, load_cfg, export_graphics, export_data or quit)");
  // 0 means that no menu command governs the keyword, as for open_collection, which is then tried
  // without asking the target.
  const MenuCommandId needed = batchKeywordCommand(line.keyword);
  if (needed != 0 && !target.commandAllowed(needed))
    return CommandOutcome::skip("not possible now: " + target.whyNotAllowed(needed));
  switch (line.keyword) {
    case BatchKeyword::None:
    case BatchKeyword::Unknown: return CommandOutcome::ok();
    case BatchKeyword::OpenCollection:
      return line.argument.empty() ? needsArgument("a file name") : target.openCollection(line.argument);
    case BatchKeyword::LoadConfiguration:
      return line.argument.empty() ? needsArgument("a configuration file name")
                                   : target.loadConfiguration(line.argument);
    case BatchKeyword::ExportGraphics: {
      GraphicsExport request;
      // A malformed request only skips the line: "map.gif,1" is skipped, but ",1,300" parses with
      // an empty name and fails the run.
      if (!parseGraphicsExport(line.argument, request))
        return CommandOutcome::skip("it needs file,window,resolution: a file name and two whole numbers");
      return request.file.empty() ? needsArgument("a file name") : target.exportGraphics(request);
    }
    case BatchKeyword::ExportData:
      return line.argument.empty() ? needsArgument("a file name") : target.exportData(line.argument);
    case BatchKeyword::Quit:
      target.quit();
      return CommandOutcome::ok();
  }
  return CommandOutcome::ok();
}

// Reads and runs the lines until one fails or the file ends.
BatchRun runLines(const std::string& path, BatchTarget& target, BatchPrompter& prompter) {
  BatchRun run;
  BoundedLineReader reader(path);
  if (!reader.good()) {
    run.failed = true;
    run.reason = "the command file cannot be read: " + platform::fileErrorText(errno);
    return run;
  }
  std::string text;
  bool tooLong = false;
  bool anyCommand = false;
  while (reader.next(text, tooLong)) {
    run.line = reader.lineNumber();
    if (tooLong) {
      run.failed = true;
      // command still holds the word of an earlier line, which would be blamed in the report.
      run.command.clear();
      run.reason = platform::cformat("the line is longer than %zu characters", kMaxBatchLineLength);
      return run;
    }
    const BatchLine line = parseBatchLine(text);
    if (line.keyword == BatchKeyword::None) continue;
    anyCommand = true;
    // An unknown word is left out because the reason already quotes it.
    run.command = line.keyword == BatchKeyword::Unknown ? std::string() : line.word;
    // Emptied before each command, so that said() below holds messages of this command alone.
    prompter.clear();
    const CommandOutcome outcome = runLine(line, target);
    if (outcome.skipped) {
      run.skipped.push_back({run.line, run.command, oneLine(outcome.reason)});
    } else if (!outcome.done) {
      run.failed = true;
      run.cancelled = outcome.cancelled;
      run.reason = oneLine(outcome.reason);
      // Without a reason of its own, a failure is explained by the first message the command tried
      // to show.
      if (run.reason.empty()) run.reason = prompter.said().empty() ? "it failed" : prompter.said().front();
      return run;
    }
    if (outcome.done && line.keyword == BatchKeyword::Quit) {
      run.quit = true;  // the main window is closing: nothing may use it any more
      return run;
    }
    // Asked after each command, also a skipped one; the report then names the line just handled.
    if (target.abortRequested()) {
      run.failed = true;
      run.reason = "stopped: Escape was pressed";
      return run;
    }
  }
  run.command.clear();
  run.line = 0;
  if (reader.failed()) {
    run.failed = true;
    run.reason = "the command file cannot be read: " + platform::fileErrorText(errno);
  } else if (!anyCommand) {
    // Blank and comment lines alone count as a failure; a skipped command is enough to avoid it.
    run.failed = true;
    run.reason = "the command file holds no command";
  }
  return run;
}

}  // namespace

// Splits a line into word and argument after cutting it at the first '#': "load_cfg my view.cfg #
// note" gives "load_cfg" and "my view.cfg". Blanks inside the argument stay, so file names need no
// quotes.
BatchLine parseBatchLine(const std::string& text) {
  const std::string line = trimmed(text.substr(0, text.find('#')));
  if (line.empty()) return {};
  const size_t end = line.find_first_of(kBlanks);
  BatchLine parsed;
  parsed.word = line.substr(0, end);
  parsed.keyword = BatchKeyword::Unknown;
  for (const auto& [name, keyword] : kKeywords)
    if (parsed.word == name) parsed.keyword = keyword;
  if (parsed.keyword != BatchKeyword::Unknown && end != std::string::npos) parsed.argument = trimmed(line.substr(end));
  return parsed;
}

MenuCommandId batchKeywordCommand(BatchKeyword keyword) {
  switch (keyword) {
    case BatchKeyword::LoadConfiguration: return cmd::LoadConfiguration;
    case BatchKeyword::ExportGraphics: return cmd::SaveAs;
    case BatchKeyword::ExportData: return cmd::ExportSpreadsheet;
    case BatchKeyword::Quit: return cmd::Exit;
    case BatchKeyword::None:
    case BatchKeyword::Unknown:
    case BatchKeyword::OpenCollection: break;
  }
  return 0;
}

// Takes the first three comma-separated fields and ignores further ones, so a file name cannot
// contain a comma: "a,b,1,2" is refused because "b" is no number. out changes only on success.
bool parseGraphicsExport(const std::string& argument, GraphicsExport& out) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (size_t comma; (comma = argument.find(',', at)) != std::string::npos; at = comma + 1)
    fields.push_back(argument.substr(at, comma - at));
  fields.push_back(argument.substr(at));
  if (fields.size() < 3) return false;
  GraphicsExport request;
  request.file = trimmed(fields[0]);
  if (!readsAsInteger(fields[1], request.window) || !readsAsInteger(fields[2], request.resolution)) return false;
  out = request;
  return true;
}

BatchRun runCommandFile(const std::string& path, BatchTarget& target, bool quitAtEnd) {
  // Lives until the function returns, so it also covers the quit below.
  ScopedBatchPrompter unattended;
  target.setBatchMode(2);
  const BatchRun run = runLines(path, target, unattended.prompter());
  // Quits after a failed run too, but not a second time when the file itself had a quit line.
  if (quitAtEnd && !run.quit) target.quit();
  target.setBatchMode(1);
  return run;
}

namespace {

// Gives "cmds.txt:7: load_cfg: it failed"; without a line number and command only "cmds.txt: " and
// the text remain.
std::string reportLine(const std::string& path, long line, const std::string& command, const std::string& text) {
  std::string report = path;
  if (line > 0) {
    report += ':';
    report += std::to_string(line);
  }
  report += ": ";
  if (!command.empty()) report += command + ": ";
  return report + text;
}

}  // namespace

std::string batchFailureLine(const std::string& path, const BatchRun& run) {
  return run.failed ? reportLine(path, run.line, run.command, run.reason) : std::string();
}

// One line for each skipped command, in file order. They are kept even when the run later failed,
// so a caller can report both.
std::vector<std::string> batchWarningLines(const std::string& path, const BatchRun& run) {
  std::vector<std::string> lines;
  for (const SkippedBatchLine& s : run.skipped)
    lines.push_back(reportLine(path, s.line, s.command, "line skipped: " + s.reason));
  return lines;
}

}  // namespace qel
