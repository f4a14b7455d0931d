// The inventory: one record per cruise label and station type, kept as the
// ".inv" text file beside the collection.
#include "qelmp/collection/inventory.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/inventory_builder.h"
#include "qelmp/collection/replace_file.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

constexpr char kProducing[] = "Producing Inventory Table ...";

// Truncation toward zero of a float that may be out of the int range.
int truncatedInt(double v) {
  // The range test is negated so that NaN fails it too and comes out as 0; casting a NaN or an
  // out-of-range double to int would be undefined.
  if (!(v > INT32_MIN && v < INT32_MAX)) return v > 0 ? INT32_MAX : (v < 0 ? INT32_MIN : 0);
  return static_cast<int>(v);
}

struct Ymd {
  int month, day, year;
};
// Undoes codedDate by peeling off the year, then the month: 19950317 gives year 1995, rest 317,
// month 3 and day 17.
Ymd decodeDate(double date) {
  const int year = truncatedInt(date * 0.0001);
  const double rest = date - year * 10000.0;
  const int month = truncatedInt(rest * 0.01);
  return {month, truncatedInt(rest - month * 100.0), year};
}

}  // namespace

// Slot 1 of counts holds the number of samples, the base of every share, so the text starts at
// variable 2.
std::string formatHistogramString(const int32_t* counts, int nvar, int limit) {
  std::string out;
  for (int v = 2; v <= nvar; ++v) {
    if (counts[v] > 0) {
      const unsigned samples = counts[1] > 0 ? static_cast<unsigned>(counts[1]) : 0u;
      // With 200 samples, a variable held by 50 of them gives 500 / 200 = 2. One below a tenth
      // still gets '0', which keeps it apart from the blank of an absent variable. Without a
      // sample count, a present variable shows 9.
      const unsigned tenths = samples ? 10u * static_cast<unsigned>(counts[v]) / samples : 9u;
      out += static_cast<char>('0' + std::min(9u, tenths));
    } else {
      out += ' ';
    }
    // The test for 10 comes first because multiples of 10 are multiples of 5 too. readInventory
    // skips these marks at the same places, so both must change together.
    if (v % 10 == 0) out += '|';
    else if (v % 5 == 0) out += '.';
    // A round adds at most two characters, so with a limit of 255 the text ends at 254 at the
    // latest.
    if (static_cast<int>(out.size()) > limit - 3) break;
  }
  return out;
}

// Positions lose their fraction toward zero here, so a latitude of -45.8 is written as -45 and a
// record read back is coarser than the one built from the headers.
std::string formatCruiseInfoLine(const CRUISEINFO& r, int storedVars) {
  const Ymd first = decodeDate(r.dateMin);
  const Ymd last = decodeDate(r.dateMax);
  const int nvar = std::clamp(storedVars, 0, 51);
  return platform::cformat("%s\t%s\t(%d:%d)\t(%d:%d)\t(%d:%d)\t(%02d/%02d/%04d:%02d/%02d/%04d)\t(%d:%d)\t%d\t%s",
                           r.label, r.type, r.minLabel, r.maxLabel, truncatedInt(r.lonMin), truncatedInt(r.lonMax),
                           truncatedInt(r.latMin), truncatedInt(r.latMax), first.month, first.day, first.year,
                           last.month, last.day, last.year, r.firstStation, r.lastStation, r.stationCount,
                           formatHistogramString(r.valueCounts, nvar, kHistogramLimit).c_str());
}

// Types are not compared: records of one label and different types count as equal, and it is the
// stable sort in InventoryBuilder::finish that keeps their order.
int compareCruiseInfo(const CRUISEINFO& a, const CRUISEINFO& b) { return std::strcmp(a.label, b.label); }

// Fills the table of the whole collection, or that of the selected stations when whole is 0. The
// table is emptied first, so a collection without stations ends with no records and a count of 0.
// cruiseIds, when given, is filled only by a whole pass over the headers whose ids are worth
// keeping.
int RCollection::makeCruiseTable(int whole, std::vector<int32_t>* cruiseIds) {
  if (cruiseIds) cruiseIds->clear();
  std::vector<CRUISEINFO>& target = whole ? cruises : selection.validCruises;
  target.clear();
  (whole ? cruiseCount : selection.validCruiseCount) = 0;
  if (stationCount == 0) return 0;
  // A selection of all stations has the same records as the whole collection, so the existing
  // table is copied and the headers are not read again.
  if (whole || selection.validCount != stationCount || cruises.empty()) {
    int count = 0;
    std::vector<CRUISEINFO> table =
        dataSource == 2 ? makeSingleCruiseInfo(whole, &count) : makeInventory(whole, &count, cruiseIds);
    target = std::move(table);
  } else {
    target = cruises;
  }
  const int count = static_cast<int>(target.size());
  (whole ? cruiseCount : selection.validCruiseCount) = count;
  return count;
}

// Passes over all stations, or over the selected ones, and lets InventoryBuilder gather their
// records. Only a whole pass also works out each station's record and makes the result the
// collection's inventory; a pass over the selection just returns its table.
std::vector<CRUISEINFO> RCollection::makeInventory(int whole, int* count, std::vector<int32_t>* cruiseIds) {
  *count = 0;
  const int nvar = std::min<int>(variables().storedVarCount, kMaxVariables);
  // A station count of 0 turns off the builder's table of each station's record, which a selection
  // does not need.
  InventoryBuilder built(nvar, whole ? stationCount : 0);
  // Stations left out for their value counts alone, which still get the id
  // of their cruise record.
  std::vector<int> countsRefused;
  host_.runStatus().startProgress(kProducing);
  const int n = whole ? stationCount : selection.validCount;
  StationHeader h;
  int16_t counts[kStationVarSlots] = {};
  StationHeaderScan headers(*this);
  EventPacer events(host_, n, kCheapStepsPerLook);
  for (int i = 1; i <= n; ++i) {
    events.step(i);
    int station = i;
    if (!whole) {
      StationListEntry entry;
      if (!readValidStation(i, entry)) continue;
      station = entry.station;
    }
    if (headers.read(station, h, counts) != 0) {
      // The second read, without counts, tells a station refused for its counts alone from one
      // whose header cannot be read; the latter gets no record.
      if (whole && headers.read(station, h, nullptr) == 0) countsRefused.push_back(station);
      continue;
    }
    built.add(station, h, counts);
  }
  // finish sets the final places of the records, so it must run before stationRecords and
  // recordHolding, which translate into those places.
  std::vector<CRUISEINFO> table = built.finish();
  *count = static_cast<int>(table.size());
  if (whole) {
    std::vector<int32_t> ids = built.stationRecords();
    // A station whose counts are refused belongs to its record when the
    // record's station range holds it.
    for (int station : countsRefused) {
      // The header is read again because h was overwritten by the stations that followed.
      if (headers.read(station, h, nullptr) != 0) continue;
      if (const int32_t record = built.recordHolding(station, h); record >= 0) ids[station - 1] = record;
    }
    adoptInventory(table, built.sampleCount(), std::move(ids), cruiseIds);
  }
  host_.runStatus().endProgress();
  return table;
}

// The count and the table are set together, so that cruiseCount matches the size of cruises.
void RCollection::useInventory(const std::vector<CRUISEINFO>& table, int32_t samples) {
  sampleCount = samples;
  cruiseCount = static_cast<int>(table.size());
  cruises = table;
}

// Hands the station ids to the caller if it asked for them, so that it can write them together
// with the inventory; otherwise writes them at once. Ids that are not to be kept leave the
// caller's list empty.
void RCollection::adoptInventory(const std::vector<CRUISEINFO>& table, int32_t samples, std::vector<int32_t> ids,
                                 std::vector<int32_t>* cruiseIds) {
  useInventory(table, samples);
  // cruises already holds the new table here, since useInventory ran first.
  const bool kept = !cruises.empty() && dataSource == 1 && writable == 1;
  if (cruiseIds) {
    if (kept) *cruiseIds = std::move(ids);
  } else if (kept) {
    writeCruiseIds(ids);
  }
}

// Makes the one record of a collection with dataSource 2 from its first station, without a pass
// over the others. The ranges are the widest possible, not measured, and the value counts are
// those of station 1. If that header cannot be read, the table is empty.
std::vector<CRUISEINFO> RCollection::makeSingleCruiseInfo(int whole, int* count) {
  *count = 0;
  StationHeader h;
  int16_t counts[kStationVarSlots] = {};
  if (readStationHeader(1, &h, counts) != 0) return {};
  CRUISEINFO r;
  setHeaderText(r.label, sizeof r.label, h.cruise);
  setHeaderText(r.type, sizeof r.type, h.type);
  r.dateMin = r.dateMax = codedDate(h);
  r.minLabel = 1;
  r.maxLabel = stationCount;
  r.lonMin = 0.0f;
  r.lonMax = 360.0f;
  r.latMin = -90.0f;
  r.latMax = 90.0f;
  r.firstStation = 1;
  r.lastStation = stationCount;
  r.stationCount = whole ? stationCount : selection.validCount;
  for (int v = 1; v <= std::min<int>(variables().storedVarCount, kMaxVariables); ++v) r.valueCounts[v] = counts[v];
  *count = 1;
  return {r};
}

// Brings the inventory into memory, from its file if that is current and readable, else by a
// rebuild that also tries to write the file. The returned count comes from memory, so a failed
// write does not change it.
int RCollection::checkInventory(int force) {
  const std::string inv = paths.basePath + ".inv";
  bool rebuild = force != 0 || dataSource == 2;
  if (!rebuild) {
    std::error_code ec;
    const auto invTime = fs::last_write_time(inv, ec);
    if (ec) {
      rebuild = true;
    } else if (dataSource == 1) {
      const auto hobTime = fs::last_write_time(paths.basePath + ".hob", ec);
      // Equal times count as current, and a ".hob" file whose time cannot be read does not force a
      // rebuild.
      rebuild = !ec && invTime < hobTime;
    }
  }
  if (!rebuild) rebuild = !readInventory();
  if (rebuild) {
    std::vector<int32_t> ids;
    // Asking for the ids keeps adoptInventory from writing them itself; writeInventory then
    // replaces both files in one go.
    makeCruiseTable(1, &ids);
    writeInventory(ids);
  }
  return cruiseCount;
}

// readInventory checks the station count in the second line against the collection, and takes the
// sample count from there.
std::string RCollection::inventoryText(const std::vector<CRUISEINFO>& table, int32_t samples) const {
  std::string text = platform::cformat("%s\n%d cruises %d stations %d samples\n", kInventoryMagic,
                                       static_cast<int>(table.size()), stationCount, samples);
  for (const CRUISEINFO& r : table) text += formatCruiseInfoLine(r, variables().storedVarCount) + "\n";
  return text;
}

RCollection::InventoryWrite RCollection::writeInventory(const std::vector<int32_t>& cruiseIds) {
  // What lies at either file's place and is no regular file (a folder, a
  // FIFO) is left there: the open told of it, and it is not used.
  if (writable != 1 || cruises.empty() || !companionWritable(".inv")) return kInventoryNotWritten;
  // The ids first: an inventory never refers to ids older than itself.
  std::vector<FileReplacement> files;
  const std::string ids = cruiseIds.empty() ? std::string() : cruiseIdBytes(cruiseIds);
  const std::string text = inventoryText(cruises, sampleCount);
  if (!cruiseIds.empty() && companionWritable(".cid")) files.push_back({paths.basePath + ".cid", ids});
  files.push_back({paths.basePath + ".inv", text});
  if (replaceFiles(files) == files.size()) {
    // Forgetting the last failure lets the same one be told again if it returns after a success.
    inventoryFailure_ = {};
    return kInventoryWritten;
  }
  // One message of the one file that failed; the same failure of the
  // collection as it stands, met again by a later rebuild of the same
  // command, has been told.
  const FileFailure& failure = lastFileFailure();
  // changesCommitted_ is part of the comparison, so the same file failing with the same error is
  // reported again once that value has changed.
  const ToldFailure told{changesCommitted_, failure.path, failure.error};
  if (told == inventoryFailure_) return kInventoryFailed;
  inventoryFailure_ = told;
  platform::showMessage(platform::MessageIcon::Warning, paths.basePath,
                        describeFileFailure(failure) +
                            ".\n\nThe inventory file keeps its old content; it is made again when the "
                            "collection is opened.");
  return kInventoryFailed;
}

namespace {

// The value counts behind a histogram text, scaled to 100 samples, so that
// the record formats to the same digits it was written with.
void countsFromHistogram(const std::string& text, int nvar, int32_t* counts) {
  counts[1] = 100;
  size_t at = 0;
  for (int v = 2; v <= nvar && at < text.size(); ++v) {
    const char c = text[at++];
    // A '5' becomes 50 of 100, which formats to '5' again. A '0' becomes 1, not 0, since 10 * 1 /
    // 100 gives '0' while a count of 0 would turn into a blank.
    counts[v] = c == ' ' ? 0 : c == '0' ? 1 : (c >= '1' && c <= '9') ? 10 * (c - '0') : 0;
    if ((v % 10 == 0 || v % 5 == 0) && at < text.size()) ++at;
  }
}

}  // namespace

// Parses into a local table and takes it over only when every record was read. After a failure
// cruises is empty and cruiseCount 0, which checkInventory answers with a rebuild.
bool RCollection::readInventory() {
  cruiseCount = 0;
  cruises.clear();
  platform::LineReader reader(paths.basePath + ".inv");
  std::string first, second;
  if (!reader.good() || !reader.next(first) || first.compare(0, 7, kInventoryMagic) != 0 || !reader.next(second))
    return false;
  int records = -1, stations = -1, samples = -1;
  // A record stands for at least one station, so more records than stations means a file that does
  // not fit; the bound also limits the table allocated next.
  if (platform::csscanf(second.c_str(), "%d cruises %d stations %d samples", &records, &stations, &samples) != 3 ||
      records < 0 || records > stationCount || stations != stationCount || samples < 0)
    return false;
  std::vector<CRUISEINFO> table(static_cast<size_t>(records));
  const int nvar = std::min<int>(variables().storedVarCount, kMaxVariables);
  std::string line;
  for (CRUISEINFO& r : table) {
    if (!reader.next(line)) return false;
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos || fields.size() == 20) break;
      start = tab + 1;
    }
    // Eight fields are required; the ninth, the histogram, may be missing and then counts as
    // empty.
    if (fields.size() < 8) return false;
    int lon0 = 0, lon1 = 0, lat0 = 0, lat1 = 0, m0 = 0, d0 = 0, y0 = 0, m1 = 0, d1 = 0, y1 = 0;
    setHeaderText(r.label, sizeof r.label, fields[0].c_str());
    setHeaderText(r.type, sizeof r.type, fields[1].c_str());
    if (platform::csscanf(fields[2].c_str(), "(%d:%d)", &r.minLabel, &r.maxLabel) != 2 ||
        platform::csscanf(fields[3].c_str(), "(%d:%d)", &lon0, &lon1) != 2 ||
        platform::csscanf(fields[4].c_str(), "(%d:%d)", &lat0, &lat1) != 2 ||
        platform::csscanf(fields[5].c_str(), "(%2d/%2d/%4d:%2d/%2d/%4d)", &m0, &d0, &y0, &m1, &d1, &y1) != 6 ||
        platform::csscanf(fields[6].c_str(), "(%d:%d)", &r.firstStation, &r.lastStation) != 2 ||
        platform::csscanf(fields[7].c_str(), "%d", &r.stationCount) != 1)
      return false;
    r.lonMin = static_cast<float>(lon0);
    r.lonMax = static_cast<float>(lon1);
    r.latMin = static_cast<float>(lat0);
    r.latMax = static_cast<float>(lat1);
    r.dateMin = y0 * 10000.0 + m0 * 100.0 + d0;
    r.dateMax = y1 * 10000.0 + m1 * 100.0 + d1;
    // This sets the record's sample slot to 100, so the true total cannot be summed from the
    // records and comes from the second line.
    countsFromHistogram(fields.size() > 8 ? fields[8] : std::string(), nvar, r.valueCounts);
  }
  cruises = std::move(table);
  cruiseCount = records;
  sampleCount = samples;
  return true;
}

// Searches the table of the whole collection and gives the first record of the label, even if
// others differ in type. line stays untouched when none matches.
bool RCollection::findCruiseInfoLine(const char* cruiseLabel, std::string& line) const {
  for (const CRUISEINFO& r : cruises) {
    if (std::strcmp(r.label, cruiseLabel) == 0) {
      line = formatCruiseInfoLine(r, variables().storedVarCount);
      return true;
    }
  }
  return false;
}

}  // namespace qel
