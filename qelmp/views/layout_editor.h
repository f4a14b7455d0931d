#pragma once
// The layout view and the layout commands: a half-centimetre grid over the
// page with an empty frame for the station map and each window of the view
// mode at its layout placement, where a window is moved, resized or
// deleted; left with Accept (the new layout plotted) or Cancel (the layout
// as it was on entry). The layout templates are applied here too.
#include <functional>
#include <optional>
#include <vector>

#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {

class CurrentStation;
class LayoutGeometry;
struct RedrawRequest;
class RCollection;
class RunStatus;
class ViewHost;

class LayoutEditor {
 public:
  // What the layout view asks of the replot driver: the windows reset
  // (redrawNow 1: the map drawn again at once), what changed drawn, and
  // what a moved window owes until the layout view is left.
  struct Replot {
    std::function<void(int redrawNow)> resetWindows;
    std::function<void(const RedrawRequest& request)> redraw;
    std::function<void(const RedrawRequest& request)> owe;
  };

  LayoutEditor(ViewHost& host, RunStatus& run, RCollection& collection, ViewModel& model, CurrentStation& current,
               LayoutGeometry& geometry, Replot replot);

  // Keeps the layout of the view mode and draws the layout view.
  void enterLayoutView();
  // The page grid and an empty frame for the map and each window at its
  // layout placement; run state 4. markChanged marks the configuration changed.
  void drawLayoutGrid(int markChanged);
  // Move / Resize: the rectangle of window n dragged in page centimetres;
  // accepted with Enter, it becomes the window's placement to a tenth of a cm.
  void moveLayoutWindow(int n);
  // Accept (restore 0) or Cancel (restore 1, the layout as kept on entry):
  // back to idle with the layout plotted.
  void leaveLayoutView(int restore);
  // A layout template (cmd::TemplateStation2 ..) applied to the window tables; a template
  // of another view mode switches to it.
  void applyLayoutTemplate(int id);
  // Data window n of the view mode deleted with its objects; the objects of
  // later windows renumbered. 1 when deleted.
  int deleteLayoutWindow(int n);

 private:
  // The layout as it was when the layout view was entered.
  struct LayoutBackup {
    MapSettings map;
    int mode = 0;
    int count = 0;
    std::vector<WindowSettings> windows;
  };

  ViewHost& host_;
  RunStatus& run_;
  RCollection& collection_;
  ViewModel& model_;
  CurrentStation& current_;  // a template drops its picked stations
  LayoutGeometry& geometry_;
  Replot replot_;
  std::optional<LayoutBackup> backup_;
};

}  // namespace qel
