/*
 * Decides whether a menu command may run. isCommandEnabled looks up the command's rule and boils
 * the CommandState down to a Facts made for that one question; ruleAllows then answers from its
 * flags, or through a helper where the rule needs a window's variables, the station's data or a
 * file on disk. Null pointers in the state make the rules that need them refuse, so a menu can ask
 * before a collection is open.
 */
#include "qelmp/mainwin/commandrules.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/collectionfiles.h"
#include "qelmp/mainwin/menucommands.h"
#include "qelmp/session/files/filepaths.h"

namespace qel {
namespace {

// The terms of the rules, worked out once per question.
struct Facts {
  // Held by reference, so a Facts must not outlive the state it was made from.
  const CommandState& state;
  MenuCommandId id;
  const RCollection* collection;
  bool idle, layout, busy;
  bool cleared;  // the canvas was cleared while the view mode is not MAP
  bool open, stations, stationFiles, native, sectionSet;
  bool writable;  // station files that may be changed: imports go into them
  int selected;  // stations passing the selection criteria
  int mode;

  // Members are set in the order they are declared, not the order of this list. So open has to
  // stay declared before stations, stationFiles and selected, and native before writable. Each of
  // these tests also keeps a null collection from being read.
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
        writable(native && s.collection->writable == 1),
        selected(open ? s.collection->selection.validCount : 0),
        mode(s.viewMode) {}

  bool plotModeWithZ() const { return mode == kViewScatter || mode == kViewSection || mode == kViewSurface; }
  // An empty std::function would throw when called; it counts as a window without variables
  // instead.
  DataWindowState window(int n) const { return state.window ? state.window(n) : DataWindowState{}; }
  // With the error code, a path that cannot be examined counts as missing instead of throwing out
  // of a menu that is opening. Testing open first guards the collection pointer.
  bool besideCollection(const char* extension) const {
    std::error_code ec;
    return open && std::filesystem::exists(collectionFile(collection->paths, extension), ec);
  }
};

bool fileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

// Z-Zoom: dots and arrows need a Z variable, gridded windows colour shading as well.
bool zZoomAvailable(const Facts& f, int ctx) {
  // Contexts 0 and below are the station map and the background, which have no data window to ask
  // about.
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
  // A reversed axis has a negative variable number, so the sign is dropped before comparing: -5 is
  // variable 5.
  const int x = std::abs(w.xVar), y = std::abs(w.yVar);
  switch (f.mode) {
    case kViewStation:
    case kViewScatter:
    case kViewSection: return x > 0;
    // Both axes must be beyond the fixed variables, numbers 0 to 3: x = 4 with y = 3 is refused.
    case kViewSurface: return x >= 4 && y >= 4;
    default: return true;
  }
}

// Isopycnals: potential temperature against the salinity the identification file names.
bool isopycnalsAvailable(const Facts& f, int ctx) {
  if (ctx <= 0 || !f.collection) return false;
  const DataWindowState w = f.window(ctx);
  const int x = std::abs(w.xVar), y = std::abs(w.yVar);
  // The bound is tested before y indexes the variable table. The label may hold "Tpot-" anywhere,
  // not just at its start.
  if (y >= kVariableSlots || !std::strstr(f.collection->variables().vars[static_cast<size_t>(y)].label, "Tpot-"))
    return false;
  // The .idv file is read anew for each question. A key of 0 is refused outright, as it would
  // otherwise match a window whose x variable is 0.
  const int salinity = readIdFileKey(collectionFile(f.collection->paths, ".idv"), "Salinity [psu]");
  return salinity != 0 && salinity == x;
}

bool editDataAvailable(const Facts& f, int ctx) {
  // Here ctx is a variable number, not a window. It must be a stored variable and lie below
  // kStationVarSlots, because the next line uses it as an index into the station's counts.
  if (!f.native || ctx <= 0 || ctx > f.collection->variables().storedVarCount || ctx >= kStationVarSlots) return false;
  return f.state.station && f.state.station->count[ctx] > 0 && f.mode != kViewSurface;
}

// Offered on the station map alone, which is context 0.
bool gazetteerAvailable(const Facts& f, int ctx) {
  return f.idle && ctx == 0 && f.state.paths && fileExists(getGazetteerPath(*f.state.paths, "GazetteerGEBCO.gzt"));
}

bool infoFileAvailable(const Facts& f) {
  return f.idle && f.open && f.state.paths && fileExists(collectionInfoFile(*f.state.paths, *f.collection));
}

// Whether rule lets the command of f run in context.
bool ruleAllows(CommandRule rule, const Facts& f, int ctx) {
  // There is no default case, so compilers that check enum switches can report a rule added
  // without one.
  switch (rule) {
    case CommandRule::Always: return true;
    case CommandRule::Never: return false;
    case CommandRule::NotLayoutNorBusy: return !f.layout && !f.busy;
    case CommandRule::NotBusy: return !f.busy;
    case CommandRule::IdleOpen: return f.idle && f.open;
    case CommandRule::IdleOpenUncleared: return f.idle && !f.cleared && f.open;
    // On a cleared canvas the station map, context 0, can still be used; the data windows and the
    // background cannot.
    case CommandRule::IdleOpenShown: return f.idle && f.open && (!f.cleared || ctx == 0);
    case CommandRule::IdleStationFiles: return f.idle && f.open && f.stationFiles;
    case CommandRule::IdleNative: return f.idle && f.open && f.native;
    case CommandRule::IdleWritableImport: return f.idle && f.writable;
    case CommandRule::IdleHydrographicImport: return f.idle && f.writable && f.collection->type == "HYD";
    case CommandRule::IdleSelectedNative: return f.idle && f.selected > 0 && f.native;
    case CommandRule::IdleSurfaceMode: return f.idle && f.open && f.mode == kViewSurface;
    // No test of open is needed: selected is 0 unless a collection is open.
    case CommandRule::IdleSelected: return f.idle && f.selected > 0;
    case CommandRule::IdlePlotsShown: return f.idle && f.mode != kViewMap && !f.cleared;
    case CommandRule::IdleNativeStations: return f.idle && f.stations && f.native;
    case CommandRule::IdleInWindow: return f.idle && ctx >= 0;
    case CommandRule::IdleBackground: return f.idle && ctx < 0;
    case CommandRule::KeyVariablesFile: return f.idle && f.besideCollection(".idv");
    case CommandRule::LogFile: return f.idle && f.besideCollection(".log");
    case CommandRule::InventoryFile: return f.idle && f.besideCollection(".inv");
    case CommandRule::InfoFile: return infoFileAvailable(f);
    case CommandRule::SectionFlows: return f.idle && f.mode == kViewSection && f.sectionSet;
    // A view-mode item (-1 MAP .. 3 SURFACE) is offered unless its mode is the current one.
    case CommandRule::OtherViewMode: return f.idle && f.id - cmd::StationMode != f.mode;
    // At 999 objects one more fits; at 1000 the command is refused.
    case CommandRule::RoomForObject: return f.idle && f.open && f.state.graphicsObjectCount < kMaxGraphicsObjects;
    case CommandRule::RoomForSymbolSet:
      return f.idle && f.open && f.state.graphicsObjectCount < kMaxGraphicsObjects && ctx >= 0;
    // Neither this rule nor SectionSet asks for the idle state, so both can pass during a long
    // operation.
    case CommandRule::SectionModeStations: return f.stations && f.mode == kViewSection;
    case CommandRule::SectionSet: return f.sectionSet;
    case CommandRule::ZZoom: return zZoomAvailable(f, ctx);
    case CommandRule::AxisVariable: return (f.idle || f.layout) && ctx > 0;
    case CommandRule::ZAxisVariable: return (f.idle || f.layout) && ctx > 0 && f.plotModeWithZ();
    case CommandRule::LayoutMove: return f.layout && ctx >= 0;
    // The last data window cannot be deleted, nor can the map, which is context 0.
    case CommandRule::LayoutDelete: return f.layout && ctx > 0 && f.state.windowCount > 1;
    // Data windows are numbered 1 to 20, so 19 windows leave room for one twin and 20 leave none.
    case CommandRule::LayoutTwin: return f.layout && ctx > 0 && f.state.windowCount < 20;
    case CommandRule::ColourMapping: return f.idle && ctx > 0 && f.plotModeWithZ() && f.window(ctx).zVar != 0;
    case CommandRule::NativeStation: return f.native;
    case CommandRule::EditData: return editDataAvailable(f, ctx);
    case CommandRule::Patch: return patchAvailable(f, ctx);
    // Level 0 already is a snapshot; -1 means there is none.
    case CommandRule::UndoSnapshot: return f.idle && f.collection && f.state.viewUndoLevel > -1;
    case CommandRule::Isopycnals: return isopycnalsAvailable(f, ctx);
    case CommandRule::GazetteerFile: return gazetteerAvailable(f, ctx);
    case CommandRule::Stations: return f.stations;
  }
  // Reached by a rule value that has no case above; such a command is allowed.
  return true;
}

}  // namespace

// An id that is not in the menu table has no rule and so counts as enabled.
bool isCommandEnabled(const CommandState& state, MenuCommandId id, int context) {
  const MenuCommand* command = findMenuCommand(id);
  return !command || ruleAllows(command->rule, Facts(state, id), context);
}

}  // namespace qel
