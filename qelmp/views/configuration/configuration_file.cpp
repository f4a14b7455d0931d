/*
 * Turns the view state into one sequential stream of blocks and back. Saving runs the write
 * helpers in a fixed order into a memory sink and hands the bytes over as a file at the end;
 * loading walks the same order through a shared Reader, which holds the position, the format
 * version and the byte order. Apart from the labels tail the blocks carry no tag or offset, so a
 * helper that takes a wrong number of bytes shifts whatever follows. Head, version and labels are
 * checked before anything changes; after that the blocks go straight into the view model and the
 * collection, and a later failure does not roll them back.
 */
#include "qelmp/views/configuration/configuration_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "bromlet/files.h"
#include "bromlet/paths.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "qelmp/collection/collection_paths.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/coverage_rule.h"
#include "qelmp/collection/derived_data.h"
#include "qelmp/collection/meta_conversions.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/collection/user_file.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_set_key.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/configuration/configuration_derived.h"
#include "qelmp/views/configuration/gobject_block.h"
#include "qelmp/views/model/byte_stream.h"
#include "qelmp/views/model/collection_records.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/old_map_records.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {

using bromlet::ByteOrder;

namespace {

// These widths are part of the file format, so a change makes existing files unreadable. With them
// the head is 8 + 31 + 4 = 43 bytes: format tag, collection name, view mode.
constexpr int kNameField = 31;
constexpr int kSectionField = 256;
constexpr int kOldSectionField = 31;
// Skipped behind the range of each stored variable in formats up to 24; later formats do not have
// these bytes.
constexpr int kDisplayEntrySize = 12;
// The kind of derived variable whose param is the number of patch definitions. The file has no
// separate count for them.
constexpr int kPatchesKind = 17;
// For these kinds param and the label of the first dependency go to parseReferenceDate on loading,
// which fills the variable's time reference.
constexpr int kTimeKinds[] = {48, 49};

// Both buffers hold kPathCapacity characters, so the path is cut to one less to leave room for the
// NUL.
std::string directoryOf(const std::string& path) {
  char dir[bromlet::kPathCapacity], name[bromlet::kPathCapacity];
  bromlet::dcmpnam(path.substr(0, bromlet::kPathCapacity - 1).c_str(), dir, name);
  return dir;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ---- writing --------------------------------------------------------------

void writeHead(ByteSink& out, const CollectionPaths& paths, int viewMode) {
  out.text("CFG1.31", 8);
  out.text(paths.name, kNameField);
  out.i32(viewMode);
}

// Stations are numbered from 1 here. False when an entry cannot be read; saveConfiguration then
// gives up before a file is written.
bool writePickedStations(ByteSink& out, PickedStations& picked) {
  out.i32(picked.count());
  for (int k = 1; k <= picked.count(); ++k) {
    SelListEntry e;
    if (!picked.read(k, e)) return false;
    encodeSelListEntry(e, out.reserve(kStationListEntrySize), out.order());
  }
  return true;
}

void writeMapAndWindows(ByteSink& out, const ViewModel& v) {
  encodeMapSettings(v.map, out.reserve(kMapSettingsSize), out.order());
  for (int s = 0; s < kMapLayerSetCount; ++s) {
    const int n = std::clamp(v.map.layerCount[s], 0, MAX_MAP_LAYERS);
    for (int i = 0; i < n; ++i) encodeMapLayer(v.layerSets.layers[s][i], out.reserve(kMapLayerSize), out.order());
  }
  // The counts of all modes stand together before the first window record, because readWindows
  // checks them as a group before it takes any record.
  for (int m = 0; m < kWindowModes; ++m) out.i32(v.windowCounts[m]);
  for (int m = 0; m < kWindowModes; ++m)
    for (int n = 1; n <= std::clamp(v.windowCounts[m], 0, kMaxWindows); ++n)
      encodeWindowSettings(v.window(m, n), out.reserve(kWindowSettingsSize), out.order());
  // Gridding records exist for the modes from kViewScatter to kViewSurface. Each is followed
  // directly by its own contour levels, so the level count has to be known before the next record
  // can be found.
  for (int m = kViewScatter; m <= kViewSurface; ++m) {
    for (int n = 1; n <= std::clamp(v.windowCounts[m], 0, kMaxWindows); ++n) {
      // The accessors are called through a non-const reference, but nothing is assigned through
      // it: g is a copy, and the levels are merely read.
      auto& model = const_cast<ViewModel&>(v);
      GriddingProperties g = model.griddingOf(m, n);
      // Clamped before encoding, so that the stored count equals the number of level records
      // behind it: a count of -2 is written as 0 with no levels.
      g.levelCount = std::clamp(g.levelCount, 0, kMaxContourLevels);
      encodeGriddingProperties(g, out.reserve(kGriddingPropertiesSize), out.order());
      const ContourLevelDef* levels = model.levelsOf(m, n);
      for (int j = 0; j < g.levelCount; ++j)
        encodeContourLevelDef(levels[j], out.reserve(kContourLevelDefSize), out.order());
    }
  }
}

// The path is stored relative to the directory of the configuration file, so the two can be moved
// together. Without a section path the field is still written, filled from an empty string, to
// keep its fixed width.
void writeSectionPath(ByteSink& out, const ViewModel& v, const std::string& cfgPath) {
  char rel[bromlet::kPathCapacity] = {};
  if (v.section.path[0] != '\0') {
    const std::string dir = directoryOf(cfgPath);
    const std::string full(v.section.path, strnlen(v.section.path, bromlet::kPathCapacity - 1));
    bromlet::PathFull2Rel(rel, full.c_str(), dir.c_str());
  }
  out.text(rel, kSectionField);
}

void writeCriteria(ByteSink& out, StationSelection& selection) {
  // This clears the change marks of the live selection, not just those in the file, which is why
  // the selection is not const.
  selection.criteria.stationCriteriaChanged = 0;
  selection.criteria.sampleCriteriaChanged = 0;
  encodeSelectionCriteria(selection.criteria, out.reserve(kSelectionCriteriaSize), out.order());
  // The polygon follows only when it is in use: the count, then all longitudes, then all
  // latitudes. Five vertices take 4 + 5 * 8 = 44 bytes. readCriteria decides by the same value
  // whether to expect them.
  if (selection.criteria.usePolygon != 1) return;
  const int n = std::clamp(selection.polygon.count, 0, kPolygonCapacity);
  out.i32(n);
  for (int i = 0; i < n; ++i) out.f32(selection.polygon.lon[i]);
  for (int i = 0; i < n; ++i) out.f32(selection.polygon.lat[i]);
}

// Takes param of the last patches variable among the derived ones, as readVariables does, and 0
// when there is none. Both sides have to agree on this, since the number of patch records is not
// written.
int patchCountOf(const RCollection& c) {
  int count = 0;
  for (int i = c.variables().storedVarCount + 1; i <= c.variables().varCount && i < kVariableSlots; ++i)
    if (c.variables().vars[i].kind == kPatchesKind) count = c.variables().vars[i].param;
  return std::clamp(count, 0, kPatchSlots);
}

void writeVariables(ByteSink& out, const RCollection& c) {
  out.i32(c.variables().storedVarCount);
  // Starts at slot 0, so there is one entry more than stored variables: 5 variables give 6 entries
  // of 12 bytes, 72 in all.
  for (int i = 0; i <= c.variables().storedVarCount; ++i) {
    out.i32(c.variables().vars[i].position);
    out.f32(c.variables().vars[i].rangeMin);
    out.f32(c.variables().vars[i].rangeMax);
  }
  const int derived = std::max(0, c.variables().varCount - c.variables().storedVarCount);
  out.i32(derived);
  // Derived variables are written as whole definitions, while the stored ones above get just
  // position and range, because the collection itself supplies the rest.
  for (int i = c.variables().storedVarCount + 1; i <= c.variables().varCount; ++i)
    encodeVariableDef(c.variables().vars[i], out.reserve(kVariableDefSize), out.order());
  const int expressions = std::clamp(c.variables().macroVarCount, 0, kMacroSlots);
  out.i32(expressions);
  for (int i = 0; i < expressions; ++i) out.bytes(c.variables().derived.macroTexts[i].data(), kMacroTextSize);
  const int iso = std::clamp(c.variables().isoVarCount, 0, kIsoSurfaceSlots);
  out.i32(iso);
  for (int i = 0; i < iso; ++i)
    encodeIsoSurfaceVar(c.variables().isoVars[i], out.reserve(kIsoSurfaceVarSize), out.order());
  for (int i = 0; i < patchCountOf(c); ++i)
    encodePatchDefinition(c.patches.entries[i], out.reserve(kPatchDefinitionSize), out.order());
}

void writeSettings(ByteSink& out, const ViewModel& v, const CoverageRule& coverage, const ViewFlags& flags) {
  // Written as single bytes rather than an int32, so it looks the same in both byte orders.
  // readSettings skips these four bytes.
  const unsigned char shown[4] = {static_cast<unsigned char>(flags.showGazetteer ? 1 : 0), 0, 0, 0};
  out.bytes(shown, 4);
  out.text(v.gazetteer.gazetteerName, sizeof v.gazetteer.gazetteerName);
  out.text(v.gazetteer.typeFilter, sizeof v.gazetteer.typeFilter);
  out.i32(v.gazetteer.markerColor);
  out.f32(v.gazetteer.markerSize);
  out.i32(coverage.minCoverageLevels);
  out.i32(coverage.minCoveragePercent);
  out.f32(coverage.gapBase);
  out.f32(coverage.gapFactor);
  out.f32(coverage.gapMax);
}

// ---- the stored variables the file was saved for -------------------------
//
// Derived variables, windows and iso-surface variables name variables by
// number; after the stored list has changed those numbers mean other
// variables. Behind the last block of the format the writer adds the labels
// of the stored variables, as a tail that readers of the format do not look
// at: n labels of 61 bytes, int32 n, the 8-byte tag "QELVARS" (NUL-ended).
constexpr char kLabelsTag[8] = "QELVARS";
// Taken from the member, so resizing VariableDef::label also changes the layout of the tail, and
// tails already written no longer match.
constexpr size_t kLabelField = sizeof(VariableDef::label);

// The count written before the tag, in either byte order; -1 when it fits neither.
int storedLabelCount(const unsigned char* p) {
  // The tail is examined before the body, when the byte order of the file may still be open, so
  // the count settles its own order. A 5 from the other order reads as 83886080, too large for a
  // list of variables, and the second attempt gives 5.
  for (const bromlet::ByteOrder order : {bromlet::ByteOrder::Little, bromlet::ByteOrder::Big}) {
    const int32_t n = bromlet::RecordReader(p, 4, order).i32(0);
    if (n >= 0 && n <= kMaxVariables) return n;
  }
  return -1;
}

// The tail with the collection's stored variables.
void writeStoredVariableLabels(ByteSink& out, const RCollection& c) {
  const int n = std::clamp(c.variables().storedVarCount, 0, kMaxVariables);
  // Slot 0 is left out here, unlike in the range entries of writeVariables. The count goes behind
  // the labels so that the tail can be found from the end of the file.
  for (int v = 1; v <= n; ++v) out.text(c.variables().vars[static_cast<size_t>(v)].label, kLabelField);
  out.i32(n);
  out.bytes(kLabelsTag, sizeof kLabelsTag);
}

// Whether the last `length` bytes of the file are exactly one tail.
bool isWholeLabelsTail(size_t length, const std::string& bytes) {
  // The length passed in is what the body left unread. Equality with the computed size shows that
  // the body ended exactly where the labels begin: 3 labels need 3 * 61 + 4 + 8 = 195 bytes, and
  // 194 or 196 are refused.
  if (length < sizeof kLabelsTag + 4 || bytes.size() < length ||
      std::memcmp(bytes.data() + bytes.size() - sizeof kLabelsTag, kLabelsTag, sizeof kLabelsTag) != 0)
    return false;
  const int n = storedLabelCount(reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size() -
                                 sizeof kLabelsTag - 4);
  return n >= 0 && length == static_cast<size_t>(n) * kLabelField + 4 + sizeof kLabelsTag;
}

// False when the bytes end with a tail whose labels differ from the
// collection's stored variables (or are another number of them).
bool storedVariableLabelsMatch(const std::string& bytes, const RCollection& c) {
  // A file without the tag counts as a match, since it has nothing to compare; that lets formats
  // written without a tail through.
  const size_t size = bytes.size();
  if (size < sizeof kLabelsTag + 4 ||
      std::memcmp(bytes.data() + size - sizeof kLabelsTag, kLabelsTag, sizeof kLabelsTag) != 0)
    return true;
  const auto* end = reinterpret_cast<const unsigned char*>(bytes.data()) + size - sizeof kLabelsTag;
  const int n = storedLabelCount(end - 4);
  // The claimed labels must fit into the file, otherwise the pointer computed below would lie
  // before the start of the bytes.
  if (n < 0 || static_cast<size_t>(n) * kLabelField + 4 + sizeof kLabelsTag > size) return false;
  if (n != c.variables().storedVarCount) return false;
  const char* labels = reinterpret_cast<const char*>(end) - 4 - static_cast<ptrdiff_t>(n * kLabelField);
  // Compared position by position and case-sensitively. The same labels in another order do not
  // match, because the numbers in the file would then mean other variables.
  for (int v = 1; v <= n; ++v) {
    const char* stored = labels + (v - 1) * kLabelField;
    if (std::string(stored, strnlen(stored, kLabelField)) != c.variables().vars[static_cast<size_t>(v)].label)
      return false;
  }
  return true;
}

// ---- reading --------------------------------------------------------------

struct Reader {
  // The one read position shared by the blocks: each helper starts where the previous one stopped.
  ByteSource in;
  // The number from the head. Within the body it lies between 19 and 31 and selects record sizes,
  // decoders and the blocks that exist.
  int version;
  bool swap;  // the file's order differs from the host's
  // Sets the order opposite to the host's instead of toggling it, so a second call changes
  // nothing.
  void flip() {
    swap = true;
    in.setOrder(otherOrder(bromlet::hostByteOrder()));
  }
};

bool readPickedStations(Reader& r, PickedStations& picked) {
  // The four bytes are kept as they are, so they can be decoded a second time after the byte order
  // has changed.
  const unsigned char* word = r.in.take(4);
  if (!word) return false;
  int32_t count = bromlet::RecordReader(word, 4, r.in.order()).i32(0);
  // A count outside 0 to 500 is the sign of a file from the other byte order: 3 stations read as
  // 50331648, and after the flip as 3. A count of 0 tells nothing, and readMapBlock makes a
  // further test.
  if (count < 0 || count > kMaxPickedStations) {
    r.flip();
    count = bromlet::RecordReader(word, 4, r.in.order()).i32(0);
  }
  // The other byte order did not make it a count either: a damaged file.
  if (count < 0 || count > kMaxPickedStations) return false;
  const unsigned char* records = r.in.take(static_cast<size_t>(count) * kStationListEntrySize);
  if (!records) return false;
  // The old stations are dropped only after the whole run of records is known to be present, so a
  // truncated list leaves them in place.
  picked.clear();
  for (int k = 0; k < count; ++k) {
    if (!picked.append(decodeSelListEntry(records + k * kStationListEntrySize, r.in.order()))) return false;
  }
  return true;
}

bool readMapBlock(Reader& r, ViewModel& v, int viewMode) {
  const size_t size = storedMapRecordSize(r.version);
  const unsigned char* p = r.in.take(size);
  if (!p) return false;
  int32_t first = 0;
  // Copied in host order on purpose. It is the last test of the byte order, for files whose mode
  // and station count read the same both ways: a 2 from the other order shows up here as 33554432.
  std::memcpy(&first, p, 4);
  if (first > 10 && !r.swap) r.flip();
  if (r.version >= 29) {
    v.map = decodeMapSettings(p, r.in.order());
    for (int s = 0; s < kMapLayerSetCount; ++s) {
      // Checked before the loop because the count indexes a fixed array of layers.
      if (v.map.layerCount[s] < 0 || v.map.layerCount[s] > MAX_MAP_LAYERS) return false;
      for (int i = 0; i < v.map.layerCount[s]; ++i) {
        const unsigned char* layer = r.in.take(kMapLayerSize);
        if (!layer) return false;
        v.layerSets.layers[s][i] = decodeMapLayer(layer, r.in.order());
      }
    }
    return true;
  }
  // Formats up to 28 have no separate layer records, so the single map record is handed on to fill
  // both the map settings and the layer sets.
  upgradeOldMapRecord(p, size, r.version, viewMode, r.in.order(), v.map, v.layerSets);
  return true;
}

bool readWindows(Reader& r, ViewModel& v) {
  // Read into a local array first: the model keeps its window counts unless all of the new ones
  // are in range.
  int32_t counts[kWindowModes];
  for (int32_t& n : counts) {
    if (!r.in.i32(n)) return false;
    if (n < 0 || n > kMaxWindows) return false;
  }
  std::copy(std::begin(counts), std::end(counts), v.windowCounts);
  const size_t size = storedWindowRecordSize(r.version);
  for (int m = 0; m < kWindowModes; ++m) {
    for (int n = 1; n <= counts[m]; ++n) {
      const unsigned char* p = r.in.take(size);
      if (!p) return false;
      v.window(m, n) = decodeStoredWindowRecord(p, r.version, r.in.order());
    }
  }
  return true;
}

// Older windows had no plot modes beyond symbols; what they stored there means nothing now.
void resetPlotModesForOldConfig(ViewModel& v) {
  for (int m = kViewScatter; m <= kViewSurface; ++m) {
    for (int n = 1; n <= v.windowCounts[m]; ++n) {
      WindowSettings& w = v.window(m, n);
      // Two combinations keep the plot mode they stored: section windows with xVar 0 and a zVar,
      // and surface windows with xVar 0, yVar 1 and a zVar. A surface window with 0, 1, 5 is left
      // alone, one with 2, 1, 5 is reset.
      if (m == kViewSection && w.xVar == 0 && w.zVar != 0) continue;
      if (m == kViewSurface && w.xVar == 0 && w.yVar == 1 && w.zVar != 0) continue;
      w.plotMode = 0;
      w.xScaleLength = 2.0f;
      w.yScaleLength = 2.0f;
      w.symbolSize = 0.9f;
    }
  }
}

// Relies on the window counts set by readWindows. Formats up to 23 stored no gridding for scatter
// windows, so every scatter slot gets defaults and reading starts with the section windows.
bool readGridding(Reader& r, ViewModel& v) {
  int firstMode = kViewScatter;
  if (r.version <= 23) {
    resetPlotModesForOldConfig(v);
    for (int n = 1; n <= kMaxWindows; ++n) setDefaultGridding(v.griddingOf(kViewScatter, n));
    firstMode = kViewSection;
  }
  for (int m = firstMode; m <= kViewSurface; ++m) {
    for (int n = 1; n <= v.windowCounts[m]; ++n) {
      GriddingProperties& g = v.griddingOf(m, n);
      g = GriddingProperties{};
      const unsigned char* p = r.in.take(kGriddingPropertiesSize);
      if (!p) return false;
      g = decodeGriddingProperties(p, r.in.order());
      // The levels go into a fixed array, so the count is refused before the first of them is
      // read.
      if (g.levelCount < 0 || g.levelCount > kMaxContourLevels) return false;
      ContourLevelDef* levels = v.levelsOf(m, n);
      for (int j = 0; j < g.levelCount; ++j) {
        const unsigned char* lp = r.in.take(kContourLevelDefSize);
        if (!lp) return false;
        levels[j] = decodeContourLevelDef(lp, r.in.order());
      }
    }
  }
  return true;
}

bool readSectionPath(Reader& r, ViewModel& v, const std::string& cfgPath) {
  const int field = r.version <= 24 ? kOldSectionField : kSectionField;
  const unsigned char* p = r.in.take(field);
  if (!p) return false;
  // The field may be filled to its last byte without a NUL, hence the bounded length.
  const std::string rel(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), field));
  char full[bromlet::kPathCapacity] = {};
  // Resolved against the place where the configuration file is now, which undoes the relative form
  // made by writeSectionPath. An empty field gives an empty path.
  if (!rel.empty()) bromlet::PathRel2Full(rel.c_str(), full, directoryOf(cfgPath).c_str());
  std::memset(v.section.path, 0, sizeof v.section.path);
  std::strncpy(v.section.path, full, sizeof v.section.path - 1);
  return true;
}

bool readCriteria(Reader& r, RCollection& c) {
  // A full record of current criteria is laid out first and the stored bytes are copied over its
  // front. It is encoded in the order of the file, so that old and new bytes decode together.
  unsigned char record[kSelectionCriteriaSize];
  int stored = kSelectionCriteriaSize;
  if (r.version <= 23) {
    stored = 400;
    // Formats up to 23 supply the first 400 bytes. Resetting beforehand gives the remainder
    // defaults instead of what was last in use.
    c.resetSelectionCriteria(c.selection.criteria);
  } else if (r.version <= 28) {
    stored = 416;
  }
  // The bytes a version did not store keep the values in memory.
  encodeSelectionCriteria(c.selection.criteria, record, r.in.order());
  const unsigned char* p = r.in.take(stored);
  if (!p) return false;
  std::memcpy(record, p, stored);
  SelectionCriteria criteria = decodeSelectionCriteria(record, r.in.order());
  // No polygon is read for these formats; a leftover 1 would make the code below take bytes of the
  // next block for vertices.
  if (r.version >= 24 && r.version <= 28) criteria.usePolygon = 0;
  if (criteria.usePolygon == 1) {
    int32_t n = 0;
    if (!r.in.i32(n) || n < 0 || n > kPolygonCapacity) return false;
    SelectionPolygon& poly = c.selection.polygon;
    for (int i = 0; i < n; ++i)
      if (!r.in.f32(poly.lon[i])) return false;
    for (int i = 0; i < n; ++i)
      if (!r.in.f32(poly.lat[i])) return false;
    // Count and criteria are set after the last coordinate has been read, so a truncated polygon
    // does not become the active one.
    poly.count = n;
  }
  c.selection.criteria = criteria;
  // Works on the criteria just stored and therefore has to follow the assignment.
  parseStationLabelRange(c.selection.criteria);
  return true;
}

bool readVariables(Reader& r, RCollection& c, int& storedInFile, VariableSetKey key) {
  VariableSet& set = c.variablesToWrite(key);
  // Formats up to 24 do not store the number of basic variables, so the collection's own number is
  // assumed. That holds because loadConfigurationBytes refuses such files when they carry another
  // collection's name.
  int32_t nBasic = set.storedVarCount;
  if (r.version >= 25 && !r.in.i32(nBasic)) return false;
  if (nBasic < 0 || nBasic > kMaxVariables) return false;
  storedInFile = nBasic;
  for (int i = 0; i <= nBasic; ++i) {
    VariableDef& d = set.vars[i];
    if (!r.in.i32(d.position) || !r.in.f32(d.rangeMin) || !r.in.f32(d.rangeMax)) return false;
    if (r.version <= 24 && !r.in.skip(kDisplayEntrySize)) return false;
  }
  int32_t derived = 0;
  if (!r.in.i32(derived)) return false;
  // Derived variables go behind the collection's stored ones, whatever number the file was saved
  // with. With 10 stored variables and 3 derived ones, slots 11 to 13 are filled and varCount
  // becomes 13.
  const int s = set.storedVarCount;
  if (derived < 0 || s + derived > kMaxVariables) return false;
  int patches = 0;
  for (int k = 1; k <= derived; ++k) {
    const unsigned char* p = r.in.take(kVariableDefSize);
    if (!p) return false;
    VariableDef& d = set.vars[s + k];
    d = decodeVariableDef(p, r.in.order());
    if (d.kind == kPatchesKind) patches = d.param;
    if (std::find(std::begin(kTimeKinds), std::end(kTimeKinds), d.kind) != std::end(kTimeKinds)) {
      // The number comes from the file and is checked before it is used as an index; outside the
      // slots the label is empty.
      const int source = d.deps[0];
      const char* label = source >= 0 && source < kVariableSlots ? set.vars[source].label : "";
      parseReferenceDate(d.param, set.derived.timeReferences[s + k], label);
    }
  }
  set.varCount = s + derived;
  if (patches < 0 || patches > kPatchSlots) return false;

  int32_t expressions = 0;
  if (!r.in.i32(expressions) || expressions < 0 || expressions > kMacroSlots) return false;
  set.macroVarCount = expressions;
  for (int i = 0; i < expressions; ++i) {
    const unsigned char* p = r.in.take(kMacroTextSize);
    if (!p) return false;
    // One line per formula: cut at the first line end, drop stray carriage returns.
    std::string text(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), kMacroTextSize - 1));
    text = text.substr(0, text.find('\n'));
    // Cuts at the first carriage return as well, so "a+b\r\nc" becomes "a+b". Without a match find
    // gives npos, and substr keeps the whole text.
    text = text.substr(0, text.find('\r'));
    auto& slot = set.derived.macroTexts[i];
    // Clearing first removes the remains of a longer formula. At most kMacroTextSize - 1
    // characters are copied, so a NUL stays at the end.
    slot.fill('\0');
    std::copy(text.begin(), text.end(), slot.begin());
  }

  int32_t iso = 0;
  if (!r.in.i32(iso) || iso < 0 || iso > kIsoSurfaceSlots) return false;
  set.isoVarCount = iso;
  // Record size and decoder change at the same version; the two choices must stay together.
  const int isoSize = r.version <= 27 ? kOldIsoSurfaceVarSize : kIsoSurfaceVarSize;
  for (int i = 0; i < iso; ++i) {
    const unsigned char* p = r.in.take(isoSize);
    if (!p) return false;
    set.isoVars[i] = r.version <= 27 ? decodeOldIsoSurfaceVar(p, r.in.order()) : decodeIsoSurfaceVar(p, r.in.order());
  }

  c.patches.count = patches;
  for (int i = 0; i < patches; ++i) {
    const unsigned char* p = r.in.take(kPatchDefinitionSize);
    if (!p) return false;
    c.patches.entries[i] = decodePatchDefinition(p, r.in.order());
  }
  return true;
}

bool readSettings(Reader& r, ViewModel& v, CoverageRule& coverage) {
  // The values are collected in locals and assigned after the last read has succeeded, so a short
  // block leaves gazetteer and coverage unchanged.
  GazetteerSettings g = v.gazetteer;  // the name filter is not in the file
  const unsigned char* p = nullptr;
  if (!r.in.skip(4)) return false;  // the gazetteer-shown flag is not restored
  if (!(p = r.in.take(sizeof g.gazetteerName))) return false;
  std::memcpy(g.gazetteerName, p, sizeof g.gazetteerName);
  g.gazetteerName[sizeof g.gazetteerName - 1] = '\0';
  if (!(p = r.in.take(sizeof g.typeFilter))) return false;
  std::memcpy(g.typeFilter, p, sizeof g.typeFilter);
  g.typeFilter[sizeof g.typeFilter - 1] = '\0';
  int32_t levels = 0, percent = 0;
  float base = 0, factor = 0, max = 0;
  if (!r.in.i32(g.markerColor) || !r.in.f32(g.markerSize) || !r.in.i32(levels) || !r.in.i32(percent) ||
      !r.in.f32(base) || !r.in.f32(factor) || !r.in.f32(max))
    return false;
  v.gazetteer = g;
  coverage.minCoverageLevels = levels;
  coverage.minCoveragePercent = percent;
  coverage.gapBase = base;
  coverage.gapFactor = factor;
  coverage.gapMax = max;
  return true;
}

int loadConfigurationBody(Reader& r, const std::string& path, ViewModel& v, RCollection& c, PickedStations& picked,
                          ViewFlags& flags, const std::string& storedName, VariableSetKey key) {
  // The head was already examined by loadConfigurationBytes. The mode is read again because its
  // byte order may have been changed since.
  if (!r.in.skip(8 + kNameField)) return 1;
  int32_t mode = 0;
  if (!r.in.i32(mode)) return 1;
  if (mode < kViewMap || mode > kViewSurface) return 1;
  flags.viewMode = mode;
  // Must match the condition in saveConfiguration: the list exists for modes 0 and below, and on
  // reading only from format 20 on.
  if (mode <= 0 && r.version > 19 && !readPickedStations(r, picked)) return 1;
  if (!readMapBlock(r, v, mode)) return 1;
  if (!readWindows(r, v)) return 1;
  if (!readGridding(r, v)) return 1;
  if (!readSectionPath(r, v, path)) return 1;
  if (!readCriteria(r, c)) return 1;
  int storedInFile = 0;
  if (!readVariables(r, c, storedInFile, key)) return 1;
  // Formats 21 to 25 have an annotation block of their own and later ones the general object
  // block. Formats 19 and 20 have neither, so the table is just emptied. The object block comes
  // after map and windows because old legends are converted with the window geometry.
  if (r.version >= 21 && r.version <= 25) {
    readOldAnnotationBlock(r.in, gobjectTable());
  } else if (r.version >= 26) {
    if (readGObjectsBinary(r.in, r.version, gobjectTable(), v, mode) != 0) return 1;
  } else {
    gobjectTable().removeAll();
  }
  if (r.version == 31 && !readSettings(r, v, c.coverage)) return 1;
  // Older formats need no such step: they were refused if the name differed, and their variable
  // count is the collection's own.
  if (r.version >= 25) resetForForeignConfig(c, storedName, storedInFile);
  return 0;
}

}  // namespace

int saveConfiguration(const std::string& base, const ViewModel& v, RCollection& collection, PickedStations& picked,
                      const ViewFlags& flags, int skipAuto, ByteOrder order) {
  const std::string path = base + ".cfg";
  // The whole content is built in memory, so a failing station list ends the save before the file
  // is touched.
  ByteSink out(order);
  writeHead(out, collection.paths, flags.viewMode);
  if (flags.viewMode <= 0 && !writePickedStations(out, picked)) return 1;
  writeMapAndWindows(out, v);
  writeSectionPath(out, v, path);
  writeCriteria(out, collection.selection);
  writeVariables(out, collection);
  writeGObjectsBinary(out, gobjectTable(), skipAuto);
  writeSettings(out, v, collection.coverage, flags);
  // Has to come last, since loading looks for the tail from the end of the file.
  writeStoredVariableLabels(out, collection);
  return writeUserFile(path, out.data()) ? 0 : 1;
}

int loadConfigurationBytes(const std::string& bytes, const std::string& path, ViewModel& v, RCollection& collection,
                           PickedStations& picked, ViewFlags& flags, const ConfigurationContext& context) {
  if (bytes.size() < 8 + kNameField + 4) return kConfigUnreadable;
  const char* head = bytes.data();
  int version = 0;
  // In "CFG1.31" the number starts at index 5, so the digits are '3', '1' and the NUL. If they are
  // not a number the version becomes 0, which is reported as out-dated.
  const char digits[4] = {head[5], head[6], head[7], '\0'};
  if (std::sscanf(digits, "%d", &version) != 1) version = 0;
  const std::string storedName(head + 8, strnlen(head + 8, kNameField));
  // Names are compared without regard to case. The test comes before the version limits, so a
  // format 18 file with another name is reported as belonging to another collection, not as
  // out-dated.
  if (lowered(storedName) != lowered(collection.paths.name) && version < 25) return kConfigOtherCollection;
  Reader r{ByteSource(bytes.data(), bytes.size(), bromlet::hostByteOrder()), version, false};
  int32_t mode = 0;
  std::memcpy(&mode, head + 8 + kNameField, 4);
  // Modes 1 to 3 from the other byte order read as 16777216 or more. A 0 looks the same in both
  // orders, which is why the station count and the map record are tested too.
  if (mode > 3) r.flip();
  if (version < kOldestConfigVersion) return kConfigOutdated;
  if (version > kConfigVersion) return kConfigTooNew;
  // Derived variables and windows name variables by number: a file saved for
  // another list of stored variables would give them other inputs.
  if (context.checkStoredLabels && !storedVariableLabelsMatch(bytes, collection)) return kConfigOtherVariables;
  // From here on the caller's objects are changed.
  if (loadConfigurationBody(r, path, v, collection, picked, flags, storedName, {}) != 0) return kConfigUnreadable;
  // Behind the body: nothing, or the whole tail of the stored variables.
  if (!r.in.atEnd() && !isWholeLabelsTail(r.in.remaining(), bytes)) return kConfigUnreadable;

  const auto setCoast = [&v](const char* set) {
    std::memset(v.map.coastlineSet, 0, sizeof v.map.coastlineSet);
    std::strncpy(v.map.coastlineSet, set, sizeof v.map.coastlineSet - 1);
  };
  // For these formats the coastline set is replaced, whatever the record says.
  if (version <= 25) setCoast("GlobLR/");
  if (v.map.layerCount[3] > 0) {
    // The parts are joined without separators, so the data directory and the set name must end
    // with one, as "GlobLR/" does. The first layer's file stands for the set: when it is missing,
    // the set falls back to "GlobLR/".
    const std::string file = context.coastDataDir + v.map.coastlineSet + v.layerSets.layers[3][0].fileName;
    if (!bromlet::IsFileExisting(file.c_str())) setCoast("GlobLR/");
  }
  VariableSet& set = collection.variablesToWrite({});
  if (CollectionViews* views = collection.views())
    for (int i = 0; i < std::min(4, set.isoVarCount); ++i)
      views->makeIsoSurfaceVarLabel(set.isoVars[i], set.vars.data());
  // The first two iso-surface slots follow the collection's longitude and latitude variables,
  // replacing the numbers stored in the file.
  set.isoVars[0].variable = set.lonVar;
  set.isoVars[1].variable = set.latVar;
  return kConfigLoaded;
}

int loadConfiguration(const std::string& base, ViewModel& model, RCollection& collection, PickedStations& picked,
                      ViewFlags& flags, const ConfigurationContext& context) {
  const std::string path = base + ".cfg";
  std::string content;
  if (!platform::readRegularFile(path, content)) return kConfigUnreadable;
  return loadConfigurationBytes(content, path, model, collection, picked, flags, context);
}

int loadConfigurationChecked(const std::string& base, ViewModel& model, RCollection& collection,
                             PickedStations& picked, ViewFlags& flags, const ConfigurationContext& context,
                             const std::string& caption, bool showMessages, RedrawRequest& changed) {
  // Cleared before loading, because the load itself can mark the configuration as changed when it
  // has to remove variables.
  model.configChange = ConfigChange::None;
  const int code = loadConfigurationWithDerived(base, model, collection, picked, 1, flags, context, changed);
  if (code == kConfigLoaded) {
    // A base name or section path without a directory part gives an empty string; the collection's
    // directory is used then.
    const auto orCollectionDir = [&](std::string dir) { return dir.empty() ? collection.paths.directory : dir; };
    collection.paths.configDir = orCollectionDir(directoryOf(base));
    collection.paths.sectionDir = orCollectionDir(directoryOf(model.section.path));
  } else if (code > 0 && showMessages) {
    // Reached for positive codes only. The negated codes of a collection without stations are
    // returned without a message.
    platform::showMessage(platform::MessageIcon::Information, caption,
                          "Configuration file  " + base + "  " + configurationLoadReason(code));
  }
  return code;
}

// The texts complete a sentence that begins with the file name. Negated codes end in the default
// branch and give an empty string.
const char* configurationLoadReason(int code) {
  switch (code) {
    case kConfigUnreadable: return "not found!";
    case kConfigOutdated: return "is out-dated!";
    case kConfigOtherCollection: return "belongs to different collection!";
    case kConfigTooNew: return "not supported by installed QEL version!\n\nUpgrade to the latest QEL version.";
    case kConfigOtherVariables: return "was saved for other variables of the collection!";
    default: return "";
  }
}

}  // namespace qel
