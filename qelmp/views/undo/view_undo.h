#pragma once
// The view undo: before a command changes the view, the configuration is
// saved as a snapshot one level up in the run's temporary folder; Undo loads
// the top snapshot back, one level down. Opening a collection or changing
// its variables forgets the snapshots.
#include <functional>
#include <string>

namespace qel {

class CollectionHost;
class CurrentStation;
class RCollection;
class RunStatus;
class ViewHost;
struct CollectionPaths;
struct ViewModel;

class ViewUndo {
 public:
  // Shows the view again once a snapshot is loaded back: every window
  // replotted (replotAll) or only the graphics objects and the map's light pass.
  using ShowRestored = std::function<void(bool replotAll)>;

  // collectionHost and paths are the collection's: the snapshots go to its
  // temporary folder under its name.
  ViewUndo(ViewHost& host, RunStatus& run, RCollection& collection, CollectionHost& collectionHost,
           const CollectionPaths& paths, ViewModel& model, CurrentStation& current, ShowRestored showRestored);

  // The snapshot of the view; 0 when it was saved and is the new top level.
  int push();
  // The top snapshot loaded back and shown; nothing when there is none.
  void pop(int replotAll);
  void reset() { level_ = -1; }
  // The top level; -1 when there is no snapshot.
  int level() const { return level_; }

 private:
  std::string snapshotBase(int level) const;

  ViewHost& host_;
  RunStatus& run_;
  RCollection& collection_;
  CollectionHost& collectionHost_;
  const CollectionPaths& paths_;
  ViewModel& model_;
  CurrentStation& current_;  // its picked stations go with a snapshot
  ShowRestored showRestored_;
  int level_ = -1;
};

}  // namespace qel
