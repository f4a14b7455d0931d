// The cruise-id file (.cid): for every station the index of its inventory
// record, in the byte order of the collection's station files.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bromlet/byteorder.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/replace_file.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"

namespace qel {

std::vector<int32_t> RCollection::readCruiseIds(int mode) {
  std::vector<int32_t> ids(static_cast<size_t>(std::max(stationCount, 0)), 0);
  const bromlet::ByteOrder order = fileByteOrder();
  const size_t bytes = 4 * ids.size();
  if (mode == 0) {
    if (std::FILE* f = platform::openRegularStream(paths.basePath + ".cid", "rb")) {
      // A shorter file leaves the remaining ids 0.
      std::vector<unsigned char> raw(bytes, 0);
      const size_t got = std::fread(raw.data(), 1, bytes, f);
      std::fclose(f);
      bromlet::RecordReader r(raw.data(), got - got % 4, order);
      for (size_t i = 0; i < got / 4; ++i) ids[i] = r.i32(4 * i);
      return ids;
    }
  }
  if (cruises.empty()) return ids;
  // Each station goes to the last record of its cruise label and type whose
  // station range holds it; a station no record claims, or whose header
  // cannot be read, keeps 0.
  std::unordered_map<std::string, std::vector<int32_t>> records;
  for (size_t i = 0; i < cruises.size(); ++i)
    records[std::string(cruises[i].label) + '\0' + cruises[i].type].push_back(static_cast<int32_t>(i));
  StationHeader h;
  StationHeaderScan headers(*this);
  for (int s = 1; s <= stationCount; ++s) {
    if (headers.read(s, h, nullptr) != 0) continue;
    const auto found = records.find(std::string(h.cruise) + '\0' + h.type);
    if (found == records.end()) continue;
    for (int32_t i : found->second)
      if (s >= cruises[i].firstStation && s <= cruises[i].lastStation) ids[s - 1] = i;
  }
  if (dataSource == 1 && writable == 1) writeCruiseIds(ids);
  return ids;
}

std::string RCollection::cruiseIdBytes(const std::vector<int32_t>& ids) const {
  std::string raw(4 * ids.size(), '\0');
  bromlet::RecordWriter w(reinterpret_cast<unsigned char*>(raw.data()), raw.size(), fileByteOrder());
  for (size_t i = 0; i < ids.size(); ++i) w.i32(4 * i, ids[i]);
  return raw;
}

bool RCollection::companionWritable(const char* extension) const {
  return platform::notRegularFileError(paths.basePath + extension) == 0;
}

int RCollection::writeCruiseIds(const std::vector<int32_t>& ids) {
  if (!companionWritable(".cid") || replaceFile(paths.basePath + ".cid", cruiseIdBytes(ids))) return 1;
  platform::showMessage(platform::MessageIcon::Warning, paths.basePath,
                        "Could not write the cruise-id file " + paths.basePath + ".cid!\n\n" +
                            describeFileFailure(lastFileFailure()) + ".");
  return 0;
}

}  // namespace qel
