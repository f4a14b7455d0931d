// Opening a file: a collection, a netCDF file, or a listing or spreadsheet to
// import; the one entry through which any file becomes the open collection.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "bromlet/paths.h"
#include "bromlet/strings.h"
#include "platform/files.h"
#include "platform/network_address.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "qelmp/collection/collection_lock.h"
#include "qelmp/collection/companion_files.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/file_kinds.h"
#include "qelmp/collection/netcdf_open.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/unpacked_netcdf.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// Shown by an open given up once the collection that was open is closed.
constexpr int kHintChoose = 1;

bool isDirWritable(const std::string& dir) { return platform::directoryWriteError(dir) == 0; }

bool isFileWritable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string withoutExtension(const std::string& path) {
  const bromlet::PathParts parts = bromlet::splitPath(path);
  return parts.drive + parts.dir + parts.base;
}

// Companions that are anything but a regular file (a FIFO or a device put in
// their place) are never read: the user is told so once, at the open.
void reportIrregularCompanions(const std::string& basePath, const std::string& caption) {
  std::string list;
  for (const char* ext : kCompanionExtensions)
    if (const int error = platform::notRegularFileError(basePath + ext))
      list += "\n" + basePath + ext + ": " + platform::fileErrorText(error);
  if (!list.empty())
    platform::showMessage(platform::MessageIcon::Warning, caption,
                          "These files of the collection are not regular files; they are not used:\n" + list);
}

}  // namespace

bool RCollection::hasStationFiles(const std::string& varPath) {
  const std::string base = withoutExtension(varPath);
  return exists(base + ".hob") || exists(base + ".dob");
}

void RCollection::checkWriteAccess(int kind, int isNew, const std::string& caption) {
  writable = 0;
  if (kind == kFileNetCdf) return;
  // An instance ended while it probed the folder may have left its probe.
  platform::removeAbandonedProbes(paths.directory);
  const std::string files[] = {paths.basePath + ".var", paths.basePath + ".hob", paths.basePath + ".dob"};
  const bool filesWritable = isNew || std::all_of(std::begin(files), std::end(files), isFileWritable);
  writable = isDirWritable(paths.directory) && filesWritable ? 1 : 0;
  // A missing file is no protection: opening it tells what is missing.
  const bool allThere = isNew || std::all_of(std::begin(files), std::end(files), exists);
  if (!writable && allThere)
    platform::showMessage(platform::MessageIcon::Warning, caption,
                          "Collection files and/or collection directory are write-protected!\n\n"
                          "Data may not be modified!");
}

void RCollection::abandonOpen() {
  closeStationFiles();
  lock_.release();
  emulated_.reset();
  closeStationLists();
  isOpen = 0;
  dataSource = 0;
  netCdfIsTempCopy_ = false;
}

bool RCollection::createMissingCollection(const std::string& fileName, const std::string& caption) {
  const bromlet::PathParts parts = bromlet::splitPath(fileName);
  RCollection fresh(host_, current_);
  fresh.setImporter(importer_);
  fresh.setDialogs(dialogs_);
  fresh.paths.setBasePath(parts.drive + parts.dir + parts.base);
  fresh.checkWriteAccess(kFileCollection, 1, caption);
  return fresh.writable == 1 && fresh.createCollection() == 0;
}

// A local name is taken as it is: blanks and all.
void RCollection::setOpenedNames(const std::string& fileName, bool url, bool importAtOpen) {
  const bromlet::PathParts parts = bromlet::splitPath(fileName);
  paths.name = parts.base;
  paths.extension = importAtOpen ? ".var" : parts.ext;
  if (url) {
    char base[bromlet::kPathCapacity] = {};
    std::snprintf(base, sizeof base, "%s", fileName.c_str());
    bromlet::rmext(base);
    paths.basePath = base;
    paths.directory = host_.temporaryDirectory();
  } else {
    paths.directory = parts.drive + parts.dir;
    paths.basePath = paths.directory + paths.name;
  }
}

void RCollection::adoptEmulation(RCollection& staged) {
  variables_.vars = staged.variables().vars;
  variables_.storedVarCount = staged.variables().storedVarCount;
  variables_.varCount = staged.variables().varCount;
  stationCount = staged.stationCount;
  type = staged.type;
  netCdfIsTempCopy_ = staged.netCdfIsTempCopy_;
  emulated_ = std::move(staged.emulated_);
  if (emulated_) emulated_->serve(*this);
  isOpen = staged.isOpen;
  dataSource = staged.dataSource;
  staged.isOpen = staged.dataSource = 0;
  staged.netCdfIsTempCopy_ = false;
  setVariablesToLoad(0, nullptr, nullptr);
}

int RCollection::openFile(const std::string& fileName, const std::string& unpackedFrom) {
  // The damaged stations that the open's passes meet are told once, at its end.
  DamagePass damage(*this);
  openCancelled_ = false;
  forgetToldFailures();
  const bool temporaryCopy = !unpackedFrom.empty();
  // What the user opened: messages never name the unpacked copy.
  const std::string& shownName = temporaryCopy ? unpackedFrom : fileName;
  const int kind = fileTypeFromName(fileName);
  // An unpacked copy that this open does not take over goes at once.
  struct CopyGuard {
    const std::string* copy;
    const RCollection& c;
    bool adopted = false;
    ~CopyGuard() {
      if (copy && !(adopted && c.isOpen && c.netCdfIsTempCopy_))
        removeUnpackedNetCdf(*copy, c.host_.temporaryDirectory());
    }
  } guard{temporaryCopy ? &fileName : nullptr, *this};
  const bool wasOpen = isOpen != 0;
  const bool importAtOpen = !isOpen && (kind == kFileQ4x || kind == kFileWoa94 || kind == kFileWhpSummary ||
                                        kind == kFileSpreadsheet);
  const bool url = platform::isNetworkAddress(fileName);
  const std::string caption = "Opening " + shownName + " ...";
  if (kind == kFileOther) {
    platform::showMessage(platform::MessageIcon::Warning, "Unknown File Type ...",
                          "Don't know how to handle file:\n\n" + shownName);
    return 1;
  }
  // Files whose readers are not part of this program yet are refused before
  // anything changes.
  const bool needsImporter = kind == kFileQ4x || kind == kFileSpreadsheet;
  if ((needsImporter && !importer_) || (kind == kFileNetCdf && !netCdfOpener_)) {
    platform::showMessage(platform::MessageIcon::Warning, caption,
                          std::string(kind == kFileNetCdf ? "Opening netCDF files" : "Importing listings and spreadsheets") +
                              " is not available in this version of the program:\n\n" + shownName);
    return 1;
  }
  // A listing or spreadsheet goes into the open collection: a read-only one
  // refuses it before anything is asked.
  if (needsImporter && wasOpen && !acceptsChanges()) return 1;
  std::error_code ec;
  const int isNew = kind == kFileCollection ? !fs::exists(fileName, ec) : importAtOpen;
  if (kind == kFileCollection || kind == kFileNetCdf || importAtOpen) {
    const bromlet::PathParts parts = bromlet::splitPath(fileName);
    const std::string dir = parts.drive + parts.dir;
    if (!url && !dir.empty() && !fs::is_directory(dir, ec)) {
      platform::showMessage(platform::MessageIcon::Warning, caption,
                            "Collection-Directory\n\n" + dir + "\n\ndoes not exist!");
      return 1;
    }
  }
  if (views_ && views_->askSaveConfiguration(*this) == 1) return 1;
  // Answered here: closing the open collection below does not ask again.
  configQuestionAnswered_ = true;
  struct AnswerGuard {
    bool& answered;
    ~AnswerGuard() { answered = false; }
  } answerGuard{configQuestionAnswered_};
  // A netCDF file is opened (a remote one: its server reached) while the
  // collection open now stays open: a failed or cancelled open leaves it as
  // it was. Nothing returns between here and the opener's open, which takes
  // the file over.
  NetCdfOpenResult connected;
  if (kind == kFileNetCdf) {
    connected = netCdfOpener_.connect(*this, fileName, shownName);
    if (connected.ncid < 0) {
      openCancelled_ = connected.cancelled;
      return 1;
    }
  }
  // The netCDF file becomes a collection (its emulation chosen or defined,
  // its stations counted) in a collection object of its own, so that a
  // Cancel anywhere on the way, or a failure, leaves the open collection
  // open and nothing of the file's behind.
  std::unique_ptr<RCollection> staged;
  if (kind == kFileNetCdf) {
    staged = std::make_unique<RCollection>(host_, current_);
    staged->setOpenedNames(fileName, url, false);
    staged->netCdfIsTempCopy_ = temporaryCopy;
    if (netCdfOpener_.open(*staged, fileName, connected, shownName) != 0) return 1;
  }
  // Station files without their variable file are a damaged collection,
  // which a new one of the same name would replace.
  if (kind == kFileCollection && isNew && !url && hasStationFiles(fileName)) {
    platform::showMessage(platform::MessageIcon::Warning, caption,
                          "The variable file\n\n" + fileName + "\n\nis missing, but the collection's station files are "
                              "there.\n\nThe collection is damaged: restore the variable file from a copy of the "
                              "collection; a new collection of this name would replace its stations.");
    return 1;
  }
  // A new collection is made before the open one is closed, so that a
  // creation that fails or is cancelled leaves that one open.
  if (kind == kFileCollection && isNew && !url && !createMissingCollection(fileName, caption)) return 1;
  selection.validCount = 0;
  current_.clear();
  if (views_) views_->forgetSection();
  if (kind == kFileNone || kind == kFileCollection || kind == kFileNetCdf) {
    close(true);
    host_.showStartLogo();
    if (kind == kFileNone) return 1;
  }
  host_.runStatus().setStatusText(caption);

  if (kind == kFileCollection || kind == kFileNetCdf || importAtOpen) {
    setOpenedNames(fileName, url, importAtOpen);
    // A new collection made for an import must not silently replace one of the same name.
    if (importAtOpen && fs::exists(paths.basePath + ".var", ec) &&
        !platform::askYesNo(platform::MessageIcon::Question, caption,
                            "Collection\n\n" + paths.basePath +
                                ".var\n\nexists already and would be replaced "
                                "by a new, empty one.  Replace it?")) {
      host_.showStateHint(kHintChoose);
      return 1;
    }
    checkWriteAccess(kind, isNew, caption);
    // One instance at a time changes a collection; another gets it read-only.
    if (writable == 1 && !url) {
      if (const CollectionLock::Result locked = lock_.acquire(paths.directory, paths.name);
          locked != CollectionLock::Result::Held) {
        writable = 0;
        platform::showMessage(
            platform::MessageIcon::Warning, caption,
            lock_.refusalText(locked, paths.basePath) + "\n\nIt is opened read-only here: data may not be modified.");
      }
    }

    int result = 0;
    bool prepared = true;
    int count = 0;
    switch (kind) {
      case kFileQ4x:
        if (std::FILE* probe = platform::openRegularStream(fileName, "r")) {
          std::fclose(probe);
          prepared = importer_->readQ4xHeader(fileName, variables_.vars.data(), count, type) == 0;
          variables_.storedVarCount = variables_.varCount = count;
          prepared = prepared && initNewCollection() == 0;
        }
        break;
      case kFileWoa94:
      case kFileWhpSummary:
        (kind == kFileWoa94 ? setHydrographicVariables : setWhpBottleVariables)(variables_.vars.data(), &count);
        variables_.storedVarCount = variables_.varCount = count;
        type = "HYD";
        prepared = initNewCollection() == 0;
        break;
      case kFileSpreadsheet:
        prepared = importer_->prepareSpreadsheetImport(*this, fileName, 0) > 0;
        type = "HYD";
        prepared = prepared && initNewCollection() == 0;
        break;
      default:
        break;
    }
    if (!prepared) {
      host_.showStateHint(kHintChoose);
      return 1;
    }
    netCdfIsTempCopy_ = false;
    if (kind == kFileNetCdf) {
      adoptEmulation(*staged);
      guard.adopted = true;
    } else {
      result = openStationFiles(caption, isNew);
    }
    if (result != 0) {
      abandonOpen();
      host_.showStateHint(kHintChoose);
      return 1;
    }
    if (kind != kFileNetCdf) reportIrregularCompanions(paths.basePath, caption);
    if (!openStationLists()) {
      abandonOpen();
      return 6;
    }
    paths.resetCompanionPaths(paths.directory);
    if (!views_) {
      // Without views no configuration exists: the default selection applies.
      resetSelectionCriteria(selection.criteria);
      initIsoSurfaceVariables();
    } else if (host_.runStatus().batchMode() == 2) {
      views_->setDefaultViewAndLayout(*this);
      paths.configDir = paths.directory;
    } else {
      views_->loadConfigurationList(*this, caption);
    }
    host_.setCollectionCaption(paths.basePath);
    cruiseCount = checkInventory(0);
    if (views_) {
      views_->replotWindows(*this);
      if (current_.picked().count()) views_->replotWindows(*this);
    }
    host_.collectionOpened(*this);
    if (views_) views_->resetViewUndo(*this);
  }

  if (kind == kFileQ4x || kind == kFileSpreadsheet) {
    if (wasOpen && views_) views_->resetWindows(*this);
    // Into the collection that was open, the window tells what the open did to it.
    const bool summarize = wasOpen && host_.runStatus().batchMode() == 1;
    RStation& work = current_.station();
    if (kind == kFileQ4x) importer_->importQ4xListing(*this, fileName, 0, work, summarize);
    else importer_->importSpreadsheet(*this, fileName, 0, 1, work, summarize);
    cruiseCount = checkInventory(1);
    if (views_) views_->loadConfigurationList(*this, caption);
  }
  if (isOpen && views_) {
    views_->replotWindows(*this);
    if (current_.picked().count()) views_->replotWindows(*this);
  }
  return 0;
}

int RCollection::confirmSampleSelection(const std::string& detail) {
  if (selection.criteria.validateVar < 1 || selection.criteria.validateVar > variables_.varCount) return 0;
  return platform::prompter().ask(platform::MessageIcon::Information, "Sample selection warning ...",
                                  "Sample selection criteria are currently in effect.\n" + detail + "\n\nContinue?",
                                  {"&Yes", "&No", "&Cancel"}, 0, 2);
}

int RCollection::countSamples() {
  StationHeader h;
  int16_t counts[kStationVarSlots] = {};
  int total = 0;
  switch (host_.runStatus().viewMode()) {
    case kViewStation: {
      StationHeaderScan headers(*this);
      PickedStations& picked = current_.picked();
      for (int k = 1; k <= picked.count(); ++k) {
        SelListEntry entry;
        if (picked.read(k, entry) && headers.read(entry.station, h, counts) == 0) total += counts[1];
      }
      return total;
    }
    case kViewScatter: {
      // The valid stations are listed in ascending order (a pass over the
      // headers lists them): their headers are read in blocks, not one read
      // per station, since every replot counts them.
      StationHeaderScan headers(*this);
      for (int k = 1; k <= selection.validCount; ++k) {
        StationListEntry entry;
        if (readValidStation(k, entry) && headers.read(entry.station, h, counts) == 0) total += counts[1];
      }
      return total;
    }
    case kViewSection: return views_ ? views_->sectionSampleCount() : 0;
    case kViewSurface: return selection.validCount;
    default: return 0;
  }
}

}  // namespace qel
