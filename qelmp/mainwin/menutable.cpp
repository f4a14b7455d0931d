#include "qelmp/mainwin/menutable.h"

#include <optional>
#include <stdexcept>

namespace qel {
namespace {

MenuEntry item(MenuCommandId id, const char* text, const char* accelerator = "") {
  return {MenuEntry::Command, id, text, accelerator, MenuKey::File};
}
MenuEntry separator() { return {MenuEntry::Separator, 0, "", "", MenuKey::File}; }
MenuEntry sub(MenuKey key) { return {MenuEntry::SubMenu, 0, "", "", key}; }
MenuEntry exitItem() { return {MenuEntry::Exit, kCmdExit, "&Exit", "", MenuKey::File}; }

// The import sub-menus in the order the Import menu lists them.
MenuEntry impSub(int index) { return sub(importSubMenu(index)); }

std::vector<MenuDef> buildTable() {
  using K = MenuKey;
  std::vector<MenuDef> t;
  // Sub-menus first: a menu that holds another is built after it.
  t.push_back({K::GObjAdd,
               "Add Graphics Object",
               false,
               {item(40801, "&Annotation", "Ctrl+A"), item(40802, "&Line"), item(40807, "&Symbol"),
                item(40803, "&Rectangle"), item(40804, "&Ellipse"), item(40805, "Polyli&ne"), item(40806, "Polyg&on"),
                item(40809, "Symbol S&et"), separator(), item(40811, "&Import from File")}});
  t.push_back({K::GObjEdt,
               "",
               false,
               {item(40821, "Edit Object"), item(40822, "Export Object"), separator(), item(40823, "Delete Object"),
                item(40824, "Delete All Objects")}});
  t.push_back({K::Template,
               "Use Template",
               true,
               {item(40220, "STATION 2 Win"), item(40221, "STATION 6 Win"), separator(), item(40222, "SCATTER 2 Win"),
                item(40223, "SCATTER 6 Win"), separator(), item(40224, "SECTION 2 Win"), item(40225, "SECTION 3 Win"),
                item(40226, "SECTION 5 Win"), separator(), item(40228, "SURFACE 1 Win"), item(40229, "SURFACE 2 Win"),
                item(40230, "SURFACE 4 Win"), item(40231, "SURFACE 6 Win"), item(40232, "SURFACE 9 Win"),
                item(40233, "SURFACE 12 Win")}});
  t.push_back({K::MapExtras,
               "Extras",
               false,
               {item(40995, "Gazetteer", "Ctrl+G"), separator(), item(40962, "Clipboard Copy", "Ctrl+C"),
                item(40007, "Save Single As"), separator(), sub(K::GObjAdd)}});
  t.push_back({K::DatWinExtras,
               "Extras",
               false,
               {item(40980, "Define Patch"), item(40986, "Isopycnals"), separator(), item(40994, "Statistics"),
                item(40962, "Clipboard Copy", "Ctrl+C"), item(40007, "Save Single As"), separator(), sub(K::GObjAdd)}});
  t.push_back({K::WinPr,
               "Window Properties",
               true,
               {item(kCmdWindowProperties, "Map"), {MenuEntry::WindowItems, 0, "Window %d", "", K::File}}});
  t.push_back(
      {K::Sect,
       "Define Section",
       false,
       {item(40851, "Define Section Spine"), item(40852, "Change Characteristics"), separator(),
        item(40853, "Load Section"), item(40854, "Save Section As"), separator(), item(40855, "Undefine Section")}});
  for (int i = 0; i < kImportSubMenuCount; ++i) {
    const ImportSubMenu& s = kImportSubMenus[i];
    t.push_back({importSubMenu(i),
                 s.title,
                 true,
                 {item(s.singleFile, "Single File"), item(s.multipleFiles, "Multiple Files")}});
  }

  // The menu bar, in the order of its titles.
  t.push_back({K::File,
               "&File",
               true,
               {item(40001, "&New", "Ctrl+N"),
                item(40002, "&Open Collection", "Ctrl+O"),
                item(40003, "Open netCDF &File"),
                item(40005, "&Close"),
                separator(),
                item(40512, "Execute Batch File"),
                separator(),
                item(40007, "&Save As"),
                item(40006, "&Print"),
                separator(),
                {MenuEntry::RecentFiles, 0, "", "", K::File},
                exitItem()}});
  t.push_back({K::Coll,
               "&Collection",
               true,
               {item(40001, "&New", "Ctrl+N"), item(40002, "&Open Collection", "Ctrl+O"), item(40005, "&Close"),
                separator(), item(40101, "C&opy"), item(40102, "&Move/Rename"), item(40103, "&Delete"), separator(),
                item(40104, "&Sort and Condense"), item(40105, "&Add/Delete Variables"), separator(),
                item(40106, "Delete Station Subset"), item(40107, "Delete Empty Stations"),
                item(40108, "Delete Current Station")}});
  t.push_back({K::Conf,
               "C&onfiguration",
               true,
               {item(40201, "Selection Criteria", "Alt+S"), item(40202, "Derived Variables", "Alt+D"),
                item(40203, "Iso-Surface Variables", "Alt+I"), item(40204, "Graphics Layout", "Alt+G"),
                item(40205, "Variables Settings", "Alt+V"), separator(), item(40206, "Identify Key Variables"),
                item(40207, "General Settings"), separator(), sub(K::WinPr), separator(),
                item(40208, "Save Configuration As", "Shift+S"), item(40209, "Load Configuration", "Shift+L"),
                sub(K::Template)}});
  t.push_back({K::Imp,
               // Alt+I is the accelerator of Iso-Surface Variables.
               "Im&port",
               true,
               {item(40313, "QEL SpreadSheet"),
                separator(),
                item(40315, "QEL 4.x Listing"),
                item(40314, "QEL 3.0 Listing"),
                separator(),
                impSub(0),
                impSub(1),
                impSub(2),
                impSub(6),
                impSub(9),
                impSub(7),
                impSub(3),
                impSub(4),
                impSub(5),
                impSub(8),
                separator(),
                impSub(11),
                impSub(10),
                impSub(12),
                separator(),
                item(40311, "Java Ocean Atlas SpreadSheet")}});
  t.push_back(
      {K::Exp,
       "&Export",
       true,
       {item(40403, "QEL SpreadSheet"), item(40404, "QEL Collection"), separator(), item(40402, "QEL 4.x Listing"),
        item(40401, "QEL 3.0 Listing"), separator(), item(40405, "Export Plot Values")}});
  t.push_back(
      {K::Util,
       "&Utilities",
       true,
       {item(40501, "Inventory Table"), item(40502, "Temporal Distribution", "Ctrl+T"), item(40504, "Data Retrieval"),
        item(40508, "Geostrophic Flows"), item(40509, "Define as Reference"), separator(), item(40510, "Find Outliers"),
        item(40503, "Find Redundant Stations"), separator(), item(40505, "Add log File Comment"),
        item(40506, "View log File"), item(40507, "View inv File"), item(40511, "View info File"), separator(),
        item(40997, "Invoke Macro Editor"), item(40998, "Invoke Palette Editor")}});
  t.push_back({K::Help,
               "&Help",
               true,
               {item(40601, "&Help Topics", "F1"), item(40602, "Reference"), separator(), item(40603, "Version")}});

  // Context menus of the canvas and the station text strip.
  t.push_back({K::Bckgrd,
               "",
               false,
               {item(40940, "&Clear Screen", "Ctrl+X"),
                item(40007, "&Save As", "Ctrl+S"),
                item(40006, "&Print"),
                separator(),
                item(40918, "Full Range (All)", "Ctrl+F"),
                item(40999, "Redraw (All)", "R"),
                item(40981, "Undo last Change", "Ctrl+U"),
                separator(),
                item(40202, "Derived Variables", "Alt+D"),
                item(40203, "Iso-Surface Variables", "Alt+I"),
                item(40204, "Graphics Layout", "Alt+G"),
                item(40205, "Variables Settings", "Alt+V"),
                separator(),
                sub(K::GObjAdd),
                separator(),
                item(40700, "MAP Mode", "F8"),
                item(40701, "STATION Mode", "F9"),
                item(40702, "SCATTER Mode", "F10"),
                item(40703, "SECTION Mode", "F11"),
                item(40704, "SURFACE Mode", "F12"),
                separator(),
                exitItem()}});
  t.push_back(
      {K::Map,
       "",
       false,
       {item(40916, "Zoom", "Shift+Z"), item(40937, "Zoom Out"), item(40936, "Full Domain", "Ctrl+F"),
        item(40961, "Global Map"), separator(), item(40932, "Define As Full Domain"), item(40999, "Redraw", "R"),
        separator(), item(40201, "Selection Criteria", "Alt+S"), item(40960, "Display Options", "Ctrl+D"), sub(K::Sect),
        separator(), item(40929, "Select Station by Name"), item(40930, "Select Station by Number", "#"), separator(),
        sub(K::MapExtras)}});
  t.push_back({K::DatWin,
               "",
               false,
               {item(40916, "Zoom", "Shift+Z"), item(40937, "Zoom Out"), item(40919, "Z-Zoom", "Alt+Z"),
                item(40918, "Full Range", "Ctrl+F"), item(40917, "Set Ranges"), separator(), item(40999, "Redraw", "R"),
                separator(), item(40959, "Color Mapping", "Alt+M"), item(40960, "Display Options", "Ctrl+D"),
                separator(), item(40921, "X-Variable", "X"), item(40944, "Y-Variable", "Y"),
                item(40945, "Z-Variable", "Z"), separator(), sub(K::DatWinExtras)}});
  t.push_back(
      {K::TxtWin,
       "",
       false,
       {item(40969, "Edit Header"), item(40970, "Edit Data", "E"), separator(), item(40205, "Variables Settings")}});
  t.push_back({K::GLay,
               "",
               false,
               {item(40922, "&Move / Resize", "Ctrl+R"), item(40924, "Create Twin"), item(40923, "Delete Window"),
                separator(), item(40921, "X-Variable", "X"), item(40944, "Y-Variable", "Y"),
                item(40945, "Z-Variable", "Z"), separator(), item(40946, "Accept"), item(40947, "Cancel")}});
  return t;
}

}  // namespace

const std::array<ImportSubMenu, kImportSubMenuCount> kImportSubMenus = {{
    {"WOCE WHP Bottle (exchange format)", 40324, 40325},
    {"WOCE WHP CTD (exchange format)", 40326, 40327},
    {"WOCE Upper Ocean Thermal (netCDF *.tgz)", 40320, 40321},
    {"WOCE Current Meter (netCDF)", 40316, 40317},
    {"WOCE Sea Level (fast, netCDF)", 40318, 40319},
    {"WOCE Sea Level (delay, netCDF)", 40332, 40333},
    {"WOCE Surface Velocity Programme (netCDF)", 40322, 40323},
    {"WOCE Subsurface Floats (ASCII floater)", 40328, 40329},
    {"WOCE Profiling Floats (netCDF)", 40334, 40335},
    {"WOCE Shipboard ADCP (netCDF)", 40330, 40331},
    {"World Ocean Atlas 94", 40305, 40306},
    {"World Ocean Database", 40307, 40308},
    {"NODC SD2 Format", 40309, 40310},
}};

namespace {

struct CommandGroupIds {
  MenuCommandId first;
  MenuCommandId last;
  CommandGroupKey group;
};

// Every command id with its group, in ranges of ids.
constexpr CommandGroupIds kCommandGroupIds[] = {
    // File: New, Open, Open netCDF, Open over the network, Close; the recent files and Exit.
    {40001, 40005, CommandGroupKey::Window},
    {40006, 40007, CommandGroupKey::InputOutput},  // Print, Save As
    {kCmdRecentFile0, kCmdExit, CommandGroupKey::Window},
    {40101, 40108, CommandGroupKey::Collection},
    {40201, 40201, CommandGroupKey::MapAndView},  // Selection Criteria
    {40202, 40203, CommandGroupKey::Collection},
    {40204, 40204, CommandGroupKey::MapAndView},  // the layout view
    {40205, 40209, CommandGroupKey::Collection},
    {40220, 40233, CommandGroupKey::MapAndView},  // layout templates
    {kCmdWindowProperties, kCmdWindowProperties + 20, CommandGroupKey::MapAndView},
    {40305, 40335, CommandGroupKey::InputOutput},  // import
    {40401, 40405, CommandGroupKey::InputOutput},  // export
    {40501, 40507, CommandGroupKey::Collection},
    {40508, 40509, CommandGroupKey::InputOutput},  // Geostrophic Flows, Define as Reference
    {40510, 40511, CommandGroupKey::Collection},
    {40512, 40512, CommandGroupKey::Window},  // Execute Batch File
    {40601, 40603, CommandGroupKey::Window},  // help
    {40700, 40704, CommandGroupKey::MapAndView},  // view modes
    {40801, 40855, CommandGroupKey::MapAndView},  // graphics objects, sections
    {40916, 40961, CommandGroupKey::MapAndView},
    {40962, 40962, CommandGroupKey::InputOutput},  // Clipboard Copy
    {40969, 40970, CommandGroupKey::Collection},   // station header and data
    {40980, 40996, CommandGroupKey::MapAndView},
    {40997, 40998, CommandGroupKey::Window},  // the macro and palette editors
    {40999, 40999, CommandGroupKey::MapAndView},
};

}  // namespace

std::optional<CommandGroupKey> commandGroupOf(MenuCommandId id) {
  for (const CommandGroupIds& ids : kCommandGroupIds)
    if (id >= ids.first && id <= ids.last) return ids.group;
  return std::nullopt;
}

const std::vector<MenuDef>& menuTable() {
  static const std::vector<MenuDef> table = buildTable();
  return table;
}

const MenuDef& menuDef(MenuKey key) {
  for (const MenuDef& def : menuTable())
    if (def.key == key) return def;
  throw std::logic_error("menu missing from the menu table");
}

}  // namespace qel
