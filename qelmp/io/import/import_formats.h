#pragma once
// The import formats as the Import menu offers them: the commands of each
// format for one file and for a list of files, the file dialog of each, and
// the import that reads the chosen input into the collection.
#include <string>

namespace qel {

class CollectionImport;
class RStation;

// The file dialog of an import command.
struct ImportCommand {
  int id = 0;  // 0: the format has no such command
  const char* caption = "";
  const char* filter = "";
};

struct ImportFormat {
  ImportCommand file;  // one input file
  ImportCommand list;  // a list file naming input files
  // Imports path, chosen for command menuId, interactively; null for a
  // command that has a file dialog but no import.
  void (*import)(CollectionImport& run, const std::string& path, RStation& work, int menuId);
};

// The format of an import command; null for any other id.
const ImportFormat* importFormatOf(int menuId);

}  // namespace qel
