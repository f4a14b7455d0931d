// The imports of the NODC formats: the user's selection criteria are put
// aside, the user chooses the import mode and the domain of the stations to
// take, and every listed file is read station by station; only stations in
// the domain that keep a sample are stored.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/archive.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/collection/station_selector.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_list.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/nodc_readers.h"
#include "qelmp/io/import/reader_result.h"
#include "qelmp/io/import/staging.h"

namespace qel {

struct CollectionImport::DomainImportFormat {
  int singleFileId;
  void (*setSources)(VariableDef* vars, int* count);
  int (*readStation)(std::FILE* in, CollectionImport& run, RStation& station);
  bool reportLineErrors;
  ImportInputRule inputs;
};

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// World Ocean Database files may come gzip-compressed: such a file is
// unpacked in its staged folder, any other is read where it lies.
constexpr ImportInputRule kWodInputs{".gz", ArchiveUnpacking::Gzip, OtherImportLines::ReadInPlace};

constexpr char kImportCaption[] = "Importing Station-Data ...";

std::string notOfWodEditionText(const std::string& file) {
  return "File " + file +
         "\n\nis not a World Ocean Database file of the WOD98 or WOD01 edition (the only editions this import "
         "reads).\n\nNo station was read from it.";
}

// The first character of the first record of a World Ocean Database file,
// looked for inside a gzip file; 0 when none can be read (the import then
// tells why).
int firstWodRecordMark(const std::string& path) {
  std::string head;
  if (platform::notRegularFileError(path) != 0) return 0;
  if (namesArchive(path, kWodInputs.archiveExtension))
    head = platform::gunzippedHead(path, 64);
  else
    platform::readRegularFile(path, head, 64);
  const size_t first = head.find_first_not_of("\r\n");
  return first == std::string::npos ? 0 : static_cast<unsigned char>(head[first]);
}

}  // namespace

void CollectionImport::importInDomain(const std::string& path, int interactive, RStation& work, int menuId,
                                      const DomainImportFormat& format) {
  const bool single = menuId == format.singleFileId;
  state.mode = kImportAddReplace;
  state.checkExisting = 0;
  format.setSources(state.sourceVariables.data(), &state.sourceVariableCount);
  SelectionCriteria domain;
  if (!askImportOptions(menuId, interactive, {.domain = &domain})) return;

  forEachImportInput(path, single, format.inputs, [&](const ImportInput& input) {
    if (beginImport(&input.path, &input.listed, 0, menuId) != 0) {
      selection().criteria = domain;
      std::unique_ptr<std::FILE, FileCloser> in(platform::openRegularStream(input.path, "rb"));
      int result = kReaderEnd;
      while (in && (result = format.readStation(in.get(), *this, work)) > 0) {
        letEventsThrough();
        if (stationMatchesCriteria(1, work, selection().criteria, selection().polygon, 1) &&
            work.keepSamplesInRange(selection().criteria) > 0 && storeImportedStation(work) != 0)
          break;
      }
      in.reset();
      if (format.reportLineErrors && isLineError(result)) {
        reportImportLineError(result);
        host().runStatus().setAbortFlag(true);
      }
      // The summary of a single file tells it; a file of a list is told here.
      const bool summary = interactive && single;
      if (result == kWodOtherEdition) {
        if (!summary)
          platform::showMessage(platform::MessageIcon::Warning, kImportCaption, notOfWodEditionText(input.listed));
        logProblem(" !ERROR: " + input.listed + ": not of the WOD98 or WOD01 edition; not imported.");
      }
      finishImport(summary);
    }
    return !host().runStatus().abortFlag();
  });
}

void CollectionImport::importNodcSd2(const std::string& path, int interactive, RStation& work, int menuId) {
  importInDomain(path, interactive, work, menuId,
                 {cmd::ImportSd2File, setHydrographicVariables, readSd2Station, true, kPlainImportFiles});
}

void CollectionImport::importWoa94(const std::string& path, int interactive, RStation& work, int menuId) {
  importInDomain(path, interactive, work, menuId,
                 {cmd::ImportWoa94File, setHydrographicVariables, readWoa94Station, false, kPlainImportFiles});
}

void CollectionImport::importWod(const std::string& path, int interactive, RStation& work, int menuId) {
  // A file of an edition this import does not read is refused before any dialog.
  if (menuId == cmd::ImportWodFile) {
    const int mark = firstWodRecordMark(path);
    if (mark != 0 && !isKnownWodEditionMark(mark)) {
      platform::showMessage(platform::MessageIcon::Warning, kImportCaption, notOfWodEditionText(path));
      return;
    }
  }
  importInDomain(path, interactive, work, menuId,
                 {cmd::ImportWodFile, setWodDefaultVariables, readWodStation, false, kWodInputs});
}

}  // namespace qel
