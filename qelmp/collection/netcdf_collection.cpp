// A netCDF file as a collection: the emulation set-up that makes its stations
// and variables, and the station reading through the emulation.
#include "qelmp/collection/netcdf_collection.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "bromlet/constants.h"
#include "bromlet/dates.h"
#include "platform/cnumeric.h"
#include "platform/folder_entries.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/emulation_file.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/time_conversions.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_set_key.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

constexpr int kTypeSplitSamples = 250;  // from this many samples on: CTD
constexpr int kVarWidth = 12, kVarDecimals = 2;


// An exact comparison works here because the buffers are preset with the same float constant,
// widened to double in the same way.
bool missing(double x) { return x == static_cast<double>(bromlet::xmiss); }

// A position whose value is missing stays missing, so that no map or
// selection takes it for a place; a longitude goes to 0..360.
float positionOf(const EmulatedVariable& var, bool lon, double value) {
  if (missing(value)) return bromlet::xmiss;
  float position = static_cast<float>(value * var.factor + var.offset);
  // Subtracts whole turns: -30 has floor(-30 / 360) = -1 and becomes 330, and 370 becomes 10.
  // Exactly 360 is left as it is, and latitudes are not wrapped.
  if (lon && (position < 0.0f || position > 360.0f)) position -= std::floor(position / 360.0f) * 360.0f;
  return position;
}

// Overwrites hour and minute as well, so a separate time of day has to be applied after the date.
void setDate(const HeaderDate& date, StationHeader& h) {
  h.day = date.day;
  h.month = date.month;
  h.year = date.year;
  h.hour = date.hour;
  h.minute = date.minute;
}

// A time of day that is not known leaves the date's hour and minute.
void setTime(const HeaderTime& time, StationHeader& h) {
  if (!time.known) return;
  h.hour = time.hour;
  h.minute = time.minute;
}

// Station first + k of the row, in the order the fields are read alone.
void fillFromRow(const NetCdfHeaderValues::Row& row, int64_t k, StationHeader& h) {
  // A null pointer means that the row has nothing for that field, and the header keeps what the
  // template gave it. Each field advances by its own step.
  if (row.date) setDate(row.date[k * row.dateStep], h);
  if (row.time) setTime(row.time[k * row.timeStep], h);
  if (row.lon) h.lon = row.lon[k * row.lonStep];
  if (row.lat) h.lat = row.lat[k * row.latStep];
}

// The emulation files of dir made for the netCDF file, by name. Listed with
// the system's calls: the library's folder iterator costs each open of a
// file several more.
std::vector<std::string> emulationFilesFor(const std::string& dir, const std::string& netCdfPath) {
  std::vector<std::string> names;
  const fs::path folder(dir.empty() ? "." : dir);
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return names;
  platform::forEachFolderEntry(dirFd, [&](const struct dirent64& entry) {
    // An extension of its own: ".nce" alone names a hidden file without one.
    const std::string_view name = entry.d_name;
    if (name.size() <= 4 || !name.ends_with(".nce") || !platform::isRegularFile(dirFd, entry)) return;
    // The name and file type tests come first, so that only regular files ending in .nce are
    // examined for the netCDF file they belong to.
    if (isEmulationFileOf((folder / name).string(), netCdfPath)) names.emplace_back(name);
  });
  ::close(dirFd);
  // Folder entries come in no particular order; sorting gives the user a stable list.
  std::sort(names.begin(), names.end());
  return names;
}

// Defines variable `number` of the collection, backed by ncVar. The range starts inverted, minimum
// above maximum, and so contains no value yet. For variable 1, ncVar can be a special primary code
// instead of a netCDF variable; readStationValues therefore goes by the emulation's primary
// coordinate there and not by ncVarId.
void setStoredVariable(VariableDef& def, const std::string& label, int number, int ncVar) {
  def = VariableDef{};
  setVariableLabel(def, label, kVarWidth, kVarDecimals);
  def.kind = -1;
  def.param = number;
  def.position = number;
  def.ncVarId = ncVar;
  def.rangeMin = 1.0e10f;
  def.rangeMax = -1.0e10f;
}

// The collection's variables, stations and station dimensions from the
// finished description; 0 when the user declines or they cannot be made.
int makeEmulatedCollection(RCollection& c, NetCdfEmulation& e, VariableSetKey key) {
  // A dummy coordinate has no dimension to run along, so each station has a single sample. This
  // comes first because the size checks below use the sample count.
  if (e.primaryCoordinate == kPrimaryDummy) e.samplesPerStation = 1;
  if (e.primaryCoordinate >= e.nvars() || e.primaryCoordinate < kPrimaryDecimalTime ||
      (e.primaryCoordinate >= 0 && !hasKnownDimensions(e, e.primaryCoordinate))) {
    warnOpeningNetCdf("The netCDF emulation has no valid primary coordinate.");
    return 0;
  }
  int templateVar = -1;
  // Counted in 64 bits and compared with INT32_MAX before it is narrowed for the question below
  // and for stationCount.
  const int64_t stations = countEmulatedStations(e, &templateVar);
  if (stations > INT32_MAX) {
    warnOpeningNetCdf(platform::cformat("netCDF emulation contains %lld stations, more than can be read.\n"
                           "Subset the coordinate variables.",
                           static_cast<long long>(stations)));
    return 0;
  }
  if (stations > kLargeStationCount) {
    const int answer = platform::prompter().ask(
        platform::MessageIcon::Question, "Large No. of Stations ...",
        platform::cformat("netCDF emulation contains %d stations and processing might be slow.\n"
                          "To speed-up things you should consider subsetting coordinate variables.\n\n"
                          "Do you want to proceed?",
                          static_cast<int>(stations)),
        {"&Yes", "&No", "&Cancel"}, 0, 2);
    // Only the first button, answer 0, goes on. Nothing has been written to the collection at this
    // point, so declining leaves its variables and stations as they were.
    if (answer != 0) return 0;
  }

  // Variable 1 is the primary coordinate, then the others by decreasing
  // number of stations they span.
  std::vector<int> order;
  for (int v = 0; v < e.nvars(); ++v)
    if (e.variables[v].used && v != e.primaryCoordinate && hasKnownDimensions(e, v)) order.push_back(v);
  // The sort is stable, so variables spanning equally many stations stay in the order of the file.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return stationProduct(e, a) > stationProduct(e, b); });
  const int wanted = 1 + static_cast<int>(order.size());
  if (wanted > kMaxVariables) {
    warnOpeningNetCdf(platform::cformat("Number of variables (%d) limited to %d ...", wanted, kMaxVariables));
    // The primary coordinate takes one of the places. Because of the sort, the variables dropped
    // are those spanning the fewest stations.
    order.resize(kMaxVariables - 1);
  }
  const int count = 1 + static_cast<int>(order.size());
  // The product is formed in 64 bits so that it cannot overflow before the check. The sample limit
  // is separate because counts per variable are stored as int16_t: 40000 samples fail even for one
  // variable.
  const int64_t values = int64_t{count} * e.samplesPerStation;
  if (e.samplesPerStation > INT16_MAX || values > kStationCapacity) {
    warnOpeningNetCdf(platform::cformat("netCDF emulation gives %d samples of %d variables per station, %lld values;\n"
                           "a station holds at most %d values of at most %d samples.\n"
                           "Subset the profile dimensions or use fewer variables.",
                           e.samplesPerStation, count, static_cast<long long>(values), kStationCapacity, INT16_MAX));
    return 0;
  }

  // All checks are passed; from here on the emulation's station dimensions and the collection are
  // changed.
  makeStationDimensions(e, templateVar, stations);
  const std::string primaryLabel = e.primaryCoordinate == kPrimaryDummy         ? e.dummyLabel
                                   : e.primaryCoordinate == kPrimaryDecimalTime ? std::string("Time [yrs]")
                                                                                : e.variables[e.primaryCoordinate].label;
  VariableSet& set = c.variablesToWrite(key);
  // Variables are numbered from 1, so the primary coordinate goes to vars[1] and order[i] to
  // vars[i + 2].
  setStoredVariable(set.vars[1], primaryLabel, 1, e.primaryCoordinate);
  for (int i = 0; i < static_cast<int>(order.size()); ++i)
    setStoredVariable(set.vars[i + 2], e.variables[order[i]].label, i + 2, order[i]);
  set.storedVarCount = set.varCount = count;
  c.stationCount = static_cast<int32_t>(stations);
  c.type = "HYD";
  c.setVariablesToLoad(0, nullptr, nullptr);
  return 1;
}

}  // namespace

// The source counts only when dataSource is 2, which openNetCdf sets after handing the source
// over. The cast gives null when the emulated source is of another type.
NetCdfCollection* netCdfSource(RCollection& collection) {
  if (collection.dataSource != 2) return nullptr;
  return dynamic_cast<NetCdfCollection*>(collection.emulatedSource());
}

// Returns 1 on success and 0 on failure or cancellation, the reverse of openNetCdf. The source is
// passed in because it is not yet attached to the collection, so netCdfSource cannot be used to
// find it.
int openNetCdfEmulation(RCollection& c, NetCdfCollection& source, NetCdfEmulationDialogs* dialogs) {
  NetCdfEmulation& e = source.emulation();
  if (!dialogs) {
    warnOpeningNetCdf("A netCDF file is read as a collection through an emulation defined with the emulation wizard,\n"
         "which is not available in this version of the program:\n  " +
         source.shownName());
    return 0;
  }
  bool previous = false;
  const std::vector<std::string> offered = emulationFilesFor(c.paths.directory, e.filePath);
  if (!offered.empty()) {
    std::string chosen;
    if (!dialogs->chooseEmulationSource(c, offered, chosen)) return 0;
    // An empty choice asks for a new emulation. A chosen file that cannot be read leads to the
    // same place, the definition dialog below.
    previous = !chosen.empty() && readEmulationFile(e, e.filePath, chosen) == 1;
  }
  if (!previous) {
    if (!dialogs->defineEmulation(c, source)) return 0;
    // An earlier configuration does not fit the new emulation.
    std::error_code ec;
    fs::remove(c.paths.basePath + ".cfl", ec);
    fs::remove(c.paths.basePath + ".cfg", ec);
  }
  e.isNewEmulation = previous ? 0 : 1;
  return makeEmulatedCollection(c, e, {});
}

// Returns 0 on success and 1 on failure. Until the emulation is complete the source belongs to
// this function alone, so each early return destroys it and leaves the collection without it.
int openNetCdf(RCollection& collection, const std::string& fileName, const NetCdfOpenResult& opened,
               const std::string& shownName, NetCdfEmulationDialogs* dialogs) {
  auto source = std::make_unique<NetCdfCollection>(collection);
  // A file that cannot be read leaves no listing behind.
  if (!source->open(fileName, opened, shownName)) return 1;
  // An emulation cancelled or failed leaves nothing beside the file.
  if (openNetCdfEmulation(collection, *source, dialogs) == 0) return 1;
  // Must come before the move below, after which this pointer is empty and the collection owns the
  // source.
  source->keepListing();
  collection.setEmulatedSource(std::move(source));
  collection.isOpen = 1;
  collection.dataSource = 2;
  return 0;
}

// Pairs the connecting step with the opening step that takes its result. The dialogs pointer is
// captured as it is, so the object must outlive the opener; when it is null, opening ends with a
// warning.
RCollection::NetCdfOpener netCdfOpener(NetCdfEmulationDialogs* dialogs) {
  return {[](RCollection& c, const std::string& path, const std::string& shownName) {
            return connectNetCdf(c.host(), path, shownName);
          },
          [dialogs](RCollection& c, const std::string& path, const NetCdfOpenResult& opened,
                    const std::string& shownName) { return openNetCdf(c, path, opened, shownName, dialogs); }};
}

// Returns 0 without writing when the collection does not come from a netCDF file.
int writeEmulationFile(RCollection& collection, const std::string& base) {
  NetCdfCollection* source = netCdfSource(collection);
  if (!source) return 0;
  return writeEmulationFile(source->emulation(), source->emulation().filePath, base);
}

// --- station reading -----------------------------------------------------------

double NetCdfCollection::valueAtStation(int v) {
  // The station is not an argument: setStationIndices must have selected it in the emulation
  // first. The value starts as missing, so it stays so if the read stores nothing.
  size_t start[kMaxEmulatedVarDims], count[kMaxEmulatedVarDims];
  ptrdiff_t stride[kMaxEmulatedVarDims];
  getEmulatedSampleRefs(emulation_, v, start, count, stride);
  double value = bromlet::xmiss;
  readNetCdfSlab(emulation_, v, start, count, stride, 1, &value);
  return value;
}

// Date and time fields start from the header's; a value that is missing or
// gives no date leaves them.
void NetCdfCollection::stationDate(double dateValue, double timeValue, StationHeader& h) const {
  // The date is decoded before the time, so a time variable replaces the hour and minute that came
  // with the date. A negative association means that no variable fills the field.
  const int dateVar = emulation_.metaAssociations[kMetaDate];
  const int timeVar = emulation_.metaAssociations[kMetaTime];
  if (dateVar >= 0 && !missing(dateValue)) {
    const EmulatedVariable& var = emulation_.variables[dateVar];
    decimalTimeToDate(dateValue, var.conversionCode, &var.referenceDate, &h.month, &h.day, &h.year, &h.hour,
                      &h.minute);
  }
  if (timeVar >= 0 && !missing(timeValue))
    timeOfDayToHourMin(timeValue, emulation_.variables[timeVar].conversionCode, &h.hour, &h.minute);
}

// Starts from the default header's date, which is therefore the result for a missing value. The
// time is passed as missing so that only the date variable takes part.
HeaderDate NetCdfCollection::decodeDate(double value) const {
  const StationHeader& dflt = emulation_.defaultHeader;
  StationHeader h;
  h.month = dflt.month;
  h.day = dflt.day;
  h.year = dflt.year;
  h.hour = dflt.hour;
  h.minute = dflt.minute;
  stationDate(value, bromlet::xmiss, h);
  // The members are set by position, in the order day, minute, month, hour, year.
  return HeaderDate{h.day, h.minute, h.month, h.hour, h.year};
}

// The field must have a variable, since its association is used as an index without a check.
float NetCdfCollection::decodePosition(int meta, double value) const {
  return positionOf(emulation_.variables[emulation_.metaAssociations[meta]], meta == kMetaLon, value);
}

// Looks the variable up once for the whole array and applies the same rule as decodePosition, so
// values loaded in bulk equal those read singly.
void NetCdfCollection::decodePositions(int meta, const double* values, size_t count, float* positions) const {
  const EmulatedVariable& var = emulation_.variables[emulation_.metaAssociations[meta]];
  const bool lon = meta == kMetaLon;
  for (size_t i = 0; i < count; ++i) positions[i] = positionOf(var, lon, values[i]);
}

HeaderTime NetCdfCollection::decodeTime(double value) const {
  // Gives a time not marked as known, which setTime passes over, leaving the hour and minute from
  // the date.
  if (missing(value)) return HeaderTime{};
  StationHeader h;
  stationDate(bromlet::xmiss, value, h);
  return HeaderTime{true, h.hour, h.minute};
}

// Passes this class's own decoders to the loader, so that values held in memory come out as
// fillFieldsAlone would decode them. It then builds the template header that readStationHeader
// copies for each station.
void NetCdfCollection::loadHeaderValues() {
  headerValues_.load(
      emulation_, [this](double v) { return decodeDate(v); }, [this](double v) { return decodeTime(v); },
      [this](int meta, const double* values, size_t count, float* positions) {
        decodePositions(meta, values, count, positions);
      });
  // What every station's header shares.
  const StationHeader& dflt = emulation_.defaultHeader;
  StationHeader& h = headerTemplate_;
  h = StationHeader{};
  label_ = NumberLabel{};
  setHeaderText(h.cruise, sizeof h.cruise, dflt.cruise);
  // 249 samples per station give "B", 250 give "C".
  setHeaderText(h.type, sizeof h.type, emulation_.samplesPerStation < kTypeSplitSamples ? "B" : "C");
  h.lon = dflt.lon;
  // The default longitude gets the same wrapping as those read from the file; a missing one is
  // left alone, as shifting it would make it look like a place.
  if (h.lon != bromlet::xmiss && (h.lon < 0.0f || h.lon > 360.0f)) h.lon -= std::floor(h.lon / 360.0f) * 360.0f;
  h.lat = dflt.lat;
  h.bottomDepth = dflt.bottomDepth;
  h.day = dflt.day;
  h.month = dflt.month;
  h.year = dflt.year;
  h.hour = dflt.hour;
  h.minute = dflt.minute;
  // Drops the row so that the next header looks it up in the values just loaded.
  headerRow_ = {};
  headerValuesLoaded_ = true;
}

// Most headers of a pass come from the row of values that the station
// before found in memory.
int NetCdfCollection::readStationHeader(int n, StationHeader& header, int16_t* counts) {
  // Has to run before the template is used: for the first header findRow loads the values and
  // builds the template. While the row still holds n, the search is skipped.
  const bool inRow = headerRow_.holds(n) || findRow(n);
  const int samples = emulation_.samplesPerStation;
  const int stored = collection_->variables().storedVarCount;
  if (counts)
    for (int v = 1; v <= stored; ++v) counts[v] = static_cast<int16_t>(samples);
  // Filled in place: a copy of a header just built from narrow stores
  // waits for each of them.
  label_.ready(n, headerTemplate_.station);
  // The order around this copy matters. ready and countUp both work on the template's station
  // text, so the first must precede the copy and the second follow it, or the header would carry
  // the wrong text.
  header = headerTemplate_;
  label_.countUp(headerTemplate_.station);
  // Counts all stored variables in full; readStationValues later replaces this with the space
  // really used.
  header.valueCount = stored * samples;
  if (inRow)
    fillFromRow(headerRow_, n - headerRow_.first, header);
  else
    fillFieldsAlone(n, header);
  return 0;
}

// Moves the values to station n even when the row found does not hold it. fillFieldsAlone depends
// on that, since its at() calls name only the field and not the station.
bool NetCdfCollection::findRow(int n) {
  if (!headerValuesLoaded_) loadHeaderValues();
  headerValues_.moveTo(n);
  headerRow_ = headerValues_.row();
  return headerRow_.holds(n);
}

// Date and time without a variable are the template's, and so are the
// positions.
void NetCdfCollection::fillFieldsAlone(int n, StationHeader& h) {
  NetCdfEmulation& e = emulation_;
  // Selecting the station is put off until a field has to be read from the file, and is then done
  // once for all the fields of this header.
  bool indicesSet = false;
  auto fallback = [&](int meta) {
    if (!indicesSet) setStationIndices(e, n);
    indicesSet = true;
    return valueAtStation(e.metaAssociations[meta]);
  };
  if (e.metaAssociations[kMetaDate] >= 0) {
    // A negative index means that the value is not in memory, and it is read and decoded singly
    // instead.
    const int64_t i = headerValues_.at(kMetaDate);
    setDate(i >= 0 ? headerValues_.date(i) : decodeDate(fallback(kMetaDate)), h);
  }
  if (e.metaAssociations[kMetaTime] >= 0) {
    const int64_t i = headerValues_.at(kMetaTime);
    setTime(i >= 0 ? headerValues_.timeOfDay(i) : decodeTime(fallback(kMetaTime)), h);
  }
  // Writes only when a variable fills the field; otherwise the default position copied from the
  // template stays.
  auto position = [&](int meta, float& into) {
    if (e.metaAssociations[meta] < 0) return;
    const int64_t i = headerValues_.at(meta);
    into = i >= 0 ? headerValues_.position(meta, i) : decodePosition(meta, fallback(meta));
  };
  position(kMetaLon, h.lon);
  position(kMetaLat, h.lat);
}

int NetCdfCollection::readStationValues(int n, RStation& station) {
  NetCdfEmulation& e = emulation_;
  const int samples = e.samplesPerStation;
  const int stored = collection_->variables().storedVarCount;
  // Tested for all stored variables, loaded or not, before the station is touched. The result 5
  // tells the caller that the station is too small.
  if (int64_t{stored} * samples > station.capacity) return 5;
  // The sample references used below take no station number, so the station must be selected
  // before any variable is read.
  setStationIndices(e, n);
  stationBlocks_.moveTo(e, n, samples, stored);
  work_.resize(static_cast<size_t>(samples));
  size_t start[kMaxEmulatedVarDims], count[kMaxEmulatedVarDims];
  ptrdiff_t stride[kMaxEmulatedVarDims];
  auto readSlab = [&](int v, std::vector<double>& into) {
    // A negative result means that the block does not serve this variable, and the slab is read
    // directly. Zero is a valid answer, no values present, and must not cause a second read.
    const int fromBlock = stationBlocks_.read(e, v, into.data());
    if (fromBlock >= 0) return fromBlock;
    getEmulatedSampleRefs(e, v, start, count, stride);
    return readNetCdfSlab(e, v, start, count, stride, samples, into.data());
  };

  // Variable 1 always holds the samples' coordinate, missing or not.
  station.count[1] = static_cast<int16_t>(samples);
  station.start[1] = 0;
  int next = samples;
  if (e.primaryCoordinate == kPrimaryDummy) {
    std::fill(station.values.begin(), station.values.begin() + samples, e.dummyValue);
  } else if (e.primaryCoordinate == kPrimaryDecimalTime) {
    const int dateVar = e.metaAssociations[kMetaDate], timeVar = e.metaAssociations[kMetaTime];
    // Both buffers start as missing, so a date or time without a variable is not taken for data.
    // work_ must be cleared too because it is reused from one station to the next.
    timeWork_.assign(static_cast<size_t>(samples), bromlet::xmiss);
    std::fill(work_.begin(), work_.end(), static_cast<double>(bromlet::xmiss));
    if (dateVar >= 0) readSlab(dateVar, work_);
    if (timeVar >= 0) readSlab(timeVar, timeWork_);
    for (int i = 0; i < samples; ++i) {
      // Each sample starts from the default header, so a date decoded for one sample does not
      // carry over to the next.
      StationHeader h = e.defaultHeader;
      const EmulatedVariable* date = dateVar >= 0 ? &e.variables[dateVar] : nullptr;
      // Without a date variable the default date counts as valid. With one, the sample needs a
      // value that decodes to a date; a time alone does not make it dated, and it becomes missing.
      bool dated = !date;
      if (date && !missing(work_[i]))
        dated = decimalTimeToDate(work_[i], date->conversionCode, &date->referenceDate, &h.month, &h.day, &h.year,
                                  &h.hour, &h.minute) != 0;
      if (timeVar >= 0 && !missing(timeWork_[i]))
        timeOfDayToHourMin(timeWork_[i], e.variables[timeVar].conversionCode, &h.hour, &h.minute);
      station.values[i] =
          dated ? static_cast<float>(bromlet::GetDecimalTime(h.month, h.day, h.year, h.hour, h.minute)) : bromlet::xmiss;
    }
  } else {
    readSlab(e.primaryCoordinate, work_);
    std::transform(work_.begin(), work_.end(), station.values.begin(), [](double x) { return static_cast<float>(x); });
  }
  for (int v = 2; v <= stored; ++v) {
    // Set before the load flag is looked at, so a variable that is skipped or empty has count 0
    // and start -1 instead of values from an earlier station.
    station.count[v] = 0;
    station.start[v] = -1;
    if (!collection_->variables().loadFlags[v]) continue;
    const int present = readSlab(collection_->variables().vars[v].ncVarId, work_);
    station.count[v] = static_cast<int16_t>(present);
    if (present == 0) continue;
    std::transform(work_.begin(), work_.end(), station.values.begin() + next,
                   [](double x) { return static_cast<float>(x); });
    station.start[v] = next;
    // Advances by the full sample count, not by the number present, so each value keeps its
    // sample's position. With 10 samples, variable 2 empty and variable 3 filled, start[2] is -1,
    // start[3] is 10 and next ends at 20.
    next += samples;
  }
  station.header.valueCount = next;
  // Done last because only now is the used length known; flags beyond it are not touched.
  std::fill(station.flags.begin(), station.flags.begin() + next, uint8_t{kFlagUnknown});
  return 0;
}

}  // namespace qel
