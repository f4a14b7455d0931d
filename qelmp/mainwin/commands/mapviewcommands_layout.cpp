// The map and view commands of the graphics objects in the canvas menus,
// and those that enter, change and leave the layout view.
#include <QFileInfo>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <string>

#include "bromlet/axis_system.h"
#include "platform/latin1.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/commands/commandui.h"
#include "qelmp/mainwin/commands/mapviewcommands.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/layout_editor.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/object_commands.h"
#include "qelmp/views/objects/tools/object_tools.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/window_management.h"

namespace qel {
namespace {

constexpr char kObjectFileCaption[] = "Select Graphics Object File ...";
constexpr char kObjectFileFilter[] = "Graphics Object Files (*.gob)";
// Among the collection's companion paths: where graphics-object files are.
constexpr int kObjectDirectorySlot = 3;

}  // namespace

// Makes a fresh set of tools for one command. The view mode is passed as it is now, while the run
// state is read through a callback each time and so follows changes made while a tool is at work.
// The callbacks hold this group's pointer, so the tools must not outlive it.
ObjectTools MapViewCommands::objectTools() {
  return ObjectTools({views_.objectCommands(), model_, views_.viewUndo(),
                      [this](const RedrawRequest& request) { views_.redraw(request); }, session_.collection,
                      session_.collection.variables(), session_.currentStation, ui_.canvas(), ui_.dialogParent(),
                      [this] { return session_.runStatus.runState(); },
                      [this](int state) { session_.runStatus.setRunState(state); },
                      [this](const std::string& name) { return getPaletteFilePath(session_.paths, name); },
                      session_.runStatus.viewMode()});
}

std::optional<RedrawRequest> MapViewCommands::objectCommand(MenuCommandId id) {
  // Anything below -1 is treated as the background, so the tools get -1 or a real window number.
  const int window = std::max(ui_.pointerWindow(), -1);
  const int object = ui_.pointerObject();
  switch (id) {
    case cmd::AddAnnotation: objectTools().addAnnotation(window); break;
    case cmd::AddLine: objectTools().addPathObject(window, GO_LINE, 2); break;
    case cmd::AddRectangle: objectTools().addRectOrEllipse(window, 13); break;
    case cmd::AddEllipse: objectTools().addRectOrEllipse(window, 14); break;
    case cmd::AddPolyline: objectTools().addPathObject(window, GO_POLYLINE, 1500); break;
    case cmd::AddPolygon: objectTools().addPathObject(window, GO_POLYGON, 1500); break;
    case cmd::AddSymbol: objectTools().addSingleSymbol(window); break;
    case cmd::AddSymbolSet: {
      // The tool gets a station buffer of its own, apart from the session's current station. The
      // braces are needed because a switch may not jump past its initialization.
      RStation work;
      objectTools().addSymbolSet(window, work);
      break;
    }
    case cmd::EditObject: objectTools().editObject(object); break;
    case cmd::ImportObjects: importObjectFile(); break;
    case cmd::ExportObject: exportObjectFile(); break;
    case cmd::DeleteObject: views_.objectCommands().deleteObject(object); break;
    case cmd::DeleteAllObjects:
      // Pushed first, while the objects still exist, so that undo can bring them back.
      views_.viewUndo().push();
      deleteAllGObjects(ui_.canvas().painter, 1);
      // This is the only object command that leaves the drawing to the window; the others return
      // no request.
      return RedrawRequest{.map = true, .layout = true, .keepCurrentStation = true};
    default: break;
  }
  return std::nullopt;
}

void MapViewCommands::importObjectFile() {
  // A reference to the stored path, so the assignment at the end updates the collection itself.
  std::string& directory = session_.collection.paths.companionPaths[kObjectDirectorySlot];
  QString name;
  if (!MyGetFileName(kObjectFileCaption, kOpenEmpty, kObjectFileFilter, toQPath(directory), &name)) return;
  views_.objectCommands().importObjects(fromQPath(name), ui_.pointerWindow());
  // Reached only when a file was chosen. For /objs/a.gob the next dialog starts in /objs/, whether
  // or not the import added anything, as its outcome is not looked at here.
  directory = fromQPath(QFileInfo(name).absolutePath() + "/");
}

void MapViewCommands::exportObjectFile() {
  const int object = ui_.pointerObject();
  // The pointer may be over no object (-1), and the index must also lie within the present table:
  // with 4 objects only 0 to 3 pass.
  if (object < 0 || object >= gobjectTable().count()) return;
  // The configuration name with .gob added is the proposal, and the dialog replaces it with the
  // name chosen.
  QString name = toQPath(model_.configuration + ".gob");
  if (!MyGetFileName(kObjectFileCaption, kSaveNamed, kObjectFileFilter, QString(), &name)) return;
  views_.objectCommands().exportObject(object, fromQPath(name));
}

void MapViewCommands::layoutCommand(MenuCommandId id) {
  // These commands come from a canvas menu, so they use the window that menu was opened on. The
  // pointer may have moved elsewhere by the time an entry is chosen.
  const int window = ui_.menuWindow();
  switch (id) {
    case cmd::GraphicsLayout: views_.layoutEditor().enterLayoutView(); break;
    case cmd::MoveResizeWindow: views_.layoutEditor().moveLayoutWindow(window); break;
    case cmd::DeleteWindow:
      // The grid is drawn again only when a window was really deleted; otherwise the layout on
      // screen still holds.
      if (views_.layoutEditor().deleteLayoutWindow(window)) views_.layoutEditor().drawLayoutGrid(1);
      break;
    case cmd::CreateTwin:
      // The twin is made within the page, whose width and height are passed here. As with
      // deleting, the grid is redrawn only on success.
      if (createTwinWindow(model_, session_.runStatus.viewMode(), window, bromlet::VX.pageLength,
                           bromlet::VY.pageLength))
        views_.layoutEditor().drawLayoutGrid(1);
      break;
    // Accept and Cancel leave through the same method and differ only in its argument, 0 to accept
    // and 1 to cancel.
    case cmd::AcceptLayout: views_.layoutEditor().leaveLayoutView(0); break;
    case cmd::CancelLayout: views_.layoutEditor().leaveLayoutView(1); break;
    default: break;
  }
}

}  // namespace qel
