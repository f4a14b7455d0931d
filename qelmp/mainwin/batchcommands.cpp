#include "qelmp/mainwin/batchcommands.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/textfile.h"

namespace qel {
namespace {

constexpr char kBlanks[] = " \t";

// Blanks only: a name made of digits and points ("2001/10.20") keeps its zeros.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

const std::array<std::pair<const char*, BatchKeyword>, 5> kKeywords = {{
    {"open_collection", BatchKeyword::OpenCollection},
    {"load_cfg", BatchKeyword::LoadConfiguration},
    {"export_graphics", BatchKeyword::ExportGraphics},
    {"export_data", BatchKeyword::ExportData},
    {"quit", BatchKeyword::Quit},
}};

bool readsAsInteger(const std::string& field, int& value) {
  return platform::csscanf(field.c_str(), "%d", &value) == 1;
}

// Runs one line's command; false when reading must stop.
bool runLine(const BatchLine& line, BatchTarget& target) {
  const MenuCommandId needed = batchKeywordCommand(line.keyword);
  if (needed != 0 && !target.commandAllowed(needed)) return true;
  switch (line.keyword) {
    case BatchKeyword::None: return true;
    case BatchKeyword::OpenCollection: return target.openCollection(line.argument) == 0;
    case BatchKeyword::LoadConfiguration: return target.loadConfiguration(line.argument) != 0;
    case BatchKeyword::ExportGraphics: {
      GraphicsExport request;
      if (!parseGraphicsExport(line.argument, request)) return true;
      return target.exportGraphics(request) != 0;
    }
    case BatchKeyword::ExportData: return target.exportData(line.argument) != 0;
    case BatchKeyword::Quit:
      // The main window is closing: nothing may use it any more.
      target.quit();
      return false;
  }
  return true;
}

}  // namespace

BatchLine parseBatchLine(const std::string& text) {
  const std::string line = trimmed(text.substr(0, text.find('#')));
  const size_t end = line.find_first_of(kBlanks);
  const std::string word = line.substr(0, end);
  for (const auto& [name, keyword] : kKeywords)
    if (word == name) return {keyword, end == std::string::npos ? std::string() : trimmed(line.substr(end))};
  return {};
}

MenuCommandId batchKeywordCommand(BatchKeyword keyword) {
  switch (keyword) {
    case BatchKeyword::LoadConfiguration: return 40209;
    case BatchKeyword::ExportGraphics: return 40007;
    case BatchKeyword::ExportData: return 40403;
    case BatchKeyword::Quit: return kCmdExit;
    case BatchKeyword::None:
    case BatchKeyword::OpenCollection: break;
  }
  return 0;
}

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

void runCommandFile(const std::string& path, BatchTarget& target) {
  target.setBatchMode(2);
  platform::LineReader reader(path);
  std::string text;
  if (reader.good())
    while (reader.next(text)) {
      if (!runLine(parseBatchLine(text), target)) break;
      if (target.abortRequested()) break;
    }
  target.setBatchMode(1);
}

}  // namespace qel
