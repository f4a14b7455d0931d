/*
 * Keeps a stack of view configurations on disk, of which only the index of the top, level_, is
 * held in memory. push() writes the files of level_ + 1 and pop() reads those of level_, both
 * through snapshotBase(), so the temporary folder and the collection's name must not change while
 * levels exist. After a pop the next push uses the same file name again.
 */
#include "qelmp/views/undo/view_undo.h"

#include <utility>

#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/collection_paths.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/configuration/configuration_file.h"
#include "qelmp/views/model/configuration_context.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/view_host.h"

namespace qel {

ViewUndo::ViewUndo(ViewHost& host, RunStatus& run, RCollection& collection, CollectionHost& collectionHost,
                   const CollectionPaths& paths, ViewModel& model, CurrentStation& current, ShowRestored showRestored)
    : host_(host),
      run_(run),
      collection_(collection),
      collectionHost_(collectionHost),
      paths_(paths),
      model_(model),
      current_(current),
      showRestored_(std::move(showRestored)) {}

// Level 0 of a collection named "abc" gives "abc_0". No separator is added, so the folder's path
// has to end with one.
std::string ViewUndo::snapshotBase(int level) const {
  return collectionHost_.temporaryDirectory() + paths_.name + "_" + std::to_string(level);
}

int ViewUndo::push() {
  const ViewFlags flags{run_.viewMode(), host_.gazetteerShown()};
  const int result = saveConfiguration(snapshotBase(level_ + 1), model_, collection_, current_.picked(), flags, 0);
  // A level without its snapshot would undo to a state that was never saved.
  if (result == 0) ++level_;
  return result;
}

// Loading a snapshot is no change of the configuration the user saved.
void ViewUndo::pop(int replotAll) {
  if (level_ < 0) return;
  ViewFlags flags{run_.viewMode(), host_.gazetteerShown()};
  const ConfigChange changed = model_.configChange;
  ConfigurationContext context = host_.configurationContext();
  // Changes only this local copy of the context, not the host's.
  context.checkStoredLabels = false;
  loadConfiguration(snapshotBase(level_), model_, collection_, current_.picked(), flags, context);
  model_.configChange = changed;
  run_.setViewMode(flags.viewMode);
  // The level drops before the callback runs, and the callback comes last because it draws from
  // the model and view mode restored above.
  --level_;
  showRestored_(replotAll != 0);
}

}  // namespace qel
