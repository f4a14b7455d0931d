// The graphics-object commands of the canvas menus and the commands of the
// layout view.
#include <QFileInfo>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <string>

#include "bromlet/axis_system.h"
#include "platform/latin1.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/filepaths.h"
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

// Turns the command ids of the object and layout menus into calls on the object tools, the object
// commands and the layout editor. The target comes from the shared pointer state: hitWindow and
// hitObject for object commands, menuWindow for layout commands. An id that a switch does not list
// goes to commandNotYetImplemented. Import and export ask for a file name first and end without
// effect if none is chosen.
constexpr char kObjectFileCaption[] = "Select Graphics Object File ...";
constexpr char kObjectFileFilter[] = "Graphics Object Files (*.gob)";
// Among the collection's companion paths: where graphics-object files are.
constexpr int kObjectDirectorySlot = 3;

}  // namespace

// Built anew on each call from the window's present state. Redraw, run state and palette lookup
// are callbacks that capture this window, so they act when a tool calls them, and the tools must
// not outlive the window.
ObjectTools RAppWindow::objectTools() {
  return ObjectTools({views_->objectCommands(), views_->viewUndo(),
                      [this](const RedrawRequest& request) { views_->redraw(request); }, session_.collection, *canvas_,
                      this, [this] { return session_.runState; }, [this](int state) { setRunState(state); },
                      [this](const std::string& name) { return getPaletteFilePath(session_.paths, name); },
                      session_.viewMode});
}

void RAppWindow::runObjectCommand(MenuCommandId id) {
  // Folds anything below -1 into -1: a hitWindow of -3 becomes -1, while 2 stays 2.
  const int window = std::max(pointer_.hitWindow, -1);
  switch (id) {
    case 40801: objectTools().addAnnotation(window); break;
    case 40802: objectTools().addPathObject(window, GO_LINE, 2); break;
    case 40803: objectTools().addRectOrEllipse(window, 13); break;
    case 40804: objectTools().addRectOrEllipse(window, 14); break;
    case 40805: objectTools().addPathObject(window, GO_POLYLINE, 1500); break;
    case 40806: objectTools().addPathObject(window, GO_POLYGON, 1500); break;
    case 40807: objectTools().addSingleSymbol(window); break;
    // The braces are needed: without them the later case labels would jump past the construction
    // of work, which C++ forbids.
    case 40809: {
      RStation work;
      objectTools().addSymbolSet(window, work);
      break;
    }
    case 40821:
      objectTools().editObject(pointer_.hitObject);
      break;
    case 40811: importObjectFile(); break;
    case 40822: exportObjectFile(); break;
    case 40823:
      views_->objectCommands().deleteObject(pointer_.hitObject);
      break;
    case 40824:
      // Pushed before the deletion, so that the saved state still holds the objects.
      views_->viewUndo().push();
      deleteAllGObjects(canvas_->painter, 1);
      finishViewCommand(1, {.map = true, .layout = true, .keepCurrentStation = true});
      break;
    default: commandNotYetImplemented(id); break;
  }
}

void RAppWindow::importObjectFile() {
  std::string& directory = session_.collection.companionPaths[kObjectDirectorySlot];
  QString name;
  if (!MyGetFileName(kObjectFileCaption, kOpenEmpty, kObjectFileFilter, toQPath(directory), &name)) return;
  views_->objectCommands().importObjects(fromQPath(name), pointer_.hitWindow);
  // The reference writes straight into the collection's paths, so the next import starts in this
  // folder. absolutePath gives no trailing slash: "/work/obj/a.gob" is stored as "/work/obj/".
  directory = fromQPath(QFileInfo(name).absolutePath() + "/");
}

void RAppWindow::exportObjectFile() {
  // Valid indices run from 0 to count - 1: with three objects, 0 to 2 pass and -1 or 3 ends the
  // command.
  if (pointer_.hitObject < 0 || pointer_.hitObject >= gobjectTable().count()) return;
  // Copied before the dialog opens, so the object checked above is the one exported even if the
  // pointer state changes meanwhile.
  const int object = pointer_.hitObject;
  QString name = toQPath(viewModel().configuration + ".gob");
  if (!MyGetFileName(kObjectFileCaption, kSaveNamed, kObjectFileFilter, QString(), &name)) return;
  views_->objectCommands().exportObject(object, fromQPath(name));
}

void RAppWindow::runLayoutCommand(MenuCommandId id) {
  switch (id) {
    case 40204: views_->layoutEditor().enterLayoutView(); break;
    case 40922:
      views_->layoutEditor().moveLayoutWindow(pointer_.menuWindow);
      break;
    case 40923:
      // The grid is redrawn only when a window was really deleted; the twin command below follows
      // the same rule.
      if (views_->layoutEditor().deleteLayoutWindow(pointer_.menuWindow)) views_->layoutEditor().drawLayoutGrid(1);
      break;
    case 40924:
      if (createTwinWindow(viewModel(), session_.viewMode, pointer_.menuWindow, bromlet::VX.pageLength,
                           bromlet::VY.pageLength))
        views_->layoutEditor().drawLayoutGrid(1);
      break;
    case 40946: views_->layoutEditor().leaveLayoutView(0); break;
    case 40947: views_->layoutEditor().leaveLayoutView(1); break;
    default: commandNotYetImplemented(id); break;
  }
}

}  // namespace qel
