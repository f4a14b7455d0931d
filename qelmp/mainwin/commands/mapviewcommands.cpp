#include "qelmp/mainwin/commands/mapviewcommands.h"

#include <QWidget>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/prompter.h"
#include "qelmp/collection/collection_views.h"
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

constexpr MenuCommandId kFirstViewMode = 40700, kLastViewMode = 40704;
constexpr MenuCommandId kSectionSpine = 40851, kSectionCharacteristics = 40852, kLoadSection = 40853,
                        kSaveSectionAs = 40854, kUndefineSection = 40855;
constexpr MenuCommandId kFullRange = 40918;
constexpr MenuCommandId kZoom = 40916, kZoomOut = 40937, kZZoom = 40919, kDefinePatch = 40980;
constexpr MenuCommandId kWindowStatistics = 40994;
constexpr MenuCommandId kSetAxisRanges = 40917, kXVariable = 40921, kYVariable = 40944, kZVariable = 40945,
                        kColourMapping = 40959, kDisplayOptions = 40960, kIsopycnals = 40986;
constexpr MenuCommandId kResetWindows = 40940, kRedraw = 40999, kUndoView = 40981, kFullDomain = 40936,
                        kGlobalMap = 40961, kDefineAsFullDomain = 40932;

constexpr std::array<MenuCommandId, 13> kObjectCommands = {40801, 40802, 40803, 40804, 40805, 40806, 40807,
                                                           40809, 40811, 40821, 40822, 40823, 40824};
constexpr std::array<MenuCommandId, 6> kLayoutCommands = {40204, 40922, 40923, 40924, 40946, 40947};

bool isObjectCommand(MenuCommandId id) { return std::ranges::find(kObjectCommands, id) != kObjectCommands.end(); }
bool isLayoutCommand(MenuCommandId id) { return std::ranges::find(kLayoutCommands, id) != kLayoutCommands.end(); }

bool isWindowDialog(MenuCommandId id) {
  switch (id) {
    case kSetAxisRanges:
    case kXVariable:
    case kYVariable:
    case kZVariable:
    case kColourMapping:
    case kDisplayOptions:
    case kIsopycnals: return true;
    default: return id >= kCmdWindowProperties && id <= kCmdWindowProperties + kMaxWindows;
  }
}

bool isViewCommand(MenuCommandId id) {
  switch (id) {
    case kResetWindows:
    case kRedraw:
    case kUndoView:
    case kFullDomain:
    case kGlobalMap:
    case kDefineAsFullDomain: return true;
    default: return id >= kFirstViewMode && id <= kLastViewMode;
  }
}

}  // namespace

MapViewCommands::MapViewCommands(ProgramSession& session, Views& views, ViewModel& model, CommandUi& ui,
                                 CommandTable windowRoutines)
    : session_(session), views_(views), model_(model), ui_(ui), windowRoutines_(std::move(windowRoutines)) {}

bool MapViewCommands::handles(MenuCommandId id) const {
  return isViewCommand(id) || isWindowDialog(id) || isObjectCommand(id) || isLayoutCommand(id) ||
         (id >= kFirstLayoutTemplate && id <= kLastLayoutTemplate) || (id >= kSectionSpine && id <= kUndefineSection) ||
         id == kFullRange || id == kZoom || id == kZoomOut || id == kZZoom || id == kDefinePatch ||
         id == kWindowStatistics || windowRoutines_.handles(id);
}

std::optional<RedrawRequest> MapViewCommands::run(MenuCommandId id) {
  if (isViewCommand(id)) return viewCommand(id);
  if (isObjectCommand(id)) return objectCommand(id);
  if (isLayoutCommand(id)) {
    layoutCommand(id);
    return std::nullopt;
  }
  if (id >= kFirstLayoutTemplate && id <= kLastLayoutTemplate) return applyLayoutTemplate(id);
  switch (id) {
    case kSetAxisRanges: return setAxisRanges();
    case kXVariable:
    case kYVariable:
    case kZVariable: return selectAxisVariable(id);
    case kColourMapping: return colourMapping();
    case kDisplayOptions: return displayOptions(ui_.pointerWindow());
    case kIsopycnals: return isopycnals();
    case kSectionSpine: defineSectionSpine(); return std::nullopt;
    case kSectionCharacteristics: changeSectionCharacteristics(); return std::nullopt;
    case kLoadSection: loadSection(); return std::nullopt;
    case kSaveSectionAs: saveSectionAs(); return std::nullopt;
    case kUndefineSection: views_.sections().undefine(); return std::nullopt;
    case kFullRange: return fullRange();
    case kZoom:
    case kZoomOut:
    case kZZoom: return zoom(id);
    case kDefinePatch: definePatch(); return std::nullopt;
    case kWindowStatistics: showWindowStatistics(); return std::nullopt;
    default:
      if (id >= kCmdWindowProperties && id <= kCmdWindowProperties + kMaxWindows)
        return displayOptions(id - kCmdWindowProperties);
      return windowRoutines_.run(id);
  }
}

std::optional<RedrawRequest> MapViewCommands::viewCommand(MenuCommandId id) {
  switch (id) {
    case kResetWindows:
      if (ui_.displayCleared() && session_.viewMode <= kViewStation)
        session_.collection.host().pickedStations().clear();
      views_.resetWindows(1);
      return std::nullopt;
    case kRedraw: {
      const int window = ui_.pointerWindow();
      return window < 0 ? RedrawRequest{.allWindows = true} : RedrawRequest{.map = window == 0, .window = window};
    }
    case kUndoView: views_.viewUndo().pop(1); return std::nullopt;
    case kFullDomain:
      views_.viewUndo().push();
      return viewChange(session_, views_, setFullDomain(model_, session_.collection), {.map = true, .layout = true});
    case kGlobalMap:
      views_.viewUndo().push();
      return viewChange(session_, views_, setGlobalMap(model_, session_.collection), {.map = true, .layout = true});
    case kDefineAsFullDomain:
      views_.viewUndo().push();
      defineAsFullDomain(model_);
      model_.configChange = ConfigChange::Unsaved;
      return std::nullopt;
    default:
      views_.leaveViewMode(id - 40701);
      views_.switchViewMode(id - 40701);
      return std::nullopt;
  }
}

std::optional<RedrawRequest> MapViewCommands::fullRange() {
  views_.viewUndo().push();
  RedrawRequest ranged;
  const int changed = autoRangeWindows(model_, session_.collection, session_.viewMode, ui_.pointerWindow(), ranged);
  views_.owe(ranged);
  return viewChange(session_, views_, changed, {.layout = true});
}

void MapViewCommands::showWindowStatistics() {
  const int window = ui_.pointerWindow();
  if (session_.viewMode < kViewStation || window < 1 || window > kMaxWindows) return;
  DlgParamBlock.window = window;
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.mode = session_.viewMode;
  DlgParamBlock.ptr2 = &model_.window(session_.viewMode, window);
  showstatisticsDlg dialog(ui_.dialogParent());
  platform::prompter().runDialog(dialog);
}

// A layout that is a template as applied is made again by applying it:
// going on to another template does not ask to save it (closing does).
std::optional<RedrawRequest> MapViewCommands::applyLayoutTemplate(MenuCommandId id) {
  CollectionViews* views = session_.collection.views();
  if (model_.configChange != ConfigChange::Template && views && views->askSaveConfiguration(session_.collection) == 1)
    return std::nullopt;
  session_.collection.removeReferenceDifferences();
  const int mode = layoutTemplateMode(id);
  views_.layoutEditor().applyLayoutTemplate(id);
  views_.leaveViewMode(mode);
  views_.switchViewMode(mode);
  model_.configChange = ConfigChange::Template;
  return std::nullopt;
}

}  // namespace qel
