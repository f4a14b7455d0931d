/*
 * Gives the WOCE importers checked access to one netCDF file and the shared steps that turn its
 * records into stations. A NetCdfInput opens the file on construction and remembers the status;
 * its queries then answer false, 0 or -1 when the file is not open or an item is missing. Arrays
 * are read whole, and only when the dimensions in the file multiply to the size the caller
 * expects. On the station side, resetStation comes first, blocks are appended at
 * header.valueCount, and storeRecordStations builds and stores one record after another until the
 * end or an abort.
 */
#include "qelmp/io/import/woce_netcdf.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "bromlet/constants.h"
#include "bromlet/dates.h"
#include "bromlet/strings.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/netcdf_open.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"

namespace qel::woce {

NetCdfInput::NetCdfInput(const std::string& path, const std::string& shownName)
    : shownName_(shownName.empty() ? path : shownName) {
  // The library serves one thread at a time: a remote open the user gave
  // up may still run.
  waitForAbandonedNetCdfOpens();
  // The library sizes its buffers by the header's claims before it compares
  // them with the file: a damaged header does not reach it.
  const NetCdfOpenResult opened = openLocalNetCdfFile(path);
  status_ = opened.status;
  ncid_ = opened.ncid;
  open_ = status_ == NC_NOERR;
}

// The status of this close is dropped; callers that want the user to hear of a failure call
// closeOrReport first.
NetCdfInput::~NetCdfInput() { close(); }

int NetCdfInput::close() {
  if (!open_) return NC_NOERR;
  // Cleared before the call, so a second close or the destructor does not hand the same id to the
  // library again.
  open_ = false;
  return nc_close(ncid_);
}

void NetCdfInput::closeOrReport() {
  if (const int status = close(); status != NC_NOERR) reportProblem(netCdfErrorText(status) + ".");
}

void NetCdfInput::reportOpenFailure() const { reportProblem(netCdfErrorText(status_) + "."); }

void NetCdfInput::reportProblem(const std::string& text) const {
  platform::showMessage(platform::MessageIcon::None, kNetCdfCaption, shownName_ + ":\n" + text);
}

// var is a variable id or NC_GLOBAL. Only NC_CHAR attributes count as text; numbers and NC_STRING
// give false.
bool NetCdfInput::attributeText(int var, const char* name, std::string& text) const {
  nc_type type = NC_NAT;
  size_t length = 0;
  if (!open_ || nc_inq_att(ncid_, var, name, &type, &length) != NC_NOERR || type != NC_CHAR) return false;
  text.assign(length, '\0');
  if (length > 0 && nc_get_att_text(ncid_, var, name, text.data()) != NC_NOERR) return false;
  // A text may carry its own terminator inside the stored length.
  text.resize(std::min(text.size(), text.find('\0')));
  return true;
}

bool NetCdfInput::textAttribute(const char* name, std::string& text) const {
  return attributeText(NC_GLOBAL, name, text);
}

// a runs from 0 to attributeCount() - 1. name is set even when the attribute turns out not to be
// text and the result is false.
bool NetCdfInput::textAttributeAt(int a, std::string& name, std::string& text) const {
  char buffer[NC_MAX_NAME + 1] = {};
  if (!open_ || nc_inq_attname(ncid_, NC_GLOBAL, a, buffer) != NC_NOERR) return false;
  name = buffer;
  return textAttribute(buffer, text);
}

bool NetCdfInput::numberAttribute(const char* name, double& value) const {
  nc_type type = NC_NAT;
  size_t length = 0;
  if (!open_ || nc_inq_att(ncid_, NC_GLOBAL, name, &type, &length) != NC_NOERR) return false;
  if (type == NC_CHAR || type == NC_STRING || length < 1) return false;
  // The library writes all values of the attribute, so the buffer needs its full length although
  // only the first value is used.
  std::vector<double> all(length);
  if (nc_get_att_double(ncid_, NC_GLOBAL, name, all.data()) != NC_NOERR) return false;
  value = all[0];
  return true;
}

// A file that is not open gives 0, so loops over the attributes simply do not run.
int NetCdfInput::attributeCount() const {
  int n = 0;
  return open_ && nc_inq_natts(ncid_, &n) == NC_NOERR ? n : 0;
}

int NetCdfInput::variableCount() const {
  int n = 0;
  return open_ && nc_inq_nvars(ncid_, &n) == NC_NOERR ? n : 0;
}

bool NetCdfInput::dimensionLength(const char* name, size_t& length) const {
  int dim = -1;
  return open_ && nc_inq_dimid(ncid_, name, &dim) == NC_NOERR && nc_inq_dimlen(ncid_, dim, &length) == NC_NOERR;
}

// Returns the variable's id and, in total, the product of its dimension lengths: 200 by 50 gives
// 10000, and a variable without dimensions gives 1. After -1 total must not be used.
int NetCdfInput::variableWithSize(const char* name, size_t& total) const {
  int var = -1;
  int ndims = 0;
  if (!open_ || nc_inq_varid(ncid_, name, &var) != NC_NOERR || nc_inq_varndims(ncid_, var, &ndims) != NC_NOERR)
    return -1;
  std::vector<int> dims(static_cast<size_t>(ndims));
  if (ndims > 0 && nc_inq_vardimid(ncid_, var, dims.data()) != NC_NOERR) return -1;
  total = 1;
  for (int d : dims) {
    size_t length = 0;
    if (nc_inq_dimlen(ncid_, d, &length) != NC_NOERR) return -1;
    total *= length;
  }
  return var;
}

// Only the total is compared, not the shape: 200 by 50 and 50 by 200 both match 10000.
int NetCdfInput::variableOfSize(const char* name, size_t expected) const {
  size_t total = 0;
  const int var = variableWithSize(name, total);
  return var >= 0 && total == expected ? var : -1;
}

// The common path of the typed readers below. out is emptied first and again when the library
// reports an error, so callers may test either the result or whether the vector is empty. A value
// outside the range of T is such an error and rejects the whole array.
template <typename T, typename Get>
bool NetCdfInput::readWhole(const char* name, size_t expected, std::vector<T>& out, Get get) const {
  out.clear();
  const int var = variableOfSize(name, expected);
  if (var < 0) return false;
  out.resize(expected);
  if (expected > 0 && get(ncid_, var, out.data()) != NC_NOERR) out.clear();
  return out.size() == expected;
}

bool NetCdfInput::readInts(const char* name, size_t expected, std::vector<int>& out) const {
  return readWhole(name, expected, out, nc_get_var_int);
}

bool NetCdfInput::readFloats(const char* name, size_t expected, std::vector<float>& out) const {
  return readWhole(name, expected, out, nc_get_var_float);
}

bool NetCdfInput::readShorts(const char* name, size_t expected, std::vector<short>& out) const {
  return readWhole(name, expected, out, nc_get_var_short);
}

// Delivers the characters as stored, terminators included; readText is the one that cuts at the
// first terminator.
bool NetCdfInput::readChars(const char* name, size_t expected, std::vector<char>& out) const {
  return readWhole(name, expected, out, nc_get_var_text);
}

bool NetCdfInput::readText(const char* name, size_t maxLength, std::string& text) const {
  size_t length = 0;
  const int var = variableWithSize(name, length);
  nc_type type = NC_NAT;
  // The length is tested against maxLength before the text is allocated, so an oversized variable
  // costs no memory.
  if (var < 0 || length > maxLength || nc_inq_vartype(ncid_, var, &type) != NC_NOERR || type != NC_CHAR) return false;
  text.assign(length, '\0');
  if (length > 0 && nc_get_var_text(ncid_, var, text.data()) != NC_NOERR) return false;
  text.resize(std::min(text.size(), text.find('\0')));
  return true;
}

bool NetCdfInput::variableTextAttribute(const char* variable, const char* name, std::string& text) const {
  int var = -1;
  return open_ && nc_inq_varid(ncid_, variable, &var) == NC_NOERR && attributeText(var, name, text);
}

// Splits yyyymmdd and hhmmss by whole divisions. 19930815 gives 1993, then 199308 - 199300 = 8 and
// 19930815 - 19930800 = 15; 134500 gives hour 13 and minute 1345 - 1300 = 45. Seconds are dropped,
// and the parts are not checked against the calendar.
WoceDateTime splitDateTime(int date, double time) {
  WoceDateTime t{};
  t.year = date / 10000;
  t.month = date / 100 - 100 * t.year;
  t.day = date - 100 * (100 * t.year + t.month);
  // A time that is no number, or far from any hhmmss, is taken as midnight.
  const double hhmmss = std::isfinite(time) && std::fabs(time) < 1.0e7 ? time : 0.0;
  // The limit of 1.0e7 keeps the hour below 1000 in size; converting a NaN or a huge double to int
  // would be undefined.
  t.hour = static_cast<int>(std::trunc(hhmmss / 10000.0));
  t.minute = static_cast<int>(std::trunc(hhmmss / 100.0)) - 100 * t.hour;
  return t;
}

void setHeaderDate(StationHeader& h, const WoceDateTime& t) {
  h.year = static_cast<int16_t>(t.year);
  h.month = static_cast<int16_t>(t.month);
  h.day = static_cast<int16_t>(t.day);
  h.hour = static_cast<int16_t>(t.hour);
  h.minute = static_cast<int16_t>(t.minute);
}

// Noon on 1 January 1900 is 0.5. The sum is formed in double and rounded to float once; from 32768
// days on, a float resolves 1/256 day, about 5.6 minutes.
float daysSince1900(const WoceDateTime& t) {
  static const int d1900 = bromlet::GregorianDay(1, 1, 1900);
  return static_cast<float>(bromlet::GregorianDay(t.month, t.day, t.year) - d1900 + (t.hour + t.minute / 60.0) / 24.0);
}

void resetStation(RStation& st) {
  st.clear();
  st.header = StationHeader{};
}

// Appends n cells, missing and flagged unknown, for variable v and returns the index of the first.
// The caller makes sure they fit the capacity, fills in the present values and sets count[v],
// which is not touched here.
int appendMissingBlock(RStation& st, int v, int n) {
  const int at = st.header.valueCount;
  std::fill_n(st.values.begin() + at, n, bromlet::xmiss);
  std::fill_n(st.flags.begin() + at, n, uint8_t{kFlagUnknown});
  st.start[v] = at;
  st.header.valueCount += n;
  return at;
}

std::string stripped(const std::string& text) {
  // Tstrip is given a writable, terminated copy, and the returned string is built before that copy
  // goes out of scope.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  return bromlet::Tstrip(buffer.data());
}

int64_t fileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
}

// build returns false to skip a record, which then counts neither as read nor as stored. The
// result is the run's stationsStored counter.
int storeRecordStations(CollectionImport& run, RStation& station, size_t count, size_t step,
                        const std::function<bool(size_t i)>& build) {
  ImportState& s = run.state;
  CollectionHost& host = run.host();
  // The file size is shared out evenly to estimate progress: 10100 bytes and 100 records give
  // 10100 / 101 = 100 each. The extra 1 also avoids a division by zero when there are no records.
  const int64_t perRecord = s.fileSize / static_cast<int64_t>(count + 1);
  for (size_t i = 0; i < count && !host.runStatus().abortFlag(); i += step) {
    run.letEventsThrough();
    if (!build(i)) continue;
    s.bytesRead = static_cast<int64_t>(i) * perRecord;
    ++s.stationsRead;
    // A failed store raises the abort flag, and the loop condition ends the run before the next
    // record.
    if (run.storeImportedStation(station) != 0) host.runStatus().setAbortFlag(true);
  }
  return s.stationsStored;
}

}  // namespace qel::woce

namespace qel {

void CollectionImport::useWoceSources(void (*set)(VariableDef*, int*), int checkExisting, int count) {
  state.mode = kImportAddReplace;
  state.checkExisting = checkExisting;
  set(state.sourceVariables.data(), &state.sourceVariableCount);
  // Has to follow the call of set, which receives the same counter; a positive count replaces what
  // set left there, and 0 or less keeps it.
  if (count > 0) state.sourceVariableCount = count;
}

}  // namespace qel
