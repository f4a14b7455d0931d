/*
 * Walks over the inputs of an import run and hands them one by one to a format's reader. A single
 * chosen file is first written to a temporary one-line list, so both cases share the same loop in
 * forEachImportInput. The ImportInputRule decides for each line whether it is skipped, read in
 * place or staged. inputsGiven can refuse an unsuitable choice beforehand, and endedByUser
 * interprets how the walk ended.
 */
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "platform/textfile.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/collection_paths.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_list.h"
#include "qelmp/io/import/staging.h"

namespace qel {

std::string CollectionImport::openImportListFile(const std::string& inputPath, bool oneFile) {
  if (!oneFile) return inputPath;
  const std::string list = host().temporaryDirectory() + paths().tempPrefix + ".lst";
  std::FILE* out = platform::openRegularStream(list, "w");
  if (!out) return {};
  const bool written = std::fprintf(out, "%s\n", inputPath.c_str()) > 0;
  // Output is buffered, so a failed write may show only when the stream closes; fclose stands
  // first so that it runs even if fprintf failed.
  return std::fclose(out) == 0 && written ? list : std::string();
}

std::vector<std::string> CollectionImport::readImportList(const std::string& listPath) {
  std::vector<std::string> names;
  platform::LineReader in(listPath);
  if (!in.good()) return names;
  std::string line;
  // Blank lines are dropped; other lines are kept as they stand, including leading or trailing
  // blanks.
  while (in.next(line))
    if (line.find_first_not_of(" \t") != std::string::npos) names.push_back(line);
  return names;
}

ImportInputsEnd CollectionImport::forEachImportInput(const std::string& path, bool oneFile,
                                                     const ImportInputRule& rule,
                                                     const std::function<bool(const ImportInput&)>& read) {
  // A list that cannot be read is told, not taken for a list of nothing.
  if (!oneFile) {
    if (const std::string cause = platform::unreadableFileCause(path); !cause.empty()) {
      platform::showMessage(platform::MessageIcon::None, platform::kFileNotOpenedCaption,
                            platform::fileNotOpenedText(path, cause));
      return ImportInputsEnd::ListNotRead;
    }
  }
  const std::string listPath = openImportListFile(path, oneFile);
  ImportInputsEnd end = ImportInputsEnd::Done;
  for (const std::string& line : readImportList(listPath)) {
    // An empty extension means that no line counts as an archive, whatever its name.
    const bool archive = *rule.archiveExtension && namesArchive(line, rule.archiveExtension);
    if (!archive && rule.otherLines == OtherImportLines::Skip) continue;
    StagedFile staged;
    if (archive || rule.otherLines == OtherImportLines::Copy) {
      const ArchiveUnpacking unpacking = archive ? rule.unpacking : ArchiveUnpacking::None;
      if (const int failed = stageImportInput(host(), line, unpacking, staged)) {
        // The staging result 2 means the user cancelled, which endedByUser reports; other nonzero
        // results count as plain failures. Both end the walk.
        end = failed == 2 ? ImportInputsEnd::StagingCancelled : ImportInputsEnd::StagingFailed;
        break;
      }
      // An archive that unpacks to nothing is told, not passed over in silence.
      if (archive && !holdsAnyFile(staged)) {
        platform::showMessage(platform::MessageIcon::Information, "Unpacking",
                              "The archive\n\n" + line + "\n\nholds no file: nothing is imported from it.");
        continue;
      }
    }
    const bool inPlace = staged.folder.empty();
    // The input refers to the current line and staged folder, so the reader must not keep it
    // beyond this call. Returning false stops the walk.
    if (!read(ImportInput{line, inPlace ? line : staged.destination, inPlace ? nullptr : &staged})) {
      end = ImportInputsEnd::Stopped;
      break;
    }
  }
  // The loop leaves by break, not return, so the temporary list is removed on early ends too; a
  // list the user chose is kept.
  if (oneFile && !listPath.empty()) std::remove(listPath.c_str());
  return end;
}

// Only rules that skip other lines can leave a run with nothing to read, so the remaining rules
// pass unchecked.
bool CollectionImport::inputsGiven(const std::string& path, bool oneFile, const ImportInputRule& rule) {
  if (rule.otherLines != OtherImportLines::Skip) return true;
  const std::string archive = std::string(rule.archiveExtension) + " archive";
  std::string refusal;
  if (oneFile) {
    if (namesArchive(path, rule.archiveExtension)) return true;
    refusal = "File\n\n" + path + "\n\nis no " + archive + ", the kind of file this import reads.";
  } else {
    // importFileSize has already told the user why it returned 0, so no second message follows.
    if (importFileSize(path, path) == 0) return false;
    const std::vector<std::string> names = readImportList(path);
    if (std::any_of(names.begin(), names.end(),
                    [&](const std::string& name) { return namesArchive(name, rule.archiveExtension); }))
      return true;
    refusal = "The list\n\n" + path + "\n\nnames no " + archive + ", the kind of file this import reads.";
  }
  platform::showMessage(platform::MessageIcon::Warning, "Importing Station-Data ...",
                        refusal + "\n\nNothing was imported.");
  return false;
}

bool CollectionImport::endedByUser(ImportInputsEnd end) {
  return end == ImportInputsEnd::StagingCancelled || host().runStatus().abortFlag();
}

}  // namespace qel
