/*
 * Takes one imported station at a time, looks for its counterpart in the collection and, depending
 * on the import mode and the user's answers, adds, replaces, merges or skips it.
 * storeImportedStation drives the steps in a fixed order: label mapping, search, question, abort
 * check, merge, write. The same station object passes through them all and is changed on the way,
 * so after a merge it holds the combined station that is written. Between calls the object keeps
 * the run's counters, a search index built one cruise at a time, the refused_ mark that ends the
 * run, and a record of which stations at the collection's end were added.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/dates.h"
#include "bromlet/seawater.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_write_result.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"

namespace qel {

namespace {

using platform::MessageIcon;

std::string stationIdentity(const RStation& st) {
  return std::string(st.header.cruise) + "  - " + st.header.station + "  - " + st.header.type;
}

// Date, time and position of a cast, so that two casts of one station can
// be told apart.
std::string castText(const StationHeader& h) {
  // Longitudes above 180 are turned into western ones: 350.5 becomes -9.5 and is shown as "9.500
  // W".
  const float lon = h.lon > 180.0f ? h.lon - 360.0f : h.lon;
  return platform::cformat("%d/%d/%04d %02d:%02d  %.3f %c  %.3f %c", h.month, h.day, h.year, h.hour, h.minute,
                           std::abs(lon), lon < 0.0f ? 'W' : 'E', std::abs(h.lat), h.lat < 0.0f ? 'S' : 'N');
}

// The four-button question of a station already in the collection, naming
// the incoming cast and the stored one it would replace: 1 Yes, 2 Yes To
// All, 0 No, -1 Cancel (also when the box is closed).
int confirmStationReplace(const RStation& st, const StationHeader* stored) {
  std::string text = "Station: " + stationIdentity(st) + " Already in Collection!\n\nIncoming:  " + castText(st.header);
  // Without a readable stored header the question is still asked, just without this line.
  if (stored) text += "\nStored:    " + castText(*stored);
  text += "\n\nReplace It?";
  // Indexed by button position, so the order here and that of the button texts must change
  // together: "No" is position 2 and gives 0.
  static const int kResults[] = {1, 2, 0, -1};
  const int answer = platform::prompter().ask(MessageIcon::Question, "Confirm Station Replace", text,
                                              {"Yes", "Yes To All", "No", "Cancel"}, 0, 3);
  return kResults[std::clamp(answer, 0, 3)];
}

// Why writeStation refused a station (its codes other than a failed file).
std::string writeErrorCause(StationWriteResult code, int found) {
  switch (code) {
    case kNoStationFiles: return "The collection has no station files to store the station in.";
    case kOldHeaderUnreadable:
      return platform::cformat("Station %d of the collection, which the station would replace, cannot be read: "
                               "the collection is damaged.",
                               found);
    // Offsets in the header file are 32-bit numbers.
    case kDataNotWritten:
      return "The collection's data file would grow beyond 2 GB, the most its station headers can address.";
    default: return platform::cformat("The collection's station files refused the station (error %d).", code);
  }
}

}  // namespace

// Overwrites variable 1 in place, using the station's latitude. A second call would take the
// depths for pressures and convert them again. deepestDepth becomes 0 when the station has no
// usable level.
void convertPressureToDepth(RStation& st) {
  float deepest = 0.0f;
  if (st.start[1] >= 0) {
    float* z = st.values.data() + st.start[1];
    for (int i = 0; i < st.count[1]; ++i) {
      // The missing marker has to stay exactly as it is; converted, it would no longer be
      // recognised and could count as the deepest level.
      if (z[i] == bromlet::xmiss) continue;
      z[i] = static_cast<float>(bromlet::calDepth(z[i], st.header.lat));
      deepest = std::max(deepest, z[i]);
    }
  }
  st.header.deepestDepth = deepest;
}

void CollectionImport::letEventsThrough() {
  if (!events_.due()) return;
  if (repaint) repaint();
  // Percentage of the input read, capped at 100: 250 of 1000 bytes give 25. An unknown or zero
  // file size gives 0 instead of a division by zero.
  events_.turn(state.fileSize > 0 ? std::min<int64_t>(100, state.bytesRead * 100 / state.fileSize) : 0);
}

// Returns 1 when the run must end and 0 otherwise, also for a station that was skipped or could
// not be written. A failed write shows only in refused_ or the abort flag, which the next call
// looks at.
int CollectionImport::storeImportedStation(RStation& st) {
  CollectionHost& host = collection_.host();
  // A collection that takes no change ends the run (it was told once).
  if (refused_) return 1;
  // 0 means no counterpart. It stays 0 when existing stations are not checked, and then the merge
  // and update modes store nothing.
  int found = 0;
  bool store = true;
  if (state.checkExisting) {
    mapImportedCruiseLabel(st);
    found = findExistingStation(st);
  }
  // Has to precede the abort check, because a Cancel or Abort answer only sets the flag tested
  // there.
  if (!state.noQuestions) confirmStationImport(found, store, st);
  if (host.runStatus().abortFlag() && confirmAbort(host, "Really Want to Abort?", "Importing Station-Data ..."))
    return 1;
  if (state.mode == kImportMerge || state.mode == kImportUpdate) {
    if (found <= 0 || mergeImportedStation(st, found, state.mode) != 0) store = false;
  }
  if (store) writeImportedStation(st, found);
  letEventsThrough();
  return 0;
}

// Asks in two cases only: a match in add/replace mode and no match in merge mode. An unmatched
// station in update mode is dropped by the caller without a question.
void CollectionImport::confirmStationImport(int found, bool& store, RStation& st) {
  if (found >= 1 && state.mode == kImportAddReplace) {
    StationHeader stored;
    const bool storedRead = collection_.readStationHeader(found, &stored, nullptr) == 0;
    const int r = confirmStationReplace(st, storedRead ? &stored : nullptr);
    // "Yes To All" leaves store true for this station and silences the questions, so later matches
    // are replaced unasked.
    if (r == 2) state.noQuestions = true;
    if (r == 0) store = false;
    if (r < 0) collection_.host().runStatus().setAbortFlag(true);
  } else if (found == 0 && state.mode == kImportMerge) {
    const std::string caption = stationIdentity(st) +
                                " not in Collection!\nNo Data Import for this Station!\n\nContinue showing warnings?";
    const int r = platform::prompter().ask(MessageIcon::Information, caption, "Station not Found ...",
                                           {"&Yes", "&No", "&Abort"}, 0, 2);
    if (r == 1) state.noQuestions = true;
    if (r == 2) collection_.host().runStatus().setAbortFlag(true);
    // Whatever the answer, there is no stored station to merge into; "No" merely stops further
    // warnings.
    store = false;
  }
}

// An incoming label equal to a cruise's spareLabel, with the same type, is replaced by that
// cruise's label. This must happen before the search, which compares with label alone.
void CollectionImport::mapImportedCruiseLabel(RStation& st) {
  for (const CRUISEINFO& c : collection_.cruises) {
    if (std::strcmp(c.spareLabel, st.header.cruise) == 0 && std::strcmp(c.type, st.header.type) == 0) {
      setHeaderText(st.header.cruise, sizeof st.header.cruise, c.label);
      return;
    }
  }
}

int CollectionImport::findExistingStation(const RStation& st) {
  // The index refers to stations by number, so it is started afresh once a change has been
  // committed.
  if (!matches_.ready() || matchedCommits_ != collection_.changesCommitted()) {
    matches_.reset(collection_.stationCount);
    matchedCommits_ = collection_.changesCommitted();
  }
  const StationHeader& h = st.header;
  for (size_t r = 0; r < collection_.cruises.size(); ++r) {
    const CRUISEINFO& c = collection_.cruises[r];
    if (std::strcmp(c.label, h.cruise) == 0 && std::strcmp(c.type, h.type) == 0) {
      if (!matches_.indexed(r)) indexCruiseRecord(r);
      if (const int k = matches_.find(r, h)) return k;
    } else if (std::strcmp(c.label, h.cruise) > 0) {
      // Stopping here requires the cruises to be in strcmp order of their labels: a search for
      // "A05" ends at "A06". Records with the same label but another type do not stop it.
      break;
    }
  }
  return 0;
}

// The record's range may hold stations of other cruises (an unsorted
// collection): they are matched by station label, date and position alone.
void CollectionImport::indexCruiseRecord(size_t record) {
  const CRUISEINFO& c = collection_.cruises[record];
  const int last = std::min(c.lastStation, matches_.placed());
  StationHeaderScan headers(collection_, last);
  for (int k = std::max(1, c.firstStation); k <= last; ++k) {
    StationHeader other;
    if (headers.read(k, other, nullptr) == 0) matches_.add(record, k, other);
  }
  matches_.finishRecord(record);
}

// Returns 0 with the merged station in st, or 1 when the stored one cannot be read, either lacks
// variable 1, or the result does not fit. After a failure st may already hold the stored station,
// so the caller must not write it.
int CollectionImport::mergeImportedStation(RStation& st, int found, int mode) {
  const int nvar = std::min(collection_.variables().storedVarCount, kStationVarSlots - 1);
  const float miss = bromlet::xmiss;
  // The incoming station as it is.
  const int nNew = st.count[1];
  // The incoming layout, values and flags are copied out first, because readStation below fills
  // the same object. The header that remains is the stored station's.
  int32_t startNew[kStationVarSlots];
  std::copy(std::begin(st.start), std::end(st.start), startNew);
  const int used = std::clamp(st.header.valueCount, 0, st.capacity);
  const std::vector<float> valuesNew(st.values.begin(), st.values.begin() + used);
  const std::vector<uint8_t> flagsNew(st.flags.begin(), st.flags.begin() + used);
  auto newValue = [&](int v, int i) { return startNew[v] >= 0 ? valuesNew[startNew[v] + i] : miss; };

  if (collection_.readStation(found, &st, 0) != 0) return 1;
  const int nOld = st.count[1];
  int32_t startOld[kStationVarSlots];
  std::copy(std::begin(st.start), std::end(st.start), startOld);
  const int usedOld = std::clamp(st.header.valueCount, 0, st.capacity);
  const std::vector<float> valuesOld(st.values.begin(), st.values.begin() + usedOld);
  const std::vector<uint8_t> flagsOld(st.flags.begin(), st.flags.begin() + usedOld);
  if (startOld[1] < 0 || startNew[1] < 0) return 1;

  // Levels: the existing ones, then incoming levels far from all of them.
  std::vector<float> z(valuesOld.begin() + startOld[1], valuesOld.begin() + startOld[1] + nOld);
  std::vector<uint8_t> zFlags(flagsOld.begin() + startOld[1], flagsOld.begin() + startOld[1] + nOld);
  std::vector<int> level(static_cast<size_t>(nNew), -1);
  for (int i = 0; i < nNew; ++i) {
    bool hasValue = false;
    for (int v = 2; v <= nvar && !hasValue; ++v) hasValue = newValue(v, i) != miss;
    // A level without any value beyond variable 1 keeps -1 in level and is left out, so the merge
    // adds no empty levels.
    if (nvar < 2 || !hasValue) continue;
    const float zi = valuesNew[startNew[1] + i];
    int best = -1;
    double bestDistance = 0.0;
    // Only the stored levels are candidates; incoming levels are not matched with one another. On
    // a tie the earlier stored level wins.
    for (int j = 0; j < nOld; ++j) {
      const double distance = std::abs(double{zi} - z[j]);
      if (best < 0 || distance < bestDistance) {
        best = j;
        bestDistance = distance;
      }
    }
    // The tolerance is 10 or 2% of the stored level, whichever is greater. At 3000 it is 60: an
    // incoming 3050 joins that level, while 3070 is appended as a new one.
    if (best >= 0 && bestDistance < std::max(10.0, std::abs(0.02 * z[best]))) {
      level[i] = best;
    } else {
      level[i] = static_cast<int>(z.size());
      z.push_back(zi);
      zFlags.push_back(flagsNew[startNew[1] + i]);
    }
  }
  const int levels = static_cast<int>(z.size());
  // Variable 1 is the first block, and each variable present in either station adds one: 30 levels
  // with two such variables need 90 values.
  int blocks = 1;
  for (int v = 2; v <= nvar; ++v)
    if (startOld[v] >= 0 || startNew[v] >= 0) ++blocks;
  // The merged station must fit the station object and its int16 counts.
  if (int64_t{levels} * blocks > st.capacity || levels > INT16_MAX) return 1;

  std::fill(std::begin(st.count), std::end(st.count), int16_t{0});
  std::fill(std::begin(st.start), std::end(st.start), -1);
  std::copy(z.begin(), z.end(), st.values.begin());
  std::copy(zFlags.begin(), zFlags.end(), st.flags.begin());
  st.start[1] = 0;
  st.count[1] = static_cast<int16_t>(levels);
  int at = levels;
  for (int v = 2; v <= nvar; ++v) {
    if (startOld[v] < 0 && startNew[v] < 0) continue;
    float* values = st.values.data() + at;
    uint8_t* flags = st.flags.data() + at;
    std::fill(values, values + levels, miss);
    std::fill(flags, flags + levels, uint8_t{kFlagUnknown});
    // In update mode an incoming variable displaces the stored one entirely, so stored values are
    // lost even at levels where the incoming station has none. Merge mode keeps them.
    if (startOld[v] >= 0 && !(mode == kImportUpdate && startNew[v] >= 0)) {
      std::copy_n(valuesOld.begin() + startOld[v], nOld, values);
      std::copy_n(flagsOld.begin() + startOld[v], nOld, flags);
    }
    if (startNew[v] >= 0) {
      for (int i = 0; i < nNew; ++i) {
        const int j = level[i];
        const float x = valuesNew[startNew[v] + i];
        if (j < 0 || x == miss) continue;
        const uint8_t flag = flagsNew[startNew[v] + i];
        if (values[j] == miss) {
          values[j] = x;
          flags[j] = flag;
        } else {
          // Stored 10 and incoming 12 give 11, with the higher flag. If two incoming levels share
          // one stored level, the later one is averaged with the running result, so it weighs
          // more.
          values[j] = (x + values[j]) * 0.5f;
          flags[j] = std::max(flags[j], flag);
        }
      }
    }
    st.start[v] = at;
    // Counts the values present, although the block itself always takes up one place per level.
    st.count[v] = static_cast<int16_t>(std::count_if(values, values + levels, [&](float x) { return x != miss; }));
    at += levels;
  }
  st.header.valueCount = at;
  return 0;
}

void CollectionImport::writeImportedStation(RStation& st, int found) {
  // The stations of a run reach the collection together, when it finishes.
  if (!collection_.changeOpen() && !collection_.beginChange()) {
    // Makes each further call of storeImportedStation return at once.
    refused_ = true;
    collection_.host().runStatus().setAbortFlag(true);
    return;
  }
  // A station without samples holds nothing to store: not a failure of the
  // collection, so the report names it and the run goes on.
  if (st.count[1] < 1 || st.header.valueCount < 1) {
    logProblem(" !ERROR: Station " + stationIdentity(st) + " holds no values; not imported.");
    return;
  }
  // Taken before the write, which may change the count, to tell a replacement from an addition
  // afterwards.
  const int before = collection_.stationCount;
  const StationWriteResult e = collection_.writeStation(found, &st, 1);
  if (e != kStationWritten) {
    // A file that failed has failed the run's change: none of its stations
    // can be stored, and its commit tells which file and why.
    if (collection_.changeFailed()) {
      refused_ = true;
      return;
    }
    platform::showMessage(MessageIcon::None, "Importing Data ...",
                          platform::cformat("Write-Error %d!\n\n", e) + writeErrorCause(e, found) +
                              "\n\n Import will be Aborted");
    collection_.host().runStatus().setAbortFlag(true);
    return;
  }
  ++state.stationsStored;
  if (markStoredStation) markStoredStation(st.header.lon, st.header.lat);
  if (found >= 1 && found <= before) {
    ++state.stationsReplaced;
    matches_.take(found, st.number != found);
  }
  if (found < 1 || found > before) {
    // tail_ has one entry for each station from number tailStart_ on: true if this run added it,
    // false if it is an older station that moved there.
    tail_.push_back(true);
  } else if (st.number != found) {  // a grown replacement moved behind the others
    if (found >= tailStart_) {
      // Taking a station out of the tail moves the later ones down by one, so its entry goes to
      // the end with its mark kept. With tailStart_ 101, station 103 is entry 2.
      const size_t i = static_cast<size_t>(found - tailStart_);
      const bool appended = tail_[i];
      tail_.erase(tail_.begin() + static_cast<std::ptrdiff_t>(i));
      tail_.push_back(appended);
    } else {
      // The part before the tail loses a station, so the tail begins one number earlier: if
      // station 40 moves, 101 becomes 100.
      --tailStart_;
      tail_.push_back(false);
    }
  }
}

}  // namespace qel
