#pragma once
// The tools that make graphics objects with the mouse in the current window
// (the window the last hit test found under the pointer), one per command of
// the graphics-object menu, and the property dialog of an object. Each tool
// runs modally inside its command: the run state is 5 meanwhile, a view-undo
// snapshot is taken, the points come from the canvas's point entry or
// rubber band, the new object's property dialog opens at once, and OK keeps
// and draws it while an abandoned entry or Cancel leave the view and the
// undo levels as before.
#include <functional>
#include <string>
#include <utility>

class QWidget;

namespace qel {

class CurrentStation;
class ObjectCommands;
class RCanvas;
class RCollection;
class RStation;
class ViewUndo;
struct GObject;
struct RedrawRequest;
struct VariableSet;
struct ViewModel;

// Runs the property dialog of the object's type on its body; 1 on OK.
// palettePath: the file of the palette its colours refer to.
int editGObjectDialog(GObject& object, int index, QWidget* parent, const std::string& palettePath);

class ObjectTools {
 public:
  struct Context {
    ObjectCommands& objects;  // the canvas the objects are drawn on
    ViewModel& model;
    ViewUndo& undo;
    std::function<void(const RedrawRequest&)> redraw;  // of the views
    RCollection& collection;  // handed to the symbol set dialog
    const VariableSet& variables;  // decimals of the rubber band's readout
    CurrentStation& current;  // shown again after a cancelled dialog
    RCanvas& canvas;
    QWidget* parent;  // of the dialogs
    std::function<int()> runState;
    std::function<void(int)> setRunState;
    std::function<std::string(const std::string&)> palettePath;  // by palette name
    int viewMode;
  };
  explicit ObjectTools(Context context) : c_(std::move(context)) {}

  // An annotation at one clicked point; kept on OK with a text.
  void addAnnotation(int window);
  // A rectangle (kind 13) or ellipse (14) from a rubber band accepted with Enter.
  void addRectOrEllipse(int window, int kind);
  // A line (type 10, 2 points), polyline (11) or polygon (12, closed) of clicked points.
  void addPathObject(int window, int type, int maxPoints);
  // A symbol at one clicked point.
  void addSingleSymbol(int window);
  // A symbol set of the points chosen in the selection dialog, listed in
  // its window's legend.
  void addSymbolSet(int window, RStation& work);
  // The property dialog of the object at index (Edit Object): the view shown
  // again when it changed, the snapshot taken back when not.
  void editObject(int index);

 private:
  // An object of type whose body (Body) is placed at one clicked point.
  template <class Body>
  void addAtClickedPoint(int window, int type, int owner);
  // The property dialog of the object at index; 1 on OK.
  int runObjectDialog(int index);
  // The new object's dialog: OK (with a text for an annotation) keeps and
  // draws it; otherwise it is forgotten.
  void keepIfAccepted(int index, int window);
  void forget(int index);
  void drawNewObject(int index, int window);
  void showEditedPath(int index, int window);
  // Longitude and latitude of window positions on map-type windows.
  void toWindowPositions(int window, float* x, float* y, int n) const;

  Context c_;
};

}  // namespace qel
