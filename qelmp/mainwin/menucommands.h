#pragma once
// The table of menu commands: for each its id, name, menu text, the group
// that runs it, the rule that enables it and its status-bar help. The menus,
// the dispatcher, the command rules and the help line all read it.
#include <optional>
#include <span>

#include "qelmp/common/menucommand.h"

namespace qel {

// The command groups that run the menu commands.
enum class CommandGroupKey {
  MapAndView,   // the station map, the data windows, sections, the layout and its objects
  Window,       // the collection opened and closed, batch files, editors, help
  Collection,   // the collection's stations, variables, configuration and companion files
  InputOutput,  // import, export, printing, pictures and the clipboard
};
inline constexpr int kCommandGroupCount = 4;

// When a command may run; commandrules.cpp says what each rule asks.
enum class CommandRule {
  Always,
  Never,  // named on a menu or in the help without a command behind it
  NotLayoutNorBusy,
  NotBusy,
  IdleOpen,
  IdleOpenUncleared,
  IdleOpenShown,
  IdleStationFiles,
  IdleNative,
  IdleWritableImport,
  IdleHydrographicImport,
  IdleSelectedNative,
  IdleSurfaceMode,
  IdleSelected,
  IdlePlotsShown,
  IdleNativeStations,
  IdleInWindow,
  IdleBackground,
  KeyVariablesFile,
  LogFile,
  InventoryFile,
  InfoFile,
  SectionFlows,
  OtherViewMode,
  RoomForObject,
  RoomForSymbolSet,
  SectionModeStations,
  SectionSet,
  ZZoom,
  AxisVariable,
  ZAxisVariable,
  LayoutMove,
  LayoutDelete,
  LayoutTwin,
  ColourMapping,
  NativeStation,
  EditData,
  Patch,
  UndoSnapshot,
  Isopycnals,
  GazetteerFile,
  Stations,
};

struct MenuCommand {
  MenuCommandId first;
  int count;  // ids first .. first + count - 1 share the line
  const char* name;
  const char* text;  // the menu text; a menu may show another for the same command
  CommandGroupKey group;
  CommandRule rule;
  const char* help;  // nullptr: none
};

// Every menu command in the order of their ids.
std::span<const MenuCommand> menuCommands();

// The line of id; nullptr for an id no command has.
const MenuCommand* findMenuCommand(MenuCommandId id);

// The group that runs command id; none for an id no group runs.
std::optional<CommandGroupKey> commandGroupOf(MenuCommandId id);

}  // namespace qel
