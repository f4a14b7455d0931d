// Changes to a collection's station files that reach the collection whole
// or not at all. New data blocks and header records go behind the ends of
// the station files, blocks and records rewritten in place wait in a patch
// file, and a header file that loses records is written anew beside the
// collection; nothing a reader of the collection uses is touched until the
// commit. The commit puts everything on the disk, then replaces the begun
// journal by a committed one (the one atomic step), and only then writes
// the patches and renames the new header and variable files into place.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/deferred_space_release.h"
#include "platform/prompter.h"
#include "qelmp/collection/binary_file.h"
#include "qelmp/collection/collection_journal.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/pending_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/replace_file.h"
#include "qelmp/collection/station_change.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_write_result.h"

namespace qel {

namespace {
// Few writes, yet no megabyte of fresh memory to fault in for every change.
constexpr size_t kNewDataBuffer = size_t{256} << 10;
constexpr char kOwnChangeCaption[] = "Saving station ...";

// The whole content into a new file at path, left open for syncing; its
// buffer holds the content, which goes in one write.
bool writeWholeFile(BinaryFile& file, const std::string& path, std::string_view content) {
  return file.open(path, "wb", std::max<size_t>(content.size(), 1)) && file.writeAt(0, content.data(), content.size());
}
// Whether the journal puts a new header or data file of the collection at
// base in place.
bool replacesStationFile(const CollectionJournal& journal, const std::string& base) {
  return std::any_of(journal.renames.begin(), journal.renames.end(), [&](const auto& rename) {
    return rename.second == base + ".hob" || rename.second == base + ".dob";
  });
}
}  // namespace

bool RCollection::acceptsChanges() const {
  if (writable == 1) return true;
  platform::showMessage(platform::MessageIcon::Warning, paths.basePath,
                        "Collection\n\n" + paths.basePath + "\n\nis open read-only: its data may not be modified.");
  return false;
}

bool RCollection::beginChange(bool journaled) {
  if (change_) return true;
  if (!isOpen || dataSource != 1 || !hob_.isOpen() || !dob_.isOpen()) return false;
  if (!acceptsChanges()) return false;
  auto change = std::make_unique<StationChange>(stationCount);
  change->journaled = journaled;
  if (stationCount > 0) {
    StationHeader last;
    if (readStationHeader(stationCount, &last, nullptr) != 0) return false;
    change->committedDataEnd = int64_t{last.dataOffset} + 5 * int64_t{last.valueCount};
  }
  change->dataEnd = change->committedDataEnd;
  change->cruisesBefore = cruises;
  change_ = std::move(change);
  return true;
}

void RCollection::expectAppends(int stations, int64_t values) {
  if (!change_ || stations <= 0) return;
  change_->stations.reserve(stations);
  change_->expectedStations = stations;
  change_->expectedValues = values;
}

bool RCollection::failChange() {
  if (!change_->failed) {
    change_->failed = true;
    change_->failure = lastFileFailure();
  }
  return false;
}

// The first write of a change records the station files' sizes in the
// begun journal, so that an interruption from here on can be undone.
bool RCollection::touchChange() {
  StationChange& c = *change_;
  if (c.failed) return false;
  if (c.touched) return true;
  c.hobSizeBefore = hob_.size();
  c.dobSizeBefore = dob_.size();
  if (c.hobSizeBefore < 0 || c.dobSizeBefore < 0) return failChange();
  if (c.journaled) {
    CollectionJournal begun;
    begun.hobSize = c.hobSizeBefore;
    begun.dobSize = c.dobSizeBefore;
    // Only a cut back to these sizes depends on it, and what it cuts no
    // reader uses: it need not reach the disk before the new data.
    if (!replaceFile(journalPath(paths.directory, paths.name), formatJournal(begun), false)) return failChange();
  }
  c.touched = true;
  return true;
}

bool RCollection::ensureRebuiltBase() {
  StationChange& c = *change_;
  if (c.rebuilt.empty()) c.rebuilt = reserveRebuildBase();
  return !c.rebuilt.empty() || failChange();
}

bool RCollection::failPatches(char target) {
  // The patch file is the change's own: a write of it that failed is told
  // as the station file it was to change.
  const FileFailure failure = lastFileFailure();
  noteFileFailure(failure.step.c_str(), paths.basePath + (target == 'h' ? ".hob" : ".dob"), failure.error);
  return failChange();
}

int64_t RCollection::addPatch(char target, int64_t offset, const void* bytes, uint32_t length) {
  StationChange& c = *change_;
  if (!touchChange() || !ensureRebuiltBase()) return -1;
  if (!c.patches.isOpen() && !c.patches.create(c.rebuilt + ".pat")) {
    failPatches(target);
    return -1;
  }
  const int64_t at = c.patches.add(target, offset, bytes, length);
  if (at < 0) failPatches(target);
  return at;
}

bool RCollection::dataWriterOpen() {
  StationChange& c = *change_;
  if (!touchChange()) return false;
  if (c.dataWriter.isOpen()) return true;
  if (!c.dataWriter.open(paths.basePath + ".dob", "rb+", kNewDataBuffer)) return failChange();
  c.dataWriter.reserve(appendOffset(), 5 * c.expectedValues);
  return true;
}

bool RCollection::writeNewData(int64_t offset, const unsigned char* blocks, size_t bytes) {
  if (!dataWriterOpen()) return false;
  if (!change_->dataWriter.writeAt(offset, blocks, bytes)) return failChange();
  change_->dataUnread = true;
  return true;
}

bool RCollection::writeNewData(int64_t offset, std::span<iovec> pieces) {
  if (!dataWriterOpen()) return false;
  if (!change_->dataWriter.writeGathered(offset, pieces)) return failChange();
  change_->dataUnread = true;
  return true;
}

bool RCollection::writeSlots(int slot, const unsigned char* records, int count) {
  StationChange& c = *change_;
  if (!touchChange()) return false;
  if (!c.slotWriter.isOpen()) {
    if (!c.slotWriter.open(paths.basePath + ".hob", "rb+")) return failChange();
    c.slotWriter.reserve(headerRecordPosition(c.stations.committedCount() + 1, fileFormat.hobRecordSize),
                         int64_t{fileFormat.hobRecordSize} * c.expectedStations);
  }
  const int64_t at = headerRecordPosition(c.stations.committedCount() + 1 + slot, fileFormat.hobRecordSize);
  if (!c.slotWriter.writeAt(at, records, static_cast<size_t>(fileFormat.hobRecordSize) * count)) return failChange();
  c.slotsUnread = true;
  return true;
}

bool RCollection::readSlot(int slot, unsigned char* record) {
  StationChange& c = *change_;
  if (c.slotsUnread) {
    if (!c.slotWriter.flush()) return failChange();
    hob_.discardBuffer();
    c.slotsUnread = false;
  }
  const int64_t at = headerRecordPosition(c.stations.committedCount() + 1 + slot, fileFormat.hobRecordSize);
  return hob_.readAt(at, record, static_cast<size_t>(fileFormat.hobRecordSize));
}

bool RCollection::readRecord(int n, unsigned char* record) {
  if (!change_)
    return hob_.readAt(headerRecordPosition(n, fileFormat.hobRecordSize), record,
                       static_cast<size_t>(fileFormat.hobRecordSize));
  const StationSlot s = change_->stations.locate(n);
  if (s.appended) return readSlot(s.index, record);
  const auto patched = change_->headerPatches.find(s.index);
  if (patched != change_->headerPatches.end()) {
    std::memcpy(record, patched->second.data(), patched->second.size());
    return true;
  }
  return hob_.readAt(headerRecordPosition(s.index, fileFormat.hobRecordSize), record,
                     static_cast<size_t>(fileFormat.hobRecordSize));
}

bool RCollection::writeRecord(int n, const unsigned char* record) {
  StationChange& c = *change_;
  const StationSlot s = c.stations.locate(n);
  if (s.appended) return writeSlots(s.index, record, 1);
  if (!touchChange()) return false;
  c.headerPatches[s.index].assign(record, record + fileFormat.hobRecordSize);
  return true;
}

bool RCollection::readBlock(int64_t offset, int valueCount, float* values, uint8_t* flags) {
  const size_t valueBytes = 4u * static_cast<size_t>(valueCount);
  if (change_) {
    StationChange& c = *change_;
    const auto patched = c.dataPatches.find(offset);
    if (patched != c.dataPatches.end())
      return c.patches.read(patched->second, values, valueBytes) &&
             c.patches.read(patched->second + static_cast<int64_t>(valueBytes), flags, static_cast<size_t>(valueCount));
    if (offset >= c.committedDataEnd && c.dataUnread) {
      if (!c.dataWriter.flush()) return failChange();
      dob_.discardBuffer();
      c.dataUnread = false;
    }
  }
  return dob_.readAt(offset, values, valueBytes) &&
         dob_.readAt(offset + static_cast<int64_t>(valueBytes), flags, static_cast<size_t>(valueCount));
}

bool RCollection::storeBlock(int n, int64_t offset, const unsigned char* block, int valueCount) {
  StationChange& c = *change_;
  if (c.stations.locate(n).appended) return writeNewData(offset, block, 5u * static_cast<size_t>(valueCount));
  const int64_t at = addPatch('d', offset, block, 5u * static_cast<uint32_t>(valueCount));
  if (at < 0) return false;
  c.dataPatches[offset] = at;
  return true;
}

bool RCollection::changeFailed() const { return change_ && change_->failed; }

int64_t RCollection::appendOffset() const { return std::max(change_->dataEnd, change_->committedDataEnd); }

bool RCollection::removeStations(const std::vector<int>& ascending, const std::string& caption) {
  if (!change_) {
    if (!beginChange()) return false;
    if (!removeStations(ascending, caption)) {
      reportChangeFailure(caption, change_->failure);
      rollbackChange();
      return false;
    }
    return commitChange(caption);
  }
  StationChange& c = *change_;
  if (!touchChange()) return false;
  c.stations.removeAll(ascending);
  stationCount = c.stations.count();
  // The data of the new last station end where appended data may begin.
  c.dataEnd = 0;
  if (stationCount > 0) {
    StationHeader last;
    if (readStationHeader(stationCount, &last, nullptr) != 0) return failChange();
    c.dataEnd = int64_t{last.dataOffset} + 5 * int64_t{last.valueCount};
  }
  return true;
}

// A header file with the stations as changed, written whole.
bool RCollection::writeChangedHeaderFile(const std::string& path) {
  BinaryFile out;
  if (!out.open(path, "wb", kNewDataBuffer)) return failChange();
  std::vector<unsigned char> record(static_cast<size_t>(fileFormat.hobRecordSize));
  bool ok = out.writeAt(0, fileFormat.magic.data(), kHeaderFileMagicSize);
  int64_t at = kHeaderFileMagicSize;
  for (int n = 1; ok && n <= stationCount; ++n, at += fileFormat.hobRecordSize)
    ok = readRecord(n, record.data()) && out.writeAt(at, record.data(), record.size());
  ok = ok && out.sync();
  ok = out.close() && ok;
  return ok || failChange();
}

bool RCollection::commitChange(const std::string& caption, ReplacedJournal* replaced) {
  if (!change_) return true;
  StationChange& c = *change_;
  if (!c.touched && !c.failed) {
    change_.reset();
    return true;
  }
  const bool inPlace = c.stations.slotsInFileOrder();
  bool ok = !c.failed;
  if (ok && inPlace) {
    for (const auto& [k, record] : c.headerPatches) {
      if (!ok) break;
      ok = addPatch('h', headerRecordPosition(k, fileFormat.hobRecordSize), record.data(),
                    static_cast<uint32_t>(record.size())) >= 0;
    }
  } else if (ok) {
    ok = ensureRebuiltBase() && writeChangedHeaderFile(c.rebuilt + ".hob");
  }
  if (ok && c.patches.isOpen()) ok = c.patches.sync() || failPatches(c.dataPatches.empty() ? 'h' : 'd');
  // A rebuild that replaces another collection's files keeps what that
  // collection's journal renames, and no variable file of its own.
  const bool ownVarFile = replaced == nullptr;
  ok = ok && (!ownVarFile || ensureRebuiltBase());
  CollectionJournal committed;
  committed.state = CollectionJournal::State::Committed;
  if (c.patches.isOpen()) {
    committed.patches = c.patches.path();
    committed.patchesSize = c.patches.size();
  }
  if (!inPlace) committed.renames.emplace_back(c.rebuilt + ".hob", paths.basePath + ".hob");
  if (ownVarFile) committed.renames.emplace_back(c.rebuilt + ".var", paths.basePath + ".var");
  // Everything new is on the disk before anything refers to it. The files
  // go there together, the committed journal with them under a name of its
  // own: only its rename makes the change the collection's.
  BinaryFile var;
  BinaryFile journal;
  BinaryFile replacedJournal;
  ok = ok && (!ownVarFile || writeWholeFile(var, c.rebuilt + ".var", varFileText(stationCount)) || failChange());
  if (ok && c.journaled) {
    const std::string path = createReplacementFile(journalPath(paths.directory, paths.name));
    ok = (!path.empty() && writeWholeFile(journal, path, formatJournal(committed))) || failChange();
  }
  std::vector<std::unique_ptr<BinaryFile>> companions;
  if (ok && replaced) {
    replaced->written = createReplacementFile(replaced->journalPath);
    ok = (!replaced->written.empty() && writeWholeFile(replacedJournal, replaced->written, replaced->text)) ||
         failChange();
    for (const FileReplacement& f : replaced->companions) {
      if (!ok) break;
      companions.push_back(std::make_unique<BinaryFile>());
      ok = writeWholeFile(*companions.back(), f.path, f.content) || failChange();
    }
  }
  std::vector<BinaryFile*> written{&c.dataWriter, inPlace ? &c.slotWriter : nullptr, &var, &journal, &replacedJournal};
  for (const auto& f : companions) written.push_back(f.get());
  ok = ok && (BinaryFile::syncTogether(written) || failChange());
  for (const auto& f : companions) ok = (f->close() || failChange()) && ok;
  ok = (var.close() || failChange()) && ok;
  const std::string writtenJournal = journal.path();
  ok = (journal.close() || failChange()) && ok;
  ok = (replacedJournal.close() || failChange()) && ok;
  if (!ok) {
    if (!writtenJournal.empty()) removeFile(writtenJournal);
    if (replaced && !replaced->written.empty()) {
      removeFile(replaced->written);
      replaced->written.clear();
    }
    const FileFailure failure = c.failure;
    rollbackChange();
    reportChangeFailure(caption, failure);
    return false;
  }
  return completeChange(committed, caption, writtenJournal);
}

bool RCollection::completeChange(const CollectionJournal& committed, const std::string& caption,
                                  const std::string& writtenJournal) {
  const bool journaled = change_ ? change_->journaled : true;
  const std::string journal = journalPath(paths.directory, paths.name);
  stage("written");
  if (journaled) {
    const bool replaced = writtenJournal.empty() ? replaceFile(journal, formatJournal(committed))
                                                 : renameFile(writtenJournal, journal);
    if (!replaced) {
      const FileFailure failure = lastFileFailure();
      if (!writtenJournal.empty()) removeFile(writtenJournal);
      rollbackChange();
      // A rebuild closed the station files before its renames.
      if (!hob_.isOpen()) reopenStationFiles();
      reportChangeFailure(caption, failure);
      return false;
    }
    // The change is the collection's from here on: whatever is left undone
    // below is done when the collection is opened again.
    syncDirectory(paths.directory);
    stage("journal");
    ++changesCommitted_;
  }
  if (change_) {
    change_->slotWriter.close();
    change_->dataWriter.close();
    change_->patches.close();
    change_.reset();
  }
  // A change that only appended to the open station files leaves them where
  // they are: they stay open, their readers dropping what they read before.
  const bool keptOpen =
      hob_.isOpen() && dob_.isOpen() && committed.patches.empty() && !replacesStationFile(committed, paths.basePath);
  if (keptOpen) {
    hob_.discardBuffer();
    dob_.discardBuffer();
  } else {
    closeStationFiles();
  }
  // What the renames replace and what goes after them is freed once the
  // change is done, without the caller waiting for it.
  platform::DeferredSpaceRelease replaced;
  for (const auto& rename : committed.renames) replaced.hold(rename.second);
  if (!committed.patches.empty()) replaced.hold(committed.patches);
  if (journaled) replaced.hold(journal);
  const bool settled = settleJournal(paths.directory, paths.name, committed, [this] { stage("renamed"); });
  if (settled) {
    if (!committed.patches.empty()) removeFile(committed.patches);
    if (journaled) removeFile(journal);
  }
  if (settled && (keptOpen || reopenStationFiles())) return true;
  closeStationFiles();
  if (!journaled) {
    // Files nobody else knows: the caller drops them.
    reportChangeFailure(caption, lastFileFailure());
    return false;
  }
  platform::showMessage(platform::MessageIcon::Critical, caption.empty() ? paths.basePath : caption,
                        describeFileFailure(lastFileFailure()) +
                            ".\n\nThe collection files could not all be replaced.\n\n"
                            "Opening the collection again completes the change.");
  close(true);
  return false;
}

void RCollection::rollbackChange() {
  if (!change_) return;
  const std::unique_ptr<StationChange> change = std::move(change_);
  StationChange& c = *change;
  // What the writers still hold is not wanted.
  c.slotWriter.abandon();
  c.dataWriter.abandon();
  c.patches.close();
  stationCount = c.stations.committedCount();
  cruises = c.cruisesBefore;
  if (!c.touched) return;
  const bool wasOpen = hob_.isOpen();
  closeStationFiles();
  CollectionJournal begun;
  begun.hobSize = c.hobSizeBefore;
  begun.dobSize = c.dobSizeBefore;
  const bool undone = settleJournal(paths.directory, paths.name, begun);
  if (!c.rebuilt.empty()) removeFamily(c.rebuilt);
  // A journal that could not be carried out stays for the next opening.
  if (undone && c.journaled) removeFile(journalPath(paths.directory, paths.name));
  if (wasOpen) reopenStationFiles();
}

bool RCollection::reopenStationFiles() {
  const char* mode = writable == 1 ? "rb+" : "rb";
  return dob_.open(paths.basePath + ".dob", mode) && hob_.open(paths.basePath + ".hob", mode);
}

void RCollection::reportChangeFailure(const std::string& caption, const FileFailure& failure) {
  platform::showMessage(platform::MessageIcon::Warning, caption.empty() ? paths.basePath : caption,
                        describeFileFailure(failure) + ".\n\nNothing was changed: the collection is as it was before.");
}

// A write outside any change is a change of its own.
StationWriteResult RCollection::finishOwnChange(StationWriteResult result) {
  if (result == kStationWritten) return commitChange(kOwnChangeCaption) ? kStationWritten : kDataNotWritten;
  if (change_ && change_->failed) reportChangeFailure(kOwnChangeCaption, change_->failure);
  rollbackChange();
  return result;
}

void RCollection::stage(const char* name) {
  if (interruption_) interruption_(name);
}

}  // namespace qel
