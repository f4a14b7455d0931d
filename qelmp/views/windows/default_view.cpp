/*
 * Sets up the view a collection starts with: map, bathymetry and coastline layers, and the windows
 * of each mode with their variables and places. setDefaultView is the widest reset; it clears
 * section, derived variables, selection and graphics objects and calls setDefaultMap in between.
 * setDefaultMap also serves alone, and replaces all window settings even when the map's domain and
 * colours are to stay. The layout helpers rely on freshly constructed window records and set only
 * what differs from those. The returned RedrawRequest tells the caller what has to be drawn;
 * nothing is drawn here.
 */
#include "qelmp/views/windows/default_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/window_management.h"

namespace qel {

namespace {

// Stops at size - 1 characters, so the cleared last byte always ends the text and a longer one is
// cut. The size must be at least 1.
void setText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text, size - 1);
}

// All four values are in centimetres, with the offsets first: {2.6, 15.8, 7.0, 3.4} covers 2.6 to
// 9.6 across and 15.8 to 19.2 in height.
struct Placement {
  float xOffset, yOffset, xLength, yLength;
};

// Only the template fields are written; the window's current offsets and lengths stay as they are.
void place(WindowSettings& w, const Placement& p) {
  w.templateXOffsetCm = p.xOffset;
  w.templateYOffsetCm = p.yOffset;
  w.templateXLengthCm = p.xLength;
  w.templateYLengthCm = p.yLength;
}

void setProfileAndScatterLayouts(ViewModel& model) {
  static constexpr Placement kPlaces[6] = {{2.6f, 15.8f, 7.0f, 3.4f},  {2.6f, 10.2f, 7.0f, 3.4f},
                                           {11.8f, 11.5f, 7.0f, 7.7f}, {21.0f, 11.5f, 7.0f, 7.7f},
                                           {11.8f, 2.2f, 7.0f, 7.7f},  {21.0f, 2.2f, 7.0f, 7.7f}};
  // Every window slot gets basic values, not only the six shown, so a window that comes into use
  // later already has a size and a Y variable.
  for (int n = 1; n <= kMaxWindows; ++n) {
    WindowSettings& s = model.window(kViewStation, n);
    // Variable 1 on a reversed axis.
    s.yVar = -1;
    s.symbolSize = 2.3f;
    s.profileLineWidth = 2;
    s.templateXLengthCm = 7.0f;
    s.templateYLengthCm = 7.7f;
    WindowSettings& c = model.window(kViewScatter, n);
    c.yVar = -1;
    c.zVar = 0;
    c.templateXLengthCm = 7.0f;
    c.templateYLengthCm = 7.7f;
    c.symbolSize = 0.9f;
  }
  for (int mode : {kViewStation, kViewScatter}) {
    model.windowCounts[mode] = 6;
    for (int n = 1; n <= 6; ++n) {
      WindowSettings& w = model.window(mode, n);
      // Windows 1 to 6 show variables 2 to 7 against variable 1. The numbers are not compared with
      // the collection's variable count here.
      w.xVar = n + 1;
      place(w, kPlaces[n - 1]);
    }
  }
}

void setSectionLayout(ViewModel& model) {
  struct Row {
    int xVar, zVar;
    Placement p;
  };
  // The first four windows have no X variable and colour by variables 2 to 5; the last two plot
  // variables 2 and 3 along X without colour. This fits validateSectionWindow, which demands a
  // colour variable where X is 0.
  static constexpr Row kRows[6] = {{0, 2, {2.6f, 14.4f, 10.2f, 4.0f}},  {0, 3, {2.6f, 8.5f, 10.2f, 4.0f}},
                                   {0, 4, {16.5f, 14.4f, 10.2f, 4.0f}}, {0, 5, {16.5f, 8.5f, 10.2f, 4.0f}},
                                   {2, 0, {14.3f, 1.5f, 5.2f, 5.4f}},   {3, 0, {21.8f, 1.5f, 5.2f, 5.4f}}};
  for (int n = 1; n <= kMaxWindows; ++n) {
    WindowSettings& w = model.window(kViewSection, n);
    w.xVar = 0;
    w.yVar = -1;
    w.zVar = 0;
    w.templateXLengthCm = 10.2f;
    w.templateYLengthCm = 4.0f;
  }
  model.windowCounts[kViewSection] = 6;
  for (int n = 1; n <= 6; ++n) {
    WindowSettings& w = model.window(kViewSection, n);
    w.xVar = kRows[n - 1].xVar;
    w.zVar = kRows[n - 1].zVar;
    place(w, kRows[n - 1].p);
    // The two X-Y plots get smaller symbols; the others keep the 1.6 of a new record.
    if (n >= 5) w.symbolSize = 0.9f;
  }
}

void setSurfaceLayout(ViewModel& model, int isoVarCount) {
  static constexpr float kOffsets[4][2] = {{2.6f, 11.5f}, {2.6f, 3.0f}, {16.5f, 11.5f}, {16.5f, 3.0f}};
  for (int n = 1; n <= kMaxWindows; ++n) {
    WindowSettings& w = model.window(kViewSurface, n);
    w.xVar = 0;
    w.yVar = 1;
    w.templateXLengthCm = 10.2f;
    w.templateYLengthCm = 6.0f;
    // Starts at iso-surface variable 4 and stops at the last one: with six of them, numbered 0 to
    // 5, window 1 gets 4 and all later windows get 5.
    w.zVar = std::min(3 + n, isoVarCount - 1);
  }
  model.windowCounts[kViewSurface] = 4;
  for (int n = 1; n <= 4; ++n) {
    WindowSettings& w = model.window(kViewSurface, n);
    w.templateXOffsetCm = kOffsets[n - 1][0];
    w.templateYOffsetCm = kOffsets[n - 1][1];
  }
}

}  // namespace

// Data source 2 starts with another STATION template than all the other sources.
int defaultLayoutTemplate(const RCollection& collection) {
  return collection.dataSource == 2 ? cmd::TemplateStation2 : cmd::TemplateStation6;
}

// The set is emptied first, so sets other than 1 and 3 end without layers. A number outside the
// table is ignored.
void setDefaultBathymetry(ViewModel& model, int set) {
  if (set < 0 || set >= kMapLayerSetCount) return;
  // A reference into the model: count++ picks the next layer slot and keeps the stored count in
  // step.
  int32_t& count = model.map.layerCount[set];
  MapLayer* layers = model.layerSets.layers[set];
  count = 0;
  if (set == 1) {
    static const char* const kDepths[8] = {"Backgrd", "6000m", "5000m", "4000m", "3000m", "2000m", "1000m", "500m"};
    for (const char* depth : kDepths) {
      MapLayer& layer = layers[count++];
      layer = MapLayer{};
      std::snprintf(layer.fileName, sizeof layer.fileName, "%s.cdt", depth);
      layer.lineColor = kLayerColorNone;
      layer.fillColor = kLayerColorAuto;
    }
  } else if (set == 3) {
    MapLayer& layer = layers[count++];
    layer = MapLayer{};
    setText(layer.fileName, sizeof layer.fileName, "World.cdt");
    layer.lineColor = 0;
    layer.fillColor = kLayerColorAuto;
  }
}

// With full at 0 the map keeps its domain, projection, colours and layers, but its sizes by mode,
// all windows and the picked stations are reset all the same.
RedrawRequest setDefaultMap(ViewModel& model, RCollection& collection, PickedStations& picked, int mode, int full,
                            const std::string& coastDataDir) {
  MapSettings& m = model.map;
  if (full) {
    m = MapSettings{};
    const MapDomain whole;
    m.lonMin = whole.lonMin;
    m.lonMax = whole.lonMax;
    m.latMin = whole.latMin;
    m.latMax = whole.latMax;
    collection.setMapDomain(m.lonMin, m.latMin, m.lonMax, m.latMax, whole);
    m.fullLonMin = m.lonMin;
    m.fullLonMax = m.lonMax;
    m.fullLatMin = m.latMin;
    m.fullLatMax = m.latMax;
    m.gridOn = 1;
    m.dotSize = 0.7f;
    m.dotColor = 1;
    m.backgroundColor = 31;
    m.axisColor = 0;
    m.annotationMode = 0;
    m.annotationFontSize = 10;
    m.drawColorBar = 0;
    m.projection = 0;
    setText(m.palette, sizeof m.palette, "Qel.pal");
    std::error_code ec;
    // The error code overload reports a missing folder as false instead of throwing. The path is
    // joined without a separator, so coastDataDir has to end with one.
    const bool highRes = std::filesystem::is_regular_file(coastDataDir + "GlobHR/World.cdt", ec);
    setText(m.coastlineSet, sizeof m.coastlineSet, highRes ? "GlobHR/" : "GlobLR/");
    m.centerLon = (m.lonMin + m.lonMax) / 2.0f;
    m.centerLat = (m.latMin + m.latMax) / 2.0f;
    for (int set = 0; set < kMapLayerSetCount; ++set) setDefaultBathymetry(model, set);
  }
  // The four tables are indexed by view mode and must keep kViewModeSlots entries each, since they
  // are copied whole into the map settings.
  static constexpr float kXLength[kViewModeSlots] = {22.0f, 9.0f, 9.0f, 10.0f, 18.0f};
  static constexpr float kXOffset[kViewModeSlots] = {2.2f, 1.0f, 1.0f, 1.0f, 2.0f};
  static constexpr float kYLength[kViewModeSlots] = {17.0f, 6.6f, 6.6f, 6.6f, 13.2f};
  static constexpr float kYOffset[kViewModeSlots] = {2.7f, 1.5f, 1.5f, 1.5f, 3.0f};
  std::copy(std::begin(kXLength), std::end(kXLength), m.xLengthCmByMode);
  std::copy(std::begin(kXOffset), std::end(kXOffset), m.xOffsetCmByMode);
  std::copy(std::begin(kYLength), std::end(kYLength), m.yLengthCmByMode);
  std::copy(std::begin(kYOffset), std::end(kYOffset), m.yOffsetCmByMode);
  m.valid = 1;
  m.painted = 0;
  // Comes after the domain and the sizes by mode, because the projection is set up from the model
  // as it stands.
  setupWindowProjection(model, collection, mode, 0, true);

  // A default-constructed record is the zeroed record with the default
  // window values filled in.
  std::fill(std::begin(model.windows), std::end(model.windows), WindowSettings{});
  std::fill(std::begin(model.gridding), std::end(model.gridding), GriddingProperties{});
  picked.clear();
  setProfileAndScatterLayouts(model);
  setSectionLayout(model);
  setSurfaceLayout(model, collection.variables().isoVarCount);
  return {.map = true};
}

RedrawRequest setDefaultView(ViewModel& model, RCollection& c, PickedStations& picked,
                             const std::string& coastDataDir) {
  c.coverage.minCoverageLevels = 4;
  c.coverage.minCoveragePercent = 60;
  c.coverage.gapBase = 175.0f;
  c.coverage.gapFactor = 0.5f;
  c.coverage.gapMax = 700.0f;
  model.section = SectionDefinition{};
  model.isoSurfaces.clear();
  VariableSet& variables = c.variablesToWrite({});
  // Only the variables stored with the collection stay; the counts of the derived kinds go to
  // zero.
  variables.varCount = variables.storedVarCount;
  variables.macroVarCount = 0;
  c.patches.count = 0;
  variables.differenceVarCount = 0;
  for (int v = 0; v < kVariableSlots; ++v) {
    VariableDef& def = variables.vars[v];
    // An empty range, with the minimum above the maximum, so that the first ordinary value
    // compared with it replaces both ends.
    def.rangeMin = 1.0e10f;
    def.rangeMax = -1.0e10f;
    def.position = v;
    def.choiceFlag = 1;
    def.choiceStep = 1.0f;
    def.choiceFraction = 0.01f;
  }
  RedrawRequest changed = setDefaultMap(model, c, picked, kViewStation, 1, coastDataDir);
  // Must follow setDefaultMap, which gives this layer an automatic fill. For data source 2 only
  // its outline remains.
  if (c.dataSource == 2) model.layerSets.layers[3][0].fillColor = kLayerColorNone;
  c.resetSelectionCriteria(c.selection.criteria);
  if (c.dataSource == 2) {
    // Set after the criteria were reset, which would otherwise replace this wider span of years.
    c.selection.criteria.yearMin = -40000;
    c.selection.criteria.yearMax = 5000;
  }
  c.initIsoSurfaceVariables();
  gobjectTable().removeAll();
  // The check comes after the iso-surface variables are set up, as their count limits what the
  // SURFACE windows may show.
  changed |= validateWindowVariables(model, c.variables());
  c.setVariablesToLoad(0, nullptr, nullptr);
  return changed;
}

}  // namespace qel
