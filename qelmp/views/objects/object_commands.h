#pragma once
// The graphics-object commands on the view: an object deleted, imported,
// exported, dragged or changed is shown again, post-data objects over the
// data and pre-data ones by replotting their window. While they live they
// are the canvas the objects are drawn on, and new objects take their
// default sizes from the window they are made in.
#include <QPainter>
#include <functional>
#include <string>

#include "qelmp/views/objects/gobject_scene.h"

class QPainter;

namespace qel {

class LayoutGeometry;
class RunStatus;
class ViewHost;
struct PageOrigin;
struct RedrawRequest;
struct ViewModel;

class ObjectCommands final : public GObjectScreen {
 public:
  // What the commands ask of the views: the redraw of what changed, the
  // station map's light pass on the canvas and a view-undo snapshot.
  struct Replot {
    std::function<void(const RedrawRequest& request)> redraw;
    std::function<void()> redrawMap;
    std::function<void()> pushViewUndo;
  };

  ObjectCommands(ViewHost& host, RunStatus& run, ViewModel& model, LayoutGeometry& geometry, const PageOrigin& origin,
                 Replot replot);
  ~ObjectCommands() override;
  ObjectCommands(const ObjectCommands&) = delete;
  ObjectCommands& operator=(const ObjectCommands&) = delete;

  QPainter* objectPainter() override;
  GObjectScene objectScene() const override;

  // What a changed object of window n asks to be drawn again: window n of
  // the view mode, or the map (n 0 or less, or a view mode without windows);
  // the current station stays current.
  RedrawRequest changeOf(int window) const;
  // An object of window changed: post-data objects (order 1) drawn again
  // with the station map, pre-data ones by replotting the window.
  void showChangedObject(int window, int order);
  // Delete Object: a snapshot, the object deleted with its background put
  // back, the view shown again.
  void deleteObject(int index);
  // The objects of a ".gob" file read into window and plotted; how many.
  int importObjects(const std::string& path, int window);
  // Object index written to a ".gob" file; 1 when written.
  int exportObject(int index, const std::string& path);
  // A press on outline part of object index: a movable object is dragged
  // with the mouse, then moved by the drag and shown again. False when there
  // is no such object; true when the press was used up by it.
  bool dragObject(int index, int part);

 private:
  ViewHost& host_;
  RunStatus& run_;
  ViewModel& model_;
  LayoutGeometry& geometry_;
  const PageOrigin& origin_;
  Replot replot_;
};

}  // namespace qel
