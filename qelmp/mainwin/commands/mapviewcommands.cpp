/*
 * Sorts the commands of the map and the data windows to the methods that carry them out, and runs
 * the view mode, domain, range, statistics and layout template commands. The id is tested against
 * whole families first, then against single commands, and what is left goes to the table of window
 * routines. Commands that change the view push an undo state before they touch the model. Some
 * return a request for the window to draw, while others work through the views and return none.
 */
#include "qelmp/mainwin/commands/mapviewcommands.h"

#include <QWidget>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/prompter.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/commands/commandui.h"
#include "qelmp/mainwin/commands/viewchange.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/dialogs/showstatisticsdlg.h"
#include "qelmp/views/layout_editor.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/layout_templates.h"
#include "qelmp/views/windows/window_ranges.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

// An id in this list goes to objectCommand and needs a case there, or it does nothing. The array
// size is written out and must grow with the list.
constexpr std::array<MenuCommandId, 13> kObjectCommands = {
    cmd::AddAnnotation, cmd::AddLine,      cmd::AddRectangle,    cmd::AddEllipse,    cmd::AddPolyline,
    cmd::AddPolygon,    cmd::AddSymbol,    cmd::AddSymbolSet,    cmd::ImportObjects, cmd::EditObject,
    cmd::ExportObject,  cmd::DeleteObject, cmd::DeleteAllObjects};
constexpr std::array<MenuCommandId, 6> kLayoutCommands = {cmd::GraphicsLayout, cmd::MoveResizeWindow,
                                                          cmd::DeleteWindow,   cmd::CreateTwin,
                                                          cmd::AcceptLayout,   cmd::CancelLayout};

bool isObjectCommand(MenuCommandId id) { return std::ranges::find(kObjectCommands, id) != kObjectCommands.end(); }
bool isLayoutCommand(MenuCommandId id) { return std::ranges::find(kLayoutCommands, id) != kLayoutCommands.end(); }

bool isWindowDialog(MenuCommandId id) {
  switch (id) {
    case cmd::SetRanges:
    case cmd::XVariable:
    case cmd::YVariable:
    case cmd::ZVariable:
    case cmd::ColourMapping:
    case cmd::DisplayOptions:
    case cmd::Isopycnals: return true;
    // The display options have one id per window, counted from WindowProperties: that id itself
    // stands for the map, WindowProperties + 2 for data window 2, up to kMaxWindows.
    default: return id >= cmd::WindowProperties && id <= cmd::WindowProperties + kMaxWindows;
  }
}

bool isViewCommand(MenuCommandId id) {
  switch (id) {
    case cmd::ClearScreen:
    case cmd::Redraw:
    case cmd::UndoLastChange:
    case cmd::FullDomain:
    case cmd::GlobalMap:
    case cmd::DefineAsFullDomain: return true;
    // The view modes are taken as one unbroken run of ids, so their order in the menu table
    // matters here and in viewCommand.
    default: return id >= cmd::MapMode && id <= cmd::SurfaceMode;
  }
}

}  // namespace

MapViewCommands::MapViewCommands(ProgramSession& session, Views& views, ViewModel& model, CommandUi& ui,
                                 CommandTable windowRoutines)
    : session_(session), views_(views), model_(model), ui_(ui), windowRoutines_(std::move(windowRoutines)) {}

// Must accept every id that run has a branch for, since the dispatcher finds the group through it.
// The window routines are asked last, after the group's own commands.
bool MapViewCommands::handles(MenuCommandId id) const {
  return isViewCommand(id) || isWindowDialog(id) || isObjectCommand(id) || isLayoutCommand(id) ||
         (id >= kFirstLayoutTemplate && id <= kLastLayoutTemplate) ||
         (id >= cmd::DefineSectionSpine && id <= cmd::UndefineSection) || id == cmd::FullRange || id == cmd::Zoom ||
         id == cmd::ZoomOut || id == cmd::ZZoom || id == cmd::DefinePatch || id == cmd::ShowWindowStatistics ||
         windowRoutines_.handles(id);
}

std::optional<RedrawRequest> MapViewCommands::run(MenuCommandId id) {
  // The families are tested before the switch and the table, so a window routine stored under one
  // of their ids would not be reached.
  if (isViewCommand(id)) return viewCommand(id);
  if (isObjectCommand(id)) return objectCommand(id);
  if (isLayoutCommand(id)) {
    layoutCommand(id);
    return std::nullopt;
  }
  if (id >= kFirstLayoutTemplate && id <= kLastLayoutTemplate) return applyLayoutTemplate(id);
  switch (id) {
    case cmd::SetRanges: return setAxisRanges();
    case cmd::XVariable:
    case cmd::YVariable:
    case cmd::ZVariable: return selectAxisVariable(id);
    case cmd::ColourMapping: return colourMapping();
    case cmd::DisplayOptions: return displayOptions(ui_.pointerWindow());
    case cmd::Isopycnals: return isopycnals();
    case cmd::DefineSectionSpine: defineSectionSpine(); return std::nullopt;
    case cmd::SectionCharacteristics: changeSectionCharacteristics(); return std::nullopt;
    case cmd::LoadSection: loadSection(); return std::nullopt;
    case cmd::SaveSectionAs: saveSectionAs(); return std::nullopt;
    case cmd::UndefineSection: views_.sections().undefine(); return std::nullopt;
    case cmd::FullRange: return fullRange();
    case cmd::Zoom:
    case cmd::ZoomOut:
    case cmd::ZZoom: return zoom(id);
    case cmd::DefinePatch: definePatch(); return std::nullopt;
    case cmd::ShowWindowStatistics: showWindowStatistics(); return std::nullopt;
    default:
      if (id >= cmd::WindowProperties && id <= cmd::WindowProperties + kMaxWindows)
        return displayOptions(id - cmd::WindowProperties);
      // An id that the table does not hold either comes back as no request.
      return windowRoutines_.run(id);
  }
}

std::optional<RedrawRequest> MapViewCommands::viewCommand(MenuCommandId id) {
  switch (id) {
    case cmd::ClearScreen:
      // Only a reset of a display that is already cleared empties the list of picked stations, and
      // only in view modes up to kViewStation. A first reset keeps the picks.
      if (ui_.displayCleared() && session_.runStatus.viewMode() <= kViewStation)
        session_.currentStation.picked().clear();
      views_.resetWindows(1);
      return std::nullopt;
    case cmd::Redraw: {
      const int window = ui_.pointerWindow();
      // Over the background (-1) all windows are redrawn. Over the map (0) the request has map
      // set, and over data window 3 it has map unset and window 3.
      return window < 0 ? RedrawRequest{.allWindows = true} : RedrawRequest{.map = window == 0, .window = window};
    }
    case cmd::UndoLastChange: views_.viewUndo().pop(1); return std::nullopt;
    case cmd::FullDomain:
      // The undo state has to be pushed before setFullDomain alters the model, or undoing would
      // have nothing earlier to return to.
      views_.viewUndo().push();
      return viewChange(session_, views_, setFullDomain(model_, session_.collection), {.map = true, .layout = true});
    case cmd::GlobalMap:
      views_.viewUndo().push();
      return viewChange(session_, views_, setGlobalMap(model_, session_.collection), {.map = true, .layout = true});
    case cmd::DefineAsFullDomain:
      views_.viewUndo().push();
      defineAsFullDomain(model_);
      // The map looks the same afterwards, so nothing is drawn, but the configuration now differs
      // from the saved one.
      model_.configChange = ConfigChange::Unsaved;
      return std::nullopt;
    default:
      // The mode is the distance of the id from StationMode, so StationMode gives 0 and the id
      // after it 1. The old mode is left before the new one is entered.
      views_.leaveViewMode(id - cmd::StationMode);
      views_.switchViewMode(id - cmd::StationMode);
      return std::nullopt;
  }
}

std::optional<RedrawRequest> MapViewCommands::fullRange() {
  views_.viewUndo().push();
  RedrawRequest ranged;
  // Returns whether ranges changed and fills ranged with the redraws this calls for. Those are
  // handed to the views as owed before viewChange makes up the request for the window.
  const int changed =
      autoRangeWindows(model_, session_.collection, session_.runStatus.viewMode(), ui_.pointerWindow(), ranged);
  views_.owe(ranged);
  return viewChange(session_, views_, changed, {.layout = true});
}

void MapViewCommands::showWindowStatistics() {
  const int window = ui_.pointerWindow();
  // Statistics exist for data windows only: the background (-1), the map (0) and view modes below
  // kViewStation end here.
  if (session_.runStatus.viewMode() < kViewStation || window < 1 || window > kMaxWindows) return;
  // The dialog's input goes through this shared block, so it is filled before the dialog is built.
  // The pointers refer to the live collection and window, not to copies.
  DlgParamBlock.window = window;
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.mode = session_.runStatus.viewMode();
  DlgParamBlock.ptr2 = &model_.window(session_.runStatus.viewMode(), window);
  showstatisticsDlg dialog(model_, session_.currentStation.picked(), ui_.dialogParent());
  platform::prompter().runDialog(dialog);
}

// A layout that is a template as applied is made again by applying it:
// going on to another template does not ask to save it (closing does).
std::optional<RedrawRequest> MapViewCommands::applyLayoutTemplate(MenuCommandId id) {
  CollectionViews* views = session_.collection.views();
  // Asked before anything is altered, so an answer of 1 leaves collection, layout and view mode
  // untouched. Without collection views there is no question.
  if (model_.configChange != ConfigChange::Template && views && views->askSaveConfiguration(session_.collection) == 1)
    return std::nullopt;
  session_.collection.removeReferenceDifferences();
  const int mode = layoutTemplateMode(id);
  views_.layoutEditor().applyLayoutTemplate(id);
  // The template's own mode is entered even when it is the current one, by leaving and switching
  // as for a mode command.
  views_.leaveViewMode(mode);
  views_.switchViewMode(mode);
  // Set last, so that it holds whatever the steps above did to the mark. The next template is then
  // applied without the save question.
  model_.configChange = ConfigChange::Template;
  return std::nullopt;
}

}  // namespace qel
