// WOCE profiling floats: one gzip-compressed tar archive per float holding a
// netCDF file per profile; each profile becomes one station.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/seawater.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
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

// One gzip-compressed tar archive per float; other lines name nothing.
constexpr ImportInputRule kFloatArchives{".gz", ArchiveUnpacking::GzipTar, OtherImportLines::Skip};

// The .nc files of the unpacked archive, sorted by name ignoring case, and
// their total size.
std::vector<fs::path> profileFiles(const std::string& folder, int64_t& total) {
  std::vector<fs::path> files;
  total = 0;
  std::error_code ec;
  // The error_code forms do not throw: a folder that cannot be opened gives an empty list, and an
  // error on the way ends the walk with the files found so far.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    // symlink_status does not follow links, so a link to a .nc file is passed over.
    if (it->symlink_status(ignored).type() != fs::file_type::regular ||
        whp::lowerCase(it->path().extension().string()) != ".nc") continue;
    files.push_back(it->path());
    total += static_cast<int64_t>(it->file_size(ignored));
  }
  // The directory walk has no defined order, and stations are stored in the order of this list.
  // Only file names are compared, not the folders they lie in.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return whp::lowerCase(a.filename().string()) < whp::lowerCase(b.filename().string());
  });
  return files;
}

}  // namespace

int readProfilingFloatNetCdf(const std::string& path, CollectionImport& run, RStation& st) {
  woce::resetStation(st);
  StationHeader& h = st.header;
  woce::NetCdfInput nc(path, run.shownInput(path));
  if (!nc.isOpen()) {
    nc.reportOpenFailure();
    return 0;
  }
  std::string label = "unknown";
  // At most 20 characters are taken before trimming; without the attribute the label stays
  // "unknown".
  if (std::string text; nc.textAttribute("station_number", text)) label = woce::stripped(text.substr(0, 20));
  setHeaderText(h.station, sizeof h.station, label.c_str());
  setHeaderText(h.type, sizeof h.type, "C");

  size_t levels = 0;
  std::vector<int> date;
  std::vector<int> time;
  std::vector<float> lon;
  std::vector<float> lat;
  // The level count is checked first because it sizes every later column; its upper limit also
  // keeps a column's count within int16_t. The reads of exactly one element make the [0] accesses
  // below valid.
  if (!nc.dimensionLength("pressure", levels) || levels == 0 || levels > woce::kMaxProfileLevels ||
      !nc.readInts("woce_date", 1, date) || !nc.readInts("woce_time", 1, time) || !nc.readFloats("longitude", 1, lon) ||
      !nc.readFloats("latitude", 1, lat)) {
    nc.reportProblem("not a float profile: it needs 1 to 20000 pressure levels, woce_date, woce_time, longitude and "
                     "latitude.");
    return 0;
  }
  woce::setHeaderDate(h, woce::splitDateTime(date[0], time[0]));
  // Western longitudes move to the 0 to 360 range: -30.5 becomes 329.5.
  h.lon = lon[0] < 0.0f ? lon[0] + 360.0f : lon[0];
  h.lat = lat[0];

  // Pressures become depths with the station's latitude, so h.lat must be set before this. Missing
  // codes are replaced instead of converted. A file without pressure leaves depth empty and the
  // profile still goes on to be stored.
  std::vector<float> depth;
  if (nc.readFloats("pressure", levels, depth))
    for (float& p : depth)
      p = woce::isProfileMissingCode(p) ? bromlet::xmiss : static_cast<float>(bromlet::calDepth(p, h.lat));
  return woce::finishProfileStation(nc, levels, depth, path, false, run, st);
}

bool CollectionImport::importWoceProfilingFloats(const std::string& path, int interactive, RStation& work, int menuId) {
  const bool single = menuId == cmd::ImportWoceProfilingFloatFile;
  if (!inputsGiven(path, single, kFloatArchives)) return false;
  useWoceSources(setHydrographicVariables, 0, 3);
  if (!askImportOptions(menuId, interactive)) return true;
  const ImportInputsEnd end = forEachImportInput(path, single, kFloatArchives, [&](const ImportInput& input) {
    const std::string base = fs::path(input.staged->name).stem().string();
    int64_t size = 0;
    const std::vector<fs::path> files = profileFiles(input.staged->folder, size);
    // An archive without profiles starts no import, but its unpacked folder is still removed
    // below.
    if (size != 0) {
      beginImport(nullptr, &input.listed, 0, menuId);
      // The total is the size of all .nc files together, since each profile read adds its own file
      // size to bytesRead.
      state.fileSize = size;
      for (const fs::path& file : files) {
        // A file that cannot be used has been reported by the reader; the loop goes on to the next
        // one.
        if (readProfilingFloatNetCdf(file.string(), *this, work) == 1) {
          letEventsThrough();
          const std::string name = file.stem().string();
          // The part of the file name before its first "_" identifies the cruise: base "p15" and
          // file "1901_003.nc" give "p15_1901". A name without "_" is taken whole, because substr
          // accepts npos as a length.
          const std::string cruise = base + "_" + name.substr(0, name.find('_'));
          // The reader sets no cruise, so this has to come before the station is stored.
          setHeaderText(work.header.cruise, sizeof work.header.cruise, cruise.c_str());
          if (storeImportedStation(work) == 1) break;
        }
        // Checked outside the branch above, so an abort also ends the loop after a file that gave
        // no station.
        if (host().runStatus().abortFlag()) break;
      }
      finishImport(single ? interactive : 0);
    }
    removeDirectory(host(), host().temporaryDirectory(), input.staged->folder, "Deleting netCDF files...");
    return true;
  });
  return endedByUser(end);
}

}  // namespace qel
