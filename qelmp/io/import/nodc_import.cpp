// The imports of the NODC formats: the user's selection criteria are put
// aside, the user chooses the import mode and the domain of the stations to
// take, and every listed file is read station by station; only stations in
// the domain that keep a sample are stored.
#include <cstdio>
#include <memory>

#include "platform/prompter.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/nodc_readers.h"
#include "qelmp/io/import/staging.h"

namespace qel {

struct CollectionImport::DomainImportFormat {
  int singleFileId;
  void (*setSources)(VariableDef* vars, int* count);
  int (*readStation)(std::FILE* in, CollectionImport& run, RStation& station);
  int progressEvery;
  bool reportLineErrors;
  bool decompress;  // ".gz" names are unpacked in the import folder first
};

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool isGzipName(const std::string& name) {
  return name.find(".gz") != std::string::npos || name.find(".GZ") != std::string::npos;
}

// The unpacked copy of a ".gz" file in the staged folder; empty when copying
// or unpacking failed (told to the user).
std::string unpackedCopy(CollectionHost& host, const std::string& name, StagedFile& staged) {
  if (copyImportFiles(host, name, staged) != 0 || gunzipStagedArchive(host, staged) != 0) return {};
  return staged.destination;
}

}  // namespace

void CollectionImport::importInDomain(const std::string& path, int interactive, RStation& work, int menuId,
                                      const DomainImportFormat& format) {
  RCollection& c = collection_;
  CollectionHost& host = c.host();
  const bool single = menuId == format.singleFileId;
  const SelectionCriteria userCriteria = c.criteria;
  c.resetSelectionCriteria(c.criteria);
  c.criteria.qualityLimit = 8;
  state.mode = kImportAddReplace;
  state.checkExisting = 0;
  format.setSources(state.sourceVariables.data(), &state.sourceVariableCount);
  if (!askImportMode(menuId, interactive) || (editImportDomain && !editImportDomain())) {
    c.criteria = userCriteria;
    return;
  }
  const SelectionCriteria domain = c.criteria;

  const std::string listPath = openImportListFile(path, single);
  for (const std::string& name : readImportList(listPath)) {
    std::string input = name;
    StagedFile staged;
    if (format.decompress && isGzipName(name)) {
      input = unpackedCopy(host, name, staged);
      if (input.empty()) break;
    }
    if (beginImport(&input, &name, 0, menuId) != 0) {
      c.criteria = domain;
      std::unique_ptr<std::FILE, FileCloser> in(std::fopen(input.c_str(), "rb"));
      int result = 0;
      while (in && (result = format.readStation(in.get(), *this, work)) > 0) {
        host.processPendingEvents();
        if (stationMatchesCriteria(1, work, c.criteria, c.polygon, 1) && work.keepSamplesInRange(c.criteria) > 0 &&
            storeImportedStation(work, format.progressEvery, 50000) != 0)
          break;
      }
      in.reset();
      if (format.reportLineErrors && (result == -2 || result == -3)) {
        reportImportLineError(result);
        host.setAbortFlag(true);
      }
      if (result == kWodOtherEdition) {
        platform::showMessage(platform::MessageIcon::Warning, "Importing Station-Data ...",
                              "File " + name +
                                  "\n\nis not a World Ocean Database file of the WOD98 or WOD01 edition "
                                  "(the only editions this import reads).\n\nNo station was read from it.");
        logProblem(" !ERROR: " + name + ": not of the WOD98 or WOD01 edition; not imported.");
      }
      finishImport(interactive && single);
    }
    if (host.abortFlag()) break;
  }
  if (single && !listPath.empty()) std::remove(listPath.c_str());
  c.criteria = userCriteria;
}

void CollectionImport::importNodcSd2(const std::string& path, int interactive, RStation& work, int menuId) {
  importInDomain(path, interactive, work, menuId,
                 {kImportSd2File, setHydrographicVariables, readSd2Station, 10, true, false});
}

void CollectionImport::importWoa94(const std::string& path, int interactive, RStation& work, int menuId) {
  importInDomain(path, interactive, work, menuId,
                 {kImportWoa94File, setHydrographicVariables, readWoa94Station, 20, false, false});
}

void CollectionImport::importWod(const std::string& path, int interactive, RStation& work, int menuId) {
  importInDomain(path, interactive, work, menuId,
                 {kImportWodFile, setWodDefaultVariables, readWodStation, 20, false, true});
}

}  // namespace qel
