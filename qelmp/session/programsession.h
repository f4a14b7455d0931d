#pragma once
// What one run of the program works on, apart from its widgets: the
// collection and its current station, the picked stations, the
// neutral-density tables, the directories and settings, the run's folder and
// the run's status. The main window builds its hosts and commands from it; the
// commands' tests build one with no window at all.
#include <memory>

#include "bromlet/neutral_density.h"
#include "platform/run_folder.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/collection_importer.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/session/files/apppaths.h"
#include "qelmp/session/hostformat.h"
#include "qelmp/session/programsettings.h"

namespace qel {

class ProgramSession {
 public:
  // host: what the collection calls of whoever shows it.
  explicit ProgramSession(CollectionHost& host);
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  HostFormat hostFormat;  // word size and byte order, set by the main window
  AppPaths paths;  // home, installation, program, temporary, ... directories; user and computer
  // The run's private folder in the user's temporary directory, which the
  // set-up makes paths.tempDir; declared before the collection, whose
  // files in it go first.
  std::unique_ptr<platform::RunFolder> runFolder;
  ProgramSettings settings;  // geometry, start maximised, recent files, fonts, ...
  // A run on a command file ("-x" among the program's arguments) reads the
  // user's settings but writes none back: neither its window nor the
  // collections it opens are what the user's next start should show.
  bool settingsReadOnly = false;
  // Run state, view mode, batch mode, abort flag, status text and progress;
  // the main window shows them.
  RunStatus runStatus;
  // What opening and creating a collection read listings and spreadsheets
  // with; declared before the collection, which keeps a pointer to it.
  std::shared_ptr<CollectionImporter> importer;
  // Declared before the collection, whose closing removes the picked list.
  CurrentStation currentStation;
  RCollection collection;
  // The neutral-density reference data the derived variables label with.
  bromlet::NeutralDensityTables neutralDensity;
};

}  // namespace qel
