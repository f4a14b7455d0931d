/*
 * Builds the description of all menus once and hands it out as constant data, from which the
 * enabling lists and the shortcuts are derived. Small helpers make the entries, taking the text
 * from the command table unless another is given. An entry without a context of its own takes that
 * of its menu, and a sub-menu entry names another menu by key instead of containing it. The order
 * of the definitions matters, because searches go through the table from the front and the first
 * match wins.
 */
#include "qelmp/mainwin/menutable.h"

#include <stdexcept>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menucommands.h"

namespace qel {
namespace {

// An item under the command's own text, and one under a text of its own.
MenuEntry relabelled(MenuCommandId id, const char* text, const char* accelerator = "") {
  // MenuKey::File merely fills the sub-menu field, which is read for SubMenu entries. The
  // accelerator must be a string, empty for none, because the shortcut search reads its first
  // character. The empty last field leaves the context to the menu.
  return {MenuEntry::Command, id, text, accelerator, MenuKey::File, {}};
}
MenuEntry item(MenuCommandId id, const char* accelerator = "") {
  // The id must be in the command table, as the result is dereferenced at once.
  return relabelled(id, findMenuCommand(id)->text, accelerator);
}
// Works on its own copy of the entry, so it can be wrapped around any of the helpers below or
// above.
MenuEntry enabledIn(EnableContext context, MenuEntry entry) {
  entry.enabling = context;
  return entry;
}
// For an item that concerns the window under the menu although the rest of its menu is asked in
// another context.
MenuEntry inWindow(const MenuEntry& entry) { return enabledIn(EnableContext::MenuWindow, entry); }
MenuEntry separator() { return {MenuEntry::Separator, 0, "", "", MenuKey::File, {}}; }
// Carries just the key; the definition with that key must be in the table, or menuDef throws when
// the entry is followed.
MenuEntry sub(MenuKey key) { return {MenuEntry::SubMenu, 0, "", "", key, {}}; }
// Has a kind of its own, so the shortcut search passes over it, while the enabling lists treat it
// like a command.
MenuEntry exitItem() { return {MenuEntry::Exit, cmd::Exit, findMenuCommand(cmd::Exit)->text, "", MenuKey::File, {}}; }

// The import sub-menus in the order the Import menu lists them.
MenuEntry impSub(int index) { return sub(importSubMenu(index)); }

std::vector<MenuDef> buildTable() {
  using K = MenuKey;
  // Definitions that end without an EnableContext take the default of MenuDef.
  std::vector<MenuDef> t;
  // Sub-menus first: a menu that holds another is built after it.
  t.push_back({K::GObjAdd,
               "Add Graphics Object",
               false,
               {item(cmd::AddAnnotation, "Ctrl+A"), item(cmd::AddLine), item(cmd::AddSymbol), item(cmd::AddRectangle),
                item(cmd::AddEllipse), item(cmd::AddPolyline), item(cmd::AddPolygon), inWindow(item(cmd::AddSymbolSet)),
                separator(), item(cmd::ImportObjects)}});
  // Kept for the whole menu means that opening it sets none of these items; they stay as they were
  // last set.
  t.push_back({K::GObjEdt,
               "",
               false,
               {item(cmd::EditObject), item(cmd::ExportObject), separator(), item(cmd::DeleteObject),
                item(cmd::DeleteAllObjects)},
               EnableContext::Kept});
  // Reached through the Configuration menu, and therefore marked as belonging to the menu bar.
  t.push_back({K::Template,
               "Use Template",
               true,
               {item(cmd::TemplateStation2), item(cmd::TemplateStation6), separator(), item(cmd::TemplateScatter2),
                item(cmd::TemplateScatter6), separator(), item(cmd::TemplateSection2), item(cmd::TemplateSection3),
                item(cmd::TemplateSection5), separator(), item(cmd::TemplateSurface1), item(cmd::TemplateSurface2),
                item(cmd::TemplateSurface4), item(cmd::TemplateSurface6), item(cmd::TemplateSurface9),
                item(cmd::TemplateSurface12)}});
  // SaveAs stands here under another text than in the File menu, but it is the same command with
  // the same id. Just the gazetteer item is asked for the menu's window; the others take the
  // default context.
  t.push_back({K::MapExtras,
               "Extras",
               false,
               {inWindow(item(cmd::GazetteerChoice, "Ctrl+G")), separator(), item(cmd::ClipboardCopy, "Ctrl+C"),
                relabelled(cmd::SaveAs, "Save Single As"), separator(), sub(K::GObjAdd)}});
  // MenuWindow holds for the items listed here, not for those of GObjAdd, which follow that menu's
  // own definition.
  t.push_back(
      {K::DatWinExtras,
       "Extras",
       false,
       {item(cmd::DefinePatch), item(cmd::Isopycnals), separator(), item(cmd::ShowWindowStatistics),
        item(cmd::ClipboardCopy, "Ctrl+C"), relabelled(cmd::SaveAs, "Save Single As"), separator(), sub(K::GObjAdd)},
       EnableContext::MenuWindow});
  // The second entry stands for the whole run of window ids. Its text is that of the command line
  // they share, and the enabling lists widen it to the full range.
  t.push_back({K::WinPr,
               "Window Properties",
               true,
               {item(cmd::WindowProperties),
                {MenuEntry::WindowItems, 0, findMenuCommand(cmd::DataWindowProperties)->text, "", K::File, {}}}});
  // Opened from the map's menu, yet without that menu's MenuWindow context: a sub-menu does not
  // inherit it.
  t.push_back({K::Sect,
               "Define Section",
               false,
               {item(cmd::DefineSectionSpine), item(cmd::SectionCharacteristics), separator(), item(cmd::LoadSection),
                item(cmd::SaveSectionAs), separator(), item(cmd::UndefineSection)}});
  for (int i = 0; i < kImportSubMenuCount; ++i) {
    const ImportSubMenu& s = kImportSubMenus[i];
    // The loop index ties the key to the row: sub-menu i shows the title and the two commands of
    // row i of kImportSubMenus.
    t.push_back({importSubMenu(i), s.title, true, {item(s.singleFile), item(s.multipleFiles)}});
  }

  // The menu bar, in the order of its titles.
  t.push_back({K::File,
               "&File",
               true,
               {item(cmd::NewCollection, "Ctrl+N"),
                item(cmd::OpenCollection, "Ctrl+O"),
                item(cmd::OpenNetCdfFile),
                item(cmd::CloseCollection),
                separator(),
                item(cmd::ExecuteBatchFile),
                separator(),
                inWindow(item(cmd::SaveAs)),
                inWindow(item(cmd::Print)),
                separator(),
                {MenuEntry::RecentFiles, 0, "", "", K::File, {}},
                exitItem()}});
  // The first three commands are also in the File menu. Ctrl+N and Ctrl+O resolve to the File
  // items, because that menu stands earlier in the table.
  t.push_back({K::Coll,
               "&Collection",
               true,
               {item(cmd::NewCollection, "Ctrl+N"), item(cmd::OpenCollection, "Ctrl+O"), item(cmd::CloseCollection),
                separator(), item(cmd::CopyCollection), item(cmd::RenameCollection), item(cmd::DeleteCollection),
                separator(), item(cmd::SortAndCondense), item(cmd::AddDeleteVariables), separator(),
                item(cmd::DeleteStationSubset), item(cmd::DeleteEmptyStations), item(cmd::DeleteCurrentStation)}});
  // Alt+S, Alt+D, Alt+I, Alt+G and Alt+V appear again in context menus, but the menu bar is
  // searched first, so the keys run the items of this menu wherever the pointer is.
  t.push_back({K::Conf,
               "C&onfiguration",
               true,
               {item(cmd::EditSelectionCriteria, "Alt+S"), item(cmd::DerivedVariables, "Alt+D"),
                item(cmd::IsoSurfaceVariables, "Alt+I"), item(cmd::GraphicsLayout, "Alt+G"),
                item(cmd::VariableSettings, "Alt+V"), separator(), item(cmd::IdentifyKeyVariables),
                item(cmd::GeneralSettings), separator(), sub(K::WinPr), separator(),
                item(cmd::SaveConfigurationAs, "Shift+S"), item(cmd::LoadConfiguration, "Shift+L"), sub(K::Template)}});
  // The numbers are rows of kImportSubMenus, not positions in the menu: the fourth sub-menu listed
  // is impSub(6), the Surface Velocity Programme.
  t.push_back({K::Imp,
               // Alt+I is the accelerator of Iso-Surface Variables.
               "Im&port",
               true,
               {item(cmd::ImportSpreadsheet),
                separator(),
                item(cmd::ImportQ4xListing),
                item(cmd::ImportQ3xListing),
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
                item(cmd::ImportJoaSpreadsheet)}});
  t.push_back({K::Exp,
               "&Export",
               true,
               {item(cmd::ExportSpreadsheet), item(cmd::ExportCollection), separator(), item(cmd::ExportQ4xListing),
                item(cmd::ExportQ3xListing), separator(), item(cmd::ExportPlotValues)}});
  t.push_back({K::Util,
               "&Utilities",
               true,
               {item(cmd::InventoryTable), item(cmd::TemporalDistributionPlot, "Ctrl+T"), item(cmd::DataRetrieval),
                item(cmd::GeostrophicFlows), item(cmd::DefineAsReference), separator(), item(cmd::FindOutliers),
                item(cmd::FindRedundantStations), separator(), item(cmd::AddLogComment), item(cmd::ViewLogFile),
                item(cmd::ViewInventoryFile), item(cmd::ViewInfoFile), separator(), item(cmd::MacroEditor),
                item(cmd::PaletteEditor)}});
  // With Kept the items are never greyed by opening the menu. F1 is found all the same, as the
  // shortcut search does not look at contexts.
  t.push_back({K::Help,
               "&Help",
               true,
               {item(cmd::HelpTopics, "F1"), item(cmd::Reference), separator(), item(cmd::Version)},
               EnableContext::Kept});

  // Context menus of the canvas and the station text strip.
  t.push_back({K::Bckgrd,
               "",
               false,
               {inWindow(item(cmd::ClearScreen, "Ctrl+X")),
                inWindow(item(cmd::SaveAs, "Ctrl+S")),
                inWindow(item(cmd::Print)),
                separator(),
                inWindow(relabelled(cmd::FullRange, "Full Range (All)", "Ctrl+F")),
                inWindow(relabelled(cmd::Redraw, "Redraw (All)", "R")),
                item(cmd::UndoLastChange, "Ctrl+U"),
                separator(),
                inWindow(item(cmd::DerivedVariables, "Alt+D")),
                item(cmd::IsoSurfaceVariables, "Alt+I"),
                item(cmd::GraphicsLayout, "Alt+G"),
                item(cmd::VariableSettings, "Alt+V"),
                separator(),
                sub(K::GObjAdd),
                separator(),
                item(cmd::MapMode, "F8"),
                item(cmd::StationMode, "F9"),
                item(cmd::ScatterMode, "F10"),
                item(cmd::SectionMode, "F11"),
                item(cmd::SurfaceMode, "F12"),
                separator(),
                exitItem()}});
  // The items are asked for the window the menu belongs to. Ctrl+F and R mean the map alone here,
  // while the background's menu uses the same keys for its "(All)" items.
  t.push_back(
      {K::Map,
       "",
       false,
       {item(cmd::Zoom, "Shift+Z"), item(cmd::ZoomOut), item(cmd::FullDomain, "Ctrl+F"), item(cmd::GlobalMap),
        separator(), item(cmd::DefineAsFullDomain), item(cmd::Redraw, "R"), separator(),
        item(cmd::EditSelectionCriteria, "Alt+S"), item(cmd::DisplayOptions, "Ctrl+D"), sub(K::Sect), separator(),
        item(cmd::SelectStationByName), item(cmd::SelectStationByNumber, "#"), separator(), sub(K::MapExtras)},
       EnableContext::MenuWindow});
  // X, Y and Z are plain keys without a modifier. They find these items when this menu is the
  // context at the pointer, and nothing over the map, whose menus and the background's do not show
  // them.
  t.push_back(
      {K::DatWin,
       "",
       false,
       {item(cmd::Zoom, "Shift+Z"), item(cmd::ZoomOut), item(cmd::ZZoom, "Alt+Z"), item(cmd::FullRange, "Ctrl+F"),
        item(cmd::SetRanges), separator(), item(cmd::Redraw, "R"), separator(), item(cmd::ColourMapping, "Alt+M"),
        item(cmd::DisplayOptions, "Ctrl+D"), separator(), item(cmd::XVariable, "X"), item(cmd::YVariable, "Y"),
        item(cmd::ZVariable, "Z"), separator(), sub(K::DatWinExtras)},
       EnableContext::MenuWindow});
  // EditData is asked for the strip's variable, unlike its neighbours. Alt+V is not shown beside
  // VariableSettings, but still works over the strip through the Configuration menu.
  t.push_back({K::TxtWin,
               "",
               false,
               {item(cmd::EditHeader), enabledIn(EnableContext::StripVariable, item(cmd::EditData, "E")), separator(),
                item(cmd::VariableSettings)}});
  // Accepting and cancelling are left out of the enabling list by their own Kept, which overrides
  // the menu's MenuWindow; opening the menu does not change their state.
  t.push_back({K::GLay,
               "",
               false,
               {item(cmd::MoveResizeWindow, "Ctrl+R"), item(cmd::CreateTwin), item(cmd::DeleteWindow), separator(),
                item(cmd::XVariable, "X"), item(cmd::YVariable, "Y"), item(cmd::ZVariable, "Z"), separator(),
                enabledIn(EnableContext::Kept, item(cmd::AcceptLayout)),
                enabledIn(EnableContext::Kept, item(cmd::CancelLayout))},
               EnableContext::MenuWindow});
  return t;
}

}  // namespace

// The position of a row is its identity: importSubMenu(i) and the Import menu's impSub(i) both
// count on it. Moving a row changes which sub-menu appears at a place in the menu, so a new order
// of display belongs in the Import menu's list instead.
const std::array<ImportSubMenu, kImportSubMenuCount> kImportSubMenus = {{
    {"WOCE WHP Bottle (exchange format)", cmd::ImportWhpBottleFile, cmd::ImportWhpBottleList},
    {"WOCE WHP CTD (exchange format)", cmd::ImportWhpCtdFile, cmd::ImportWhpCtdList},
    {"WOCE Upper Ocean Thermal (netCDF *.tgz)", cmd::ImportWoceUotFile, cmd::ImportWoceUotList},
    {"WOCE Current Meter (netCDF)", cmd::ImportWoceCurrentMeterFile, cmd::ImportWoceCurrentMeterList},
    {"WOCE Sea Level (fast, netCDF)", cmd::ImportWoceSeaLevelFastFile, cmd::ImportWoceSeaLevelFastList},
    {"WOCE Sea Level (delay, netCDF)", cmd::ImportWoceSeaLevelDelayedFile, cmd::ImportWoceSeaLevelDelayedList},
    {"WOCE Surface Velocity Programme (netCDF)", cmd::ImportWoceSvpFile, cmd::ImportWoceSvpList},
    {"WOCE Subsurface Floats (ASCII floater)", cmd::ImportWoceSubsurfaceFloatFile, cmd::ImportWoceSubsurfaceFloatList},
    {"WOCE Profiling Floats (netCDF)", cmd::ImportWoceProfilingFloatFile, cmd::ImportWoceProfilingFloatList},
    {"WOCE Shipboard ADCP (netCDF)", cmd::ImportWoceAdcpFile, cmd::ImportWoceAdcpList},
    {"World Ocean Atlas 94", cmd::ImportWoa94File, cmd::ImportWoa94List},
    {"World Ocean Database", cmd::ImportWodFile, cmd::ImportWodList},
    {"NODC SD2 Format", cmd::ImportSd2File, cmd::ImportSd2List},
}};

const std::vector<MenuDef>& menuTable() {
  // Built at the first call and not changed afterwards, so references to definitions and entries
  // stay valid. buildTable must not call menuTable or menuDef, which would enter this
  // initialisation a second time.
  static const std::vector<MenuDef> table = buildTable();
  return table;
}

const MenuDef& menuDef(MenuKey key) {
  // A linear search is enough for a table this short; the result refers into the table and is not
  // a copy.
  for (const MenuDef& def : menuTable())
    if (def.key == key) return def;
  // Reached when a key has no definition, for example one added to MenuKey or named by a sub-menu
  // entry without a matching push_back in buildTable.
  throw std::logic_error("menu missing from the menu table");
}

}  // namespace qel
