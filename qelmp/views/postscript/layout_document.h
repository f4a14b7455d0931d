#pragma once
// The layout as a document: drawn once more onto a printer or a picture,
// or written as an Encapsulated PostScript page, with the view state that
// this drawing changes kept and put back. The main window prints and saves
// pictures through it.
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qelmp/draw/canvas.h"
#include "qelmp/views/layout_output.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/postscript/document_page.h"
#include "qelmp/views/model/view_model.h"

class QPainter;

namespace qel {

class LayoutGeometry;
class PostScriptStream;
class CurrentStation;
class RCollection;
class RunStatus;
class ViewHost;

class LayoutDocument final : public LayoutOutput {
 public:
  // What the document is drawn with: the passes of the views' painters.
  struct Passes {
    // The replot of the screen: the map and the marked windows.
    std::function<void()> replot;
    // The data windows of the view mode marked for redraw, onto another
    // device or as PostScript.
    std::function<void(QPainter&)> drawWindows;
    std::function<void(PostScriptStream&)> writeWindows;
    // The map with every valid station and all that is drawn over it, onto
    // another device or as PostScript.
    std::function<void(QPainter&)> drawMap;
    std::function<void(PostScriptStream&)> writeMap;
    // What of the page the windows and the map cover, drawn without their
    // data onto another device.
    std::function<void(QPainter&)> drawWindowExtents;
    std::function<void(QPainter&)> drawMapExtent;
    // The station map's light pass on the screen canvas.
    std::function<void()> redrawMap;
    // What drawing a graphics object reads.
    std::function<GObjectScene()> objectScene;
  };

  LayoutDocument(ViewHost& host, RunStatus& run, RCollection& collection, ViewModel& model, CurrentStation& current,
                 const LayoutGeometry& geometry, Passes passes);

  void completeScreen() override;
  void saveViewState() override;
  void restoreViewState() override;
  void markForRedraw(int window) override;
  void drawLayout(QPainter& painter, int window, bool stamp) override;
  QRectF layoutExtent(QSize device, bool stamp) override;
  QRect windowRect(int window) const override;
  int writePostScript(const std::string& file, int window) override;
  // The document of the whole canvas (window -1) or of one window (0 the
  // map) at path; askSettings runs the PostScript settings first. An
  // OutputResult: cancelled when the settings were cancelled or the user
  // aborted, failed when the file did not open or was not written (no file
  // is then left).
  int writePostScriptPlot(const std::string& path, int window, int askSettings);
  void redrawScreen() override;
  // The part of the canvas (cm, y up) that the document of window (with
  // showMap) covers: the box round the ink of its extent (the data areas
  // filled, the frames, labels, colour bars, stamps and objects as drawn,
  // text at the page's size) drawn at a resolution fit for a page of
  // pointsPerCm; none when nothing is drawn.
  std::optional<PageRect> documentExtent(int window, int showMap, float pointsPerCm);

  const PageOrigin& pageOrigin() const { return origin_; }

 private:
  // The PostScript document's steps: the canvas region written (with its
  // margin), the redraw flags of the windows written, the page's contents.
  QRect documentRegion(int window, int showMap) const;
  int writeDocument(const std::string& path, int window, int askSettings);
  void markOnlyForOutput(int window);
  void writeDocumentBody(PostScriptStream& ps, int window, int showMap);
  // What the document of window holds, the map with it when showMap is
  // set and the view mode shows it, drawn onto another device: the canvas's
  // own graphics objects (window -1), the windows of the view mode marked
  // for redraw, the map with its stations and decorations; with
  // extentOnly what of the page they cover, without their data.
  void drawDocumentContent(QPainter& painter, int window, int showMap, bool extentOnly = false);
  // The collection stamp at the page's foot.
  void drawStamp(QPainter& painter);
  bool documentShowsMap(int window) const;

  ViewHost& host_;
  RunStatus& run_;
  RCollection& collection_;
  ViewModel& model_;
  CurrentStation& current_;
  const LayoutGeometry& geometry_;
  Passes passes_;
  PageOrigin origin_;
  // What printing and picture files put back afterwards.
  struct SavedState {
    MapSettings map;
    std::vector<WindowSettings> windows;
    int mode = 0;
    CanvasMarkers markers;
  };
  std::optional<SavedState> saved_;
};

}  // namespace qel
