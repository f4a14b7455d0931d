// WOCE upper-ocean thermal profiles: gzip-compressed tar archives of one
// directory of netCDF files, a profile per file. Only the profiles inside
// the domain the user chooses are stored.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/paths.h"
#include "bromlet/seawater.h"
#include "bromlet/strings.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/collection/station_selector.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_list.h"
#include "qelmp/io/import/staging.h"
#include "qelmp/io/import/whp_fields.h"
#include "qelmp/io/import/woce_netcdf.h"
#include "qelmp/io/import/woce_profiles.h"
#include "qelmp/io/import/woce_readers.h"

namespace qel {

namespace {

namespace fs = std::filesystem;

constexpr size_t kDateTextLength = 255;
constexpr int kUotSources = 3;

// A depth variable in metres; any other unit is a pressure. Without a unit
// the levels of the "depth" dimension are taken as depths.
bool isMetreUnit(const std::string& units) {
  // Blanks around the unit and its case do not matter: " Meters " counts as metres.
  const std::string u = whp::lowerCase(whp::trimField(units));
  return u.empty() || u == "meters" || u == "meter" || u == "metres" || u == "metre" || u == "m";
}

// Date as yyyymmdd from an int variable, or from a text variable.
bool readWoceDate(const woce::NetCdfInput& nc, int& date) {
  std::vector<int> number;
  // The int form is tried first. A text such as "19950312" is then read as the same number that an
  // int variable would hold.
  if (nc.readInts("woce_date", 1, number)) {
    date = number[0];
    return true;
  }
  std::string text;
  return nc.readText("woce_date", kDateTextLength, text) && whp::readInt(text, date);
}

// The directory the archive unpacked into: its top directory, or the folder
// itself when the archive holds its files without one.
std::string unpackedTop(const std::string& folder) {
  std::vector<std::string> directories;
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields no entries instead of an
  // exception, and the folder itself is returned.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    std::error_code ignored;
    if (e.is_directory(ignored)) directories.push_back(e.path().filename().string());
  }
  if (directories.empty()) return folder;
  // Directory iteration has no fixed order; sorting makes the choice among several directories
  // repeatable.
  std::sort(directories.begin(), directories.end());
  return folder + directories.front() + "/";
}

// One gzip-compressed tar archive of profiles a line; other lines name nothing.
constexpr ImportInputRule kUotArchives{".tgz", ArchiveUnpacking::GzipTar, OtherImportLines::Skip};

}  // namespace

// Makes a cruise label from the last three path parts, without the ending and without what follows
// the first underscore: "data/atl/xbt/1990_a.tgz" gives "atl/xbt/1990". A path of fewer than three
// parts gets the fixed label.
std::string uotCruiseLabel(const std::string& listLine) {
  std::string text = withExtension(listLine, "");
  text = text.substr(0, text.find('_'));
  std::replace(text.begin(), text.end(), '\\', '/');
  text.push_back('\0');
  char* parts[10];
  const int n = bromlet::BreakLine(text.data(), "/", parts, 10);
  if (n < 3) return "WOCE_UOT";
  std::string label = std::string(parts[n - 3]) + "/" + parts[n - 2] + "/" + parts[n - 1];
  // Keeps the end of a long label: the 25 characters of "atlantic/profiles/xbt1990" become
  // "tic/profiles/xbt1990".
  return label.size() > 20 ? label.substr(label.size() - 20) : label;
}

// Fills st from one profile file. Returns 0 once a problem has been reported, otherwise the result
// of finishProfileStation; the caller goes on only with 1.
int readUotNetCdf(const std::string& path, CollectionImport& run, RStation& st, const std::string& cruiseLabel) {
  woce::resetStation(st);
  StationHeader& h = st.header;
  setHeaderText(h.cruise, sizeof h.cruise, cruiseLabel.c_str());
  woce::NetCdfInput nc(path, run.shownInput(path));
  if (!nc.isOpen()) {
    nc.reportOpenFailure();
    return 0;
  }
  size_t levels = 0;
  int date = 0;
  std::vector<int> time;
  std::vector<float> lon;
  std::vector<float> lat;
  // The level count is checked before anything is read, so it bounds the size of the arrays asked
  // for later. The single values must be present too, because element 0 of each is used below
  // without a further test.
  if (!nc.dimensionLength("depth", levels) || levels == 0 || levels > woce::kMaxProfileLevels ||
      !readWoceDate(nc, date) || !nc.readInts("woce_time", 1, time) || !nc.readFloats("longitude", 1, lon) ||
      !nc.readFloats("latitude", 1, lat)) {
    nc.reportProblem("not an upper-ocean thermal profile: it needs 1 to 20000 depth levels, woce_date, woce_time, "
                     "longitude and latitude.");
    return 0;
  }
  woce::setHeaderDate(h, woce::splitDateTime(date, time[0]));
  const std::string label = fs::path(path).stem().string();
  setHeaderText(h.station, sizeof h.station, label.c_str());
  setHeaderText(h.type, sizeof h.type, "C");
  h.lon = lon[0] < 0.0f ? lon[0] + 360.0f : lon[0];
  h.lat = lat[0];

  std::vector<float> depth;
  // Depths are optional here: without the variable, finishProfileStation gets whatever depth
  // holds, normally nothing.
  if (nc.readFloats("depth", levels, depth)) {
    std::string units;
    // The attribute's result is ignored because units stays empty without one, and an empty unit
    // counts as metres.
    if (nc.variableTextAttribute("depth", "units", units); !isMetreUnit(units))
      for (float& z : depth)
        if (z != bromlet::xmiss) z = static_cast<float>(bromlet::calDepth(z, h.lat));
  }
  return woce::finishProfileStation(nc, levels, depth, path, true, run, st);
}

bool CollectionImport::importWoceUot(const std::string& path, int interactive, RStation& work, int menuId) {
  const bool single = menuId == cmd::ImportWoceUotFile;
  if (!inputsGiven(path, single, kUotArchives)) return false;
  useWoceSources(setHydrographicVariables, 0, kUotSources);
  SelectionCriteria domain;
  if (!askImportOptions(menuId, interactive, {.domain = &domain, .subsampling = true})) return true;

  const ImportInputsEnd end = forEachImportInput(path, single, kUotArchives, [&](const ImportInput& input) {
    const std::string cruise = uotCruiseLabel(input.listed);
    const std::string top = unpackedTop(input.staged->folder);
    int64_t size = 0;
    const std::vector<std::string> files = matchingFiles(top, ".nc", &size);
    // An archive without netCDF data starts no import, but its folder is still removed below.
    if (size != 0) {
      beginImport(nullptr, &input.listed, 0, menuId);
      state.fileSize = size;
      // The chosen domain is set again for each archive, after beginImport; both tests in the loop
      // read it from the selection.
      selection().criteria = domain;
      for (const std::string& name : files) {
        if (readUotNetCdf(top + name, *this, work, cruise) != 1) continue;
        letEventsThrough();
        // The order matters: the station as a whole is tested first, then keepSamplesInRange cuts
        // work down to the samples in range, and only a station with samples left is stored.
        if (stationMatchesCriteria(1, work, selection().criteria, selection().polygon, 1) &&
            work.keepSamplesInRange(selection().criteria) > 0 && storeImportedStation(work) == 1)
          break;
      }
      finishImport(single ? interactive : 0);
    }
    // Done for each archive before the next one, so that unpacked files do not pile up in the
    // temporary directory.
    removeDirectory(host(), host().temporaryDirectory(), input.staged->folder, "Deleting netCDF files...");
    return true;
  });
  return endedByUser(end);
}

}  // namespace qel
