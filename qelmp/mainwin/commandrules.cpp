#include "qelmp/mainwin/commandrules.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/collectionfiles.h"
#include "qelmp/session/filepaths.h"

namespace qel {
namespace {

// The terms of the rules, worked out once per question.
struct Facts {
  const CommandState& state;
  MenuCommandId id;
  const RCollection* collection;
  bool idle, layout, busy;
  bool cleared;  // the canvas was cleared while the view mode is not MAP
  bool open, stations, stationFiles, native, sectionSet;
  int selected;  // stations passing the selection criteria
  int mode;

  Facts(const CommandState& s, MenuCommandId command)
      : state(s),
        id(command),
        collection(s.collection),
        idle(s.runState == kRunIdle),
        layout(s.runState == kRunLayoutView),
        busy(s.runState == kRunLongOperation),
        cleared(s.canvasCleared != 0 && s.viewMode != kViewMap),
        open(s.collection && s.collection->isOpen != 0),
        stations(open && s.collection->stationCount != 0),
        stationFiles(open && s.collection->dataSource == 1),
        // Station files are always in the current format; a netCDF file
        // shown as a collection is not.
        native(stationFiles),
        sectionSet(s.collection && s.sectionReady),
        selected(open ? s.collection->validCount : 0),
        mode(s.viewMode) {}

  bool plotModeWithZ() const { return mode == kViewScatter || mode == kViewSection || mode == kViewSurface; }
  DataWindowState window(int n) const { return state.window ? state.window(n) : DataWindowState{}; }
  bool besideCollection(const char* extension) const {
    std::error_code ec;
    return open && std::filesystem::exists(collectionFile(*collection, extension), ec);
  }
};

bool fileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

// Z-Zoom: dots and arrows need a Z variable, gridded windows colour shading as well.
bool zZoomAvailable(const Facts& f, int ctx) {
  if (!f.idle || ctx <= 0 || !f.plotModeWithZ()) return false;
  const DataWindowState w = f.window(ctx);
  switch (w.plotMode) {
    case 0:
    case 6: return w.zVar != 0;
    case 1:
    case 2: return w.colourShading && w.zVar != 0;
    default: return false;
  }
}

// Define Patch: an x variable, in SURFACE beyond the four fixed iso-surface variables.
bool patchAvailable(const Facts& f, int ctx) {
  if (ctx <= 0) return false;
  const DataWindowState w = f.window(ctx);
  const int x = std::abs(w.xVar), y = std::abs(w.yVar);
  switch (f.mode) {
    case kViewStation:
    case kViewScatter:
    case kViewSection: return x > 0;
    case kViewSurface: return x >= 4 && y >= 4;
    default: return true;
  }
}

// Isopycnals: potential temperature against the salinity the identification file names.
bool isopycnalsAvailable(const Facts& f, int ctx) {
  if (ctx <= 0 || !f.collection) return false;
  const DataWindowState w = f.window(ctx);
  const int x = std::abs(w.xVar), y = std::abs(w.yVar);
  if (y >= kVariableSlots || !std::strstr(f.collection->vars[static_cast<size_t>(y)].label, "Tpot-")) return false;
  const int salinity = readIdFileKey(collectionFile(*f.collection, ".idv"), "Salinity [psu]");
  return salinity != 0 && salinity == x;
}

bool editDataAvailable(const Facts& f, int ctx) {
  if (!f.native || ctx <= 0 || ctx > f.collection->storedVarCount || ctx >= kStationVarSlots) return false;
  return f.state.station && f.state.station->count[ctx] > 0 && f.mode != kViewSurface;
}

bool gazetteerAvailable(const Facts& f, int ctx) {
  return f.idle && ctx == 0 && f.state.paths && fileExists(getGazetteerPath(*f.state.paths, "GazetteerGEBCO.gzt"));
}

bool infoFileAvailable(const Facts& f, int) {
  return f.idle && f.open && f.state.paths && fileExists(collectionInfoFile(*f.state.paths, *f.collection));
}

struct IdRange {
  MenuCommandId first;
  MenuCommandId last;
};

struct RuleRow {
  std::vector<IdRange> ids;
  bool (*available)(const Facts&, int context);
};

IdRange one(MenuCommandId id) { return {id, id}; }

// Tested in this order; an id no row names is always available.
const std::vector<RuleRow>& ruleTable() {
  using F = const Facts&;
  static const std::vector<RuleRow> rules = {
      {{{40001, 40003}, one(40016)}, [](F f, int) { return !f.layout && !f.busy; }},
      // 40312 stands in the import menu without an import behind it.
      {{one(40004), one(40312)}, [](F, int) { return false; }},
      {{one(40005), {40201, 40202}, {40204, 40205}, {40208, 40209}, {40220, 40233}, one(40250), one(40505)},
       [](F f, int) { return f.idle && f.open; }},
      {{one(40006)}, [](F f, int) { return f.idle && !f.cleared && f.open; }},
      {{one(40007), one(40918)}, [](F f, int ctx) { return f.idle && f.open && (!f.cleared || ctx == 0); }},
      {{one(40101)}, [](F f, int) { return f.idle && f.open && f.stationFiles; }},
      {{{40102, 40105}, {40313, 40315}}, [](F f, int) { return f.idle && f.open && f.native; }},
      {{{40305, 40311}, {40316, 40335}},
       [](F f, int) { return f.idle && f.open && f.native && f.collection->type == "HYD"; }},
      {{{40106, 40108}}, [](F f, int) { return f.idle && f.selected > 0 && f.native; }},
      {{one(40203)}, [](F f, int) { return f.idle && f.open && f.mode == kViewSurface; }},
      {{one(40206)}, [](F f, int) { return f.idle && f.besideCollection(".idv"); }},
      {{{40401, 40404}, {40502, 40504}, one(40510)}, [](F f, int) { return f.idle && f.selected > 0; }},
      {{one(40405), one(40509)}, [](F f, int) { return f.idle && f.mode != kViewMap && !f.cleared; }},
      {{one(40501)}, [](F f, int) { return f.idle && f.stations && f.native; }},
      {{one(40506)}, [](F f, int) { return f.idle && f.besideCollection(".log"); }},
      {{one(40507)}, [](F f, int) { return f.idle && f.besideCollection(".inv"); }},
      {{one(40508)}, [](F f, int) { return f.idle && f.mode == kViewSection && f.sectionSet; }},
      {{one(40511)}, infoFileAvailable},
      {{{40601, 40603}}, [](F f, int) { return !f.busy; }},
      // A view-mode item (-1 MAP .. 3 SURFACE) is offered unless its mode is the current one.
      {{{40700, 40704}}, [](F f, int) { return f.idle && f.id - 40701 != f.mode; }},
      {{{40801, 40807}},
       [](F f, int) { return f.idle && f.open && f.state.graphicsObjectCount < kMaxGraphicsObjects; }},
      {{one(40809)},
       [](F f, int ctx) { return f.idle && f.open && f.state.graphicsObjectCount < kMaxGraphicsObjects && ctx >= 0; }},
      {{one(40851), one(40853)}, [](F f, int) { return f.stations && f.mode == kViewSection; }},
      {{one(40852), {40854, 40855}}, [](F f, int) { return f.sectionSet; }},
      {{{40916, 40917}, one(40937), one(40960)}, [](F f, int ctx) { return f.idle && ctx >= 0; }},
      {{one(40919)}, zZoomAvailable},
      {{one(40921), one(40944)}, [](F f, int ctx) { return (f.idle || f.layout) && ctx > 0; }},
      {{one(40945)}, [](F f, int ctx) { return (f.idle || f.layout) && ctx > 0 && f.plotModeWithZ(); }},
      {{one(40922)}, [](F f, int ctx) { return f.layout && ctx >= 0; }},
      {{one(40923)}, [](F f, int ctx) { return f.layout && ctx > 0 && f.state.windowCount > 1; }},
      {{one(40924)}, [](F f, int ctx) { return f.layout && ctx > 0 && f.state.windowCount < 20; }},
      {{one(40940)}, [](F f, int ctx) { return f.idle && ctx < 0; }},
      {{one(40959)},
       [](F f, int ctx) { return f.idle && ctx > 0 && f.plotModeWithZ() && f.window(ctx).zVar != 0; }},
      {{one(40969)}, [](F f, int) { return f.native; }},
      {{one(40970)}, editDataAvailable},
      {{one(40980)}, patchAvailable},
      {{one(40981)}, [](F f, int) { return f.idle && f.collection && f.state.viewUndoLevel > -1; }},
      {{one(40986)}, isopycnalsAvailable},
      {{one(40995)}, gazetteerAvailable},
      {{{40929, 40930}}, [](F f, int) { return f.stations; }},
      {{one(40999)}, [](F f, int) { return f.idle && f.open; }},
  };
  return rules;
}

}  // namespace

bool isCommandEnabled(const CommandState& state, MenuCommandId id, int context) {
  const Facts facts(state, id);
  for (const RuleRow& row : ruleTable())
    for (const IdRange& ids : row.ids)
      if (id >= ids.first && id <= ids.last) return row.available(facts, context);
  return true;
}

}  // namespace qel
