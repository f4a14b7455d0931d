// Opening a netCDF file for its emulation: the inquiry of its dimensions,
// variables and attributes, the CDL listing of its header (".info"), the
// labels, the made-up coordinates and the coordinate values.
#include <cstdint>
#include <netcdf.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>

#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/files.h"
#include "platform/network_address.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/netcdf_header_values.h"
#include "qelmp/collection/netcdf_http_settings.h"
#include "qelmp/collection/netcdf_open.h"
#include "qelmp/collection/netcdf_station_blocks.h"
#include "qelmp/collection/rcollection.h"

namespace qel {

namespace fs = std::filesystem;

namespace {


std::string asciiLowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Trimmed the way names and texts of the program are (Tstrip).
std::string trimmed(const char* text) {
  std::vector<char> buffer(text, text + std::strlen(text) + 1);
  return bromlet::Tstrip(buffer.data());
}


// The header listing, made in memory and written at its close to path
// (none: not written). A listing there with the same text stays as it is:
// a file written over costs the open a write to the disk, where a file
// opened again and again keeps its listing.
class Listing {
 public:
  explicit Listing(std::string path) : path_(std::move(path)) {}
  ~Listing() { close(); }
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;
  void put(const std::string& text) {
    if (!path_.empty()) text_ += text;
  }
  void close() {
    if (path_.empty()) return;
    std::string there;
    if (!platform::readRegularFile(path_, there, text_.size() + 1) || there != text_) {
      if (std::FILE* file = platform::openRegularStream(path_, "w")) {
        std::fwrite(text_.data(), 1, text_.size(), file);
        std::fclose(file);
      }
    }
    path_.clear();
  }

 private:
  std::string path_;
  std::string text_;
};

// Why the description cannot be built.
struct Failure {
  int status = NC_NOERR;  // a netCDF error ...
  std::string text;       // ... or our own reason
};

const char* typeName(nc_type type) {
  switch (type) {
    case NC_BYTE: return "byte";
    case NC_CHAR: return "char";
    case NC_SHORT: return "short";
    case NC_INT: return "int";
    case NC_FLOAT: return "float";
    case NC_DOUBLE: return "double";
    case NC_UBYTE: return "ubyte";
    case NC_USHORT: return "ushort";
    case NC_UINT: return "uint";
    case NC_INT64: return "int64";
    case NC_UINT64: return "uint64";
    case NC_STRING: return "string";
    default: return nullptr;
  }
}

std::string typeNameOf(int ncid, nc_type type) {
  if (const char* name = typeName(type)) return name;
  char name[NC_MAX_NAME + 1] = {};
  if (nc_inq_type(ncid, type, name, nullptr) == NC_NOERR && name[0]) return name;
  return "user-defined";
}

// The values of a numeric attribute, each but the last written with its
// first form, the last with its second; the first value is kept as a double.
template <typename T, typename Read, typename Format>
int listNumbers(size_t length, Read read, Format format, std::string& line, double& first) {
  std::vector<T> values(length);
  if (length > 0) {
    if (const int status = read(values.data()); status != NC_NOERR) return status;
    first = static_cast<double>(values[0]);
  }
  for (size_t i = 0; i < length; ++i) line += format(values[i], i + 1 == length);
  if (length == 0) line += " ;\n";
  return NC_NOERR;
}

// Lists attribute a of variable varid (NC_GLOBAL for the file's own) and keeps
// the values that matter for reading numbers in keep (may be null).
int listAttribute(int ncid, int varid, int a, const std::string& varName, Listing& out, EmulatedVariable* keep) {
  char rawName[NC_MAX_NAME + 1] = {};
  nc_type type = NC_NAT;
  size_t length = 0;
  if (int status = nc_inq_attname(ncid, varid, a, rawName); status != NC_NOERR) return status;
  if (int status = nc_inq_att(ncid, varid, rawName, &type, &length); status != NC_NOERR) return status;
  const std::string name = trimmed(rawName);
  std::string line = varid == NC_GLOBAL ? platform::cformat("\t\t:%s =", name.c_str())
                                        : platform::cformat("\t\t%s:%s =", varName.c_str(), name.c_str());
  double first = 0.0;
  bool numeric = true;
  int status = NC_NOERR;
  const char* att = rawName;
  switch (type) {
    case NC_CHAR: {
      numeric = false;
      std::vector<char> text(length + 2, '\0');
      status = nc_get_att_text(ncid, varid, att, text.data());
      line += platform::cformat(" \"%s\" ;\n", trimmed(text.data()).c_str());
      break;
    }
    case NC_STRING: {
      numeric = false;
      std::vector<char*> texts(length, nullptr);
      if (length > 0) status = nc_get_att_string(ncid, varid, att, texts.data());
      if (status != NC_NOERR) break;
      for (size_t i = 0; i < length; ++i)
        line += platform::cformat(i + 1 == length ? " \"%s\" ;\n" : " \"%s\",", texts[i] ? texts[i] : "");
      if (length == 0) line += " ;\n";
      if (length > 0) nc_free_string(length, texts.data());
      break;
    }
    case NC_BYTE:  // listed and kept unsigned, as byte variables are read
      status = listNumbers<unsigned char>(
          length, [&](unsigned char* p) { return nc_get_att_uchar(ncid, varid, att, p); },
          [](unsigned char v, bool last) { return platform::cformat(last ? " %db ;\n" : " %db,", v); }, line, first);
      break;
    case NC_SHORT:
      status = listNumbers<short>(
          length, [&](short* p) { return nc_get_att_short(ncid, varid, att, p); },
          [](short v, bool last) { return platform::cformat(last ? " %ds ;\n" : " %ds,", v); }, line, first);
      break;
    case NC_INT:
      status = listNumbers<int>(
          length, [&](int* p) { return nc_get_att_int(ncid, varid, att, p); },
          [](int v, bool last) { return platform::cformat(last ? " %d ;\n" : " %d,", v); }, line, first);
      break;
    case NC_FLOAT:
      status = listNumbers<float>(
          length, [&](float* p) { return nc_get_att_float(ncid, varid, att, p); },
          [](float v, bool last) { return platform::cformat(last ? " %#gf ;\n" : " %#gf,", v); }, line, first);
      break;
    case NC_DOUBLE:
      status = listNumbers<double>(
          length, [&](double* p) { return nc_get_att_double(ncid, varid, att, p); },
          [](double v, bool last) { return platform::cformat(last ? " %#g ;\n" : " %#g,", v); }, line, first);
      break;
    case NC_UBYTE:
      status = listNumbers<unsigned char>(
          length, [&](unsigned char* p) { return nc_get_att_uchar(ncid, varid, att, p); },
          [](unsigned char v, bool last) { return platform::cformat(last ? " %uUB ;\n" : " %uUB,", v); }, line, first);
      break;
    case NC_USHORT:
      status = listNumbers<unsigned short>(
          length, [&](unsigned short* p) { return nc_get_att_ushort(ncid, varid, att, p); },
          [](unsigned short v, bool last) { return platform::cformat(last ? " %uUS ;\n" : " %uUS,", v); }, line,
          first);
      break;
    case NC_UINT:
      status = listNumbers<unsigned int>(
          length, [&](unsigned int* p) { return nc_get_att_uint(ncid, varid, att, p); },
          [](unsigned int v, bool last) { return platform::cformat(last ? " %uU ;\n" : " %uU,", v); }, line, first);
      break;
    case NC_INT64:
      status = listNumbers<long long>(
          length, [&](long long* p) { return nc_get_att_longlong(ncid, varid, att, p); },
          [](long long v, bool last) { return platform::cformat(last ? " %lldLL ;\n" : " %lldLL,", v); }, line,
          first);
      break;
    case NC_UINT64:
      status = listNumbers<unsigned long long>(
          length, [&](unsigned long long* p) { return nc_get_att_ulonglong(ncid, varid, att, p); },
          [](unsigned long long v, bool last) { return platform::cformat(last ? " %lluULL ;\n" : " %lluULL,", v); },
          line, first);
      break;
    default:
      numeric = false;
      line += " ; // value of a user-defined type, not listed\n";
      break;
  }
  if (status != NC_NOERR) return status;
  out.put(line);
  if (!keep || !numeric || length == 0) return NC_NOERR;
  const std::string lower = asciiLowered(name);
  if (lower == "missing_value") keep->missingValue = first;
  else if (lower.find("fill") != std::string::npos && lower.find("value") != std::string::npos) keep->fillValue = first;
  else if (lower == "add_offset") keep->addOffset = first;
  else if (lower == "scale_factor") keep->scaleFactor = first;
  return NC_NOERR;
}

// A text attribute of any length; false when there is none.
bool textAttribute(int ncid, int varid, const char* name, std::string& text) {
  nc_type type = NC_NAT;
  size_t length = 0;
  if (nc_inq_att(ncid, varid, name, &type, &length) != NC_NOERR) return false;
  if (type == NC_CHAR) {
    std::vector<char> buffer(length + 2, '\0');
    if (nc_get_att_text(ncid, varid, name, buffer.data()) != NC_NOERR) return false;
    text = buffer.data();
    return true;
  }
  if (type == NC_STRING && length > 0) {
    std::vector<char*> texts(length, nullptr);
    if (nc_get_att_string(ncid, varid, name, texts.data()) != NC_NOERR) return false;
    text = texts[0] ? texts[0] : "";
    nc_free_string(length, texts.data());
    return true;
  }
  return false;
}

// long_name, else title, else the name; then " [units]" when it has units.
std::string variableLabel(int ncid, int varid, const std::string& name) {
  std::string text;
  if (!textAttribute(ncid, varid, "long_name", text) && !textAttribute(ncid, varid, "title", text)) text = name;
  std::string label = trimmed(text.c_str());
  if (textAttribute(ncid, varid, "units", text)) label += " [" + trimmed(text.c_str()) + "]";
  return label;
}

bool isNumberType(nc_type type) { return type != NC_CHAR && type != NC_STRING && typeName(type) != nullptr; }

Failure describeDimensions(int ncid, int ndims, NetCdfEmulation& e, Listing& out) {
  out.put("dimensions:\n");
  for (int j = 0; j < ndims; ++j) {
    char name[NC_MAX_NAME + 1] = {};
    size_t length = 0;
    if (int status = nc_inq_dim(ncid, j, name, &length); status != NC_NOERR) return {status, {}};
    if (length > static_cast<size_t>(INT32_MAX))
      return {NC_NOERR, platform::cformat("Dimension %s is too long (%zu).", name, length)};
    EmulatedDimension& d = e.dimensions[static_cast<size_t>(j)];
    d.dimId = j;
    d.name = name;
    d.length = static_cast<int32_t>(length);
    d.end = d.length - 1;
    d.count = d.length;
    if (j == e.unlimitedDim)
      out.put(platform::cformat("\t%s = UNLIMITED ; // (%d currently)\n", name, d.length));
    else
      out.put(platform::cformat("\t%s = %d ;\n", name, d.length));
  }
  return {};
}

Failure describeVariables(int ncid, int nvars, NetCdfEmulation& e, Listing& out) {
  out.put("variables:\n");
  for (int k = 0; k < nvars; ++k) {
    EmulatedVariable& v = e.variables[static_cast<size_t>(k)];
    v.varId = k;
    int nd = 0;
    if (int status = nc_inq_varndims(ncid, k, &nd); status != NC_NOERR) return {status, {}};
    char name[NC_MAX_NAME + 1] = {};
    if (int status = nc_inq_varname(ncid, k, name); status != NC_NOERR) return {status, {}};
    if (nd > kMaxEmulatedVarDims)
      return {NC_NOERR, platform::cformat("Variable %s has %d dimensions; at most %d can be read.", name, nd,
                                          kMaxEmulatedVarDims)};
    nc_type type = NC_NAT;
    int dimIds[kMaxEmulatedVarDims] = {};
    int natts = 0;
    if (int status = nc_inq_var(ncid, k, nullptr, &type, nullptr, dimIds, &natts); status != NC_NOERR)
      return {status, {}};
    v.name = name;
    v.ncType = type;
    v.natts = natts;
    v.dimIds.assign(dimIds, dimIds + nd);
    std::string line = platform::cformat("\t%s %s(", typeNameOf(ncid, type).c_str(), name);
    for (int i = 0; i < nd; ++i) {
      char dimName[NC_MAX_NAME + 1] = {};
      if (int status = nc_inq_dimname(ncid, dimIds[i], dimName); status != NC_NOERR) return {status, {}};
      line += (i > 0 ? ", " : "") + std::string(dimName);
      if (nd == 1 && dimIds[0] < e.ndims() && v.name == dimName) e.dimensions[static_cast<size_t>(dimIds[0])].coordVar = k;
    }
    // Values that are no numbers are never read; the listing says so where
    // the classic types would not.
    line += isNumberType(type) || type == NC_CHAR ? ") ;\n" : ") ; // not read: its values are no numbers\n";
    out.put(line);
    for (int a = 0; a < natts; ++a)
      if (int status = listAttribute(ncid, k, a, v.name, out, &v); status != NC_NOERR) return {status, {}};
    v.label = variableLabel(ncid, k, v.name);
  }
  return {};
}

// The WOCE value of missing data, in files that follow its conventions.
constexpr double kWoceMissing = -999.0;

// Whether a global attribute "..._FLAG_DESCRIPTION" of the file describes
// the flag 9 (a value not sampled): "...:9=Not sampled:..." or ":9 = ...".
bool declaresWoceFlagNine(int ncid, int ngatts) {
  for (int a = 0; a < ngatts; ++a) {
    char name[NC_MAX_NAME + 1] = {};
    std::string text;
    if (nc_inq_attname(ncid, NC_GLOBAL, a, name) != NC_NOERR) continue;
    const std::string lower = asciiLowered(name);
    if (lower.size() < 17 || lower.compare(lower.size() - 17, 17, "_flag_description") != 0) continue;
    if (!textAttribute(ncid, NC_GLOBAL, name, text)) continue;
    for (size_t at = text.find(":9"); at != std::string::npos; at = text.find(":9", at + 1)) {
      const size_t next = text.find_first_not_of(' ', at + 2);
      if (next != std::string::npos && text[next] == '=') return true;
    }
  }
  return false;
}

// Files of the WOCE conventions say "missing" without an attribute: -999
// stands for a missing value, and a value whose flag variable (named by its
// OBS_QC_VARIABLE) holds 9 was not sampled.
void applyWoceConventions(int ncid, int ngatts, NetCdfEmulation& e) {
  std::string conventions;
  if (!textAttribute(ncid, NC_GLOBAL, "Conventions", conventions) ||
      asciiLowered(conventions).find("woce") == std::string::npos)
    return;
  const bool flagNine = declaresWoceFlagNine(ncid, ngatts);
  for (EmulatedVariable& v : e.variables) {
    if (v.isDummy) continue;
    if (v.missingValue == kNoMissingValue) v.missingValue = kWoceMissing;
    std::string flags;
    int flagVar = -1;
    if (flagNine && textAttribute(ncid, v.varId, "OBS_QC_VARIABLE", flags) &&
        nc_inq_varid(ncid, trimmed(flags.c_str()).c_str(), &flagVar) == NC_NOERR && flagVar < e.nvars() &&
        e.variables[static_cast<size_t>(flagVar)].dimIds == v.dimIds)
      v.qualityVar = flagVar;
  }
}

// A variable over each dimension that has no coordinate variable, with the
// indices as values, while records are left.
void addMadeUpCoordinates(NetCdfEmulation& e) {
  for (EmulatedDimension& d : e.dimensions) {
    if (d.coordVar >= 0 || e.nvars() >= kMaxEmulatedVars) continue;
    EmulatedVariable v;
    v.varId = e.nvars();
    v.dimIds = {d.dimId};
    v.isDummy = 1;
    v.ncType = kNcDouble;
    v.name = v.label = d.name;
    d.coordVar = v.varId;
    e.variables.push_back(std::move(v));
  }
}

// Coordinates longer than this are read from the file when wanted: a
// header can declare a dimension of two thousand million entries that holds
// no data at all.
constexpr size_t kMaxCachedCoordinateValues = size_t{1} << 22;

Failure readCoordinateValues(int ncid, NetCdfEmulation& e) {
  for (EmulatedVariable& v : e.variables) {
    // A made-up coordinate's values are its indices, given when read.
    if (v.isDummy || v.ndims() != 1 || v.dimIds[0] < 0 || v.dimIds[0] >= e.ndims()) continue;
    const size_t n = static_cast<size_t>(e.dimensions[static_cast<size_t>(v.dimIds[0])].count);
    try {
      if (!isNumberType(v.ncType) || n == 0 || n > kMaxCachedCoordinateValues) continue;
      v.coordValues.resize(n);
      int status = NC_NOERR;
      if (v.ncType == NC_BYTE) {
        std::vector<unsigned char> bytes(n);
        status = nc_get_var_uchar(ncid, v.varId, bytes.data());
        std::copy(bytes.begin(), bytes.end(), v.coordValues.begin());
      } else {
        status = nc_get_var_double(ncid, v.varId, v.coordValues.data());
      }
      if (status != NC_NOERR) return {status, {}};
    } catch (const std::bad_alloc&) {
      return {NC_NOERR, "Not enough memory for the values of " + v.name + "."};
    }
  }
  return {};
}

// A remote open that failed when the time-out had passed: the server did not
// answer, which the failure alone does not say.
std::string timeOutNote(const std::string& fileName, long long waitedSeconds) {
  const NetCdfHttpTimeouts timeouts = netCdfHttpTimeouts();
  const bool remote = platform::isNetworkAddress(fileName);
  if (!remote || timeouts.requestSeconds <= 0 || waitedSeconds < timeouts.requestSeconds - 1) return {};
  return platform::cformat("\n\nThe server did not answer within %d seconds.", timeouts.requestSeconds);
}

// Why nc_open failed: the library's text, and for a local file that the
// library cannot tell, what the file is.
// The reason of a failed open, and that the file is empty where the
// library's "not a netCDF file" does not say so.
std::string openFailureCause(const std::string& fileName, const NetCdfOpenResult& file) {
  std::string cause = file.reason;
  std::error_code ec;
  if (file.status == NC_ENOTNC && fs::is_regular_file(fileName, ec) && fs::file_size(fileName, ec) == 0)
    cause += ": the file is empty";
  return cause + ".";
}

bool isWritableDirectory(const std::string& dir) { return ::access(dir.empty() ? "." : dir.c_str(), W_OK) == 0; }

}  // namespace

void warnOpeningNetCdf(const std::string& text) {
  platform::showMessage(platform::MessageIcon::Warning, "Opening .nc file ...", text);
}

NetCdfCollection::NetCdfCollection(RCollection& collection) : collection_(&collection) {}

NetCdfCollection::~NetCdfCollection() {
  close();
  if (temporaryInfo_ || madeInfo_) {
    std::error_code ec;
    fs::remove(infoPath_, ec);
  }
}

void NetCdfCollection::close() {
  if (emulation_.openStatus == NC_NOERR && emulation_.ncid >= 0) nc_close(emulation_.ncid);
  emulation_ = NetCdfEmulation{};
  headerValues_ = NetCdfHeaderValues{};
  headerRow_ = {};
  headerValuesLoaded_ = false;
  stationBlocks_ = NetCdfStationBlocks{};
}

// Beside the file, unless the file is remote, its directory cannot take a
// new listing, or something else than a regular file has the listing's
// name; then in the temporary directory, removed at closing.
std::string NetCdfCollection::chooseInfoPath() {
  const std::string beside = collection_->paths.directory + collection_->paths.name + ".info";
  const bool remote = platform::isNetworkAddress(emulation_.filePath);
  // One look at what has the name, a followed link as it is opened.
  struct stat there {};
  const bool named = !remote && ::stat(beside.c_str(), &there) == 0;
  if (!remote && (!named || S_ISREG(there.st_mode))) {
    if (named) return beside;
    if (isWritableDirectory(collection_->paths.directory)) {
      madeInfo_ = true;
      return beside;
    }
  }
  const std::string temporary = platform::createUniqueFile(collection_->host().temporaryDirectory(), "QEL",
                                                           "_" + collection_->paths.name + ".info");
  temporaryInfo_ = !temporary.empty();
  return temporary;
}

NetCdfOpenResult connectNetCdf(CollectionHost& host, const std::string& fileName, const std::string& shownName) {
  const std::string& named = shownName.empty() ? fileName : shownName;
  const auto began = std::chrono::steady_clock::now();
  const NetCdfOpenResult file = openNetCdfFile(host, fileName);
  if (file.headerRefused) {
    warnOpeningNetCdf("Could not open file:\n  " + named + "\n\nIts header claims more than the file holds.");
    return file;
  }
  if (!file.cancelled && file.status != NC_NOERR) {
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
    warnOpeningNetCdf("Could not open file:\n  " + named + "\n\n" + openFailureCause(fileName, file) +
                      timeOutNote(fileName, waited.count()));
  }
  return file;
}

bool NetCdfCollection::open(const std::string& fileName, const std::string& shownName) {
  return open(fileName, connectNetCdf(collection_->host(), fileName, shownName), shownName);
}

bool NetCdfCollection::open(const std::string& fileName, const NetCdfOpenResult& opened, const std::string& shownName) {
  close();
  shownName_ = shownName.empty() ? fileName : shownName;
  if (opened.ncid < 0) return false;
  const int ncid = opened.ncid;
  emulation_.openStatus = NC_NOERR;
  emulation_.ncid = ncid;
  emulation_.filePath = fileName;
  infoPath_ = chooseInfoPath();
  Listing listing(infoPath_);

  Failure failure;
  int ndims = 0, nvars = 0, ngatts = 0, unlimited = -1;
  if (const int status = nc_inq(ncid, &ndims, &nvars, &ngatts, &unlimited); status != NC_NOERR) {
    failure.status = status;
  } else {
    listing.put(platform::cformat("netcdf %s {\n", collection_->paths.name.c_str()));
    emulation_.ngatts = ngatts;
    emulation_.unlimitedDim = unlimited;
    if (ndims > kMaxEmulatedDims) {
      warnOpeningNetCdf(platform::cformat("Number of dimensions (%d) limited to %d ...", ndims, kMaxEmulatedDims));
      ndims = kMaxEmulatedDims;
    }
    if (nvars > kMaxEmulatedVars) {
      warnOpeningNetCdf(platform::cformat("Number of variables (%d) limited to %d ...", nvars, kMaxEmulatedVars));
      nvars = kMaxEmulatedVars;
    }
    emulation_.dimensions.resize(static_cast<size_t>(ndims));
    emulation_.variables.resize(static_cast<size_t>(nvars));
    try {
      failure = describeDimensions(ncid, ndims, emulation_, listing);
      if (failure.status == NC_NOERR && failure.text.empty())
        failure = describeVariables(ncid, nvars, emulation_, listing);
      if (failure.status == NC_NOERR && failure.text.empty()) {
        listing.put("\n// global attributes:\n");
        for (int a = 0; a < ngatts && failure.status == NC_NOERR; ++a)
          failure.status = listAttribute(ncid, NC_GLOBAL, a, {}, listing, nullptr);
        listing.put("}\n");
      }
    } catch (const std::bad_alloc&) {
      failure = {NC_NOERR, "Not enough memory for its attributes."};
    }
  }
  listing.close();
  if (failure.status == NC_NOERR && failure.text.empty()) {
    applyWoceConventions(ncid, ngatts, emulation_);
    addMadeUpCoordinates(emulation_);
    failure = readCoordinateValues(ncid, emulation_);
  }
  if (failure.status != NC_NOERR || !failure.text.empty()) {
    close();
    warnOpeningNetCdf("Could not read file:\n  " + shownName_ + "\n\n" +
         (failure.text.empty() ? std::string(nc_strerror(failure.status)) : failure.text));
    return false;
  }
  return true;
}

}  // namespace qel
