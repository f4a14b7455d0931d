/*
 * Keeps the layer records of a set in a fixed array with a separate count, and finds the layer
 * files a folder offers. addMapLayer asks a position helper where a name belongs, then overwrites
 * the record there or opens a gap for it. Array order matters for the numbered sets, so records
 * should go in and out through these functions.
 */
#include "qelmp/views/map/map_layer_sets.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "platform/qt_paths.h"

namespace qel {
namespace {

// The depth a layer's name begins with, as "%d" reads it ("1500m.cdt").
std::optional<int> leadingNumber(const char* name) {
  int n = 0;
  if (platform::csscanf(name, "%d", &n) != 1) return std::nullopt;
  return n;
}

// Where fileName goes in a set that keeps numbered layers in order:
// deepest first (descending) or lowest first; unnumbered names go first.
int orderedPosition(const MapLayer* records, int count, const char* fileName, bool descending) {
  const std::optional<int> n = leadingNumber(fileName);
  if (!n) return 0;
  // An equal number stops the search too, so a name already there can be found and replaced.
  // Descending, 2000m against 3000m and 1000m passes the first and returns 1.
  for (int i = 0; i < count; ++i) {
    const std::optional<int> m = leadingNumber(records[i].fileName);
    if (m && (descending ? *m <= *n : *m >= *n)) return i;
  }
  return count;
}

int namedPosition(const MapLayer* records, int count, const char* fileName) {
  for (int i = 0; i < count; ++i)
    if (std::strcmp(records[i].fileName, fileName) == 0) return i;
  return count;
}

}  // namespace

int addMapLayer(MapLayer* records, int32_t& count, int set, const char* fileName, int lineColor, int lineWidth,
                int lineStyle, int fillColor) {
  // Must come before the shift below, which writes one record past the current count.
  if (count >= MAX_MAP_LAYERS) {
    platform::showMessage(platform::MessageIcon::Information, "Maximum number of layers reached!",
                          "Could not add some (or all) layers!");
    return 0;
  }
  int p = 0;
  switch (set) {
    case kLayerSetBathymetry: p = orderedPosition(records, count, fileName, true); break;
    case kLayerSetTopography: p = orderedPosition(records, count, fileName, false); break;
    default: p = namedPosition(records, count, fileName); break;
  }
  // p equal to count means append, and is tested first because no record is in use there. A
  // different name at p moves the tail up one place, from the back since the ranges overlap.
  if (p >= count || std::strcmp(records[p].fileName, fileName) != 0) {
    std::move_backward(records + p, records + count, records + count + 1);
    ++count;
  }
  MapLayer& layer = records[p];
  // Clears what a replaced or shifted record left behind before the new values go in.
  layer = MapLayer{};
  std::snprintf(layer.fileName, sizeof layer.fileName, "%s", fileName);
  layer.lineColor = lineColor;
  layer.lineStyle = lineStyle;
  layer.lineWidth = lineWidth;
  layer.fillColor = fillColor;
  return 1;
}

void removeMapLayer(MapLayer* records, int32_t& count, int index) {
  // An index outside the records in use is ignored; otherwise later records move down and keep
  // their order.
  if (index < 0 || index >= count) return;
  std::move(records + index + 1, records + count, records + index);
  --count;
}

std::string layerFolderPath(const std::string& coastDataDir, const std::string& coastlineSet, const char* folder) {
  // No separator is added here, so coastlineSet must end with its own '/' when a folder follows. A
  // null or empty folder gives the data set's own folder.
  std::string path = coastDataDir + coastlineSet;
  if (folder && folder[0] != '\0') path += std::string(folder) + "/";
  return path;
}

std::vector<std::string> availableLayerFiles(const std::string& folderPath) {
  // Only names the stored "<name>.cdt" reaches again on a case-sensitive system.
  QDir folder(platform::pathToQString(folderPath));
  folder.setFilter(QDir::Files | QDir::Readable | QDir::CaseSensitive);
  const QStringList files = folder.entryList(QStringList{"*.cdt"}, folder.filter(), QDir::Name | QDir::IgnoreCase);
  std::vector<std::string> names;
  for (const QString& file : files) {
    // Cuts at the last dot, so "a.b.cdt" gives "a.b". Names over the length limit are left out
    // rather than shortened, as a shortened name would not lead back to its file.
    std::string name = platform::pathFromQString(file.left(file.lastIndexOf('.')));
    if (static_cast<int>(name.size()) <= kMaxLayerNameLength) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace qel
