// Utilities commands of the views and of the exports: Temporal Distribution,
// Find Redundant Stations, Data Retrieval and Find Outliers.
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/latin1.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/export/data_retrieval.h"
#include "qelmp/mainwin/appname.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/quality/outlier_search.h"
#include "qelmp/views/quality/redundant_stations.h"
#include "qelmp/views/temporal/temporal_distribution.h"
#include "qelmp/views/utility_services.h"
#include "qelmp/views/views.h"

namespace qel {

// Gathers what the temporal, redundancy and outlier tools need from the main window into a bundle
// of services, and starts the tool that a menu command names. Run state and status text are
// reached through callbacks that read the session at the moment of the call, while paths, user
// name, configuration and section name are read once, when the bundle is built. Each command
// therefore builds a new bundle. Some callbacks hold a pointer to this window, so a bundle must
// not outlive it. Data retrieval gets no bundle and asks for its input file itself.
UtilityServices RAppWindow::utilityServices() {
  UtilityServices services;
  services.parent = this;
  services.runState = [this] { return session_.runStatus.runState(); };
  services.setRunState = [this](int state) { session_.runStatus.setRunState(state); };
  services.statusText = [this] { return session_.runStatus.statusText(); };
  services.showTextFile = [](const std::string& path, const std::string& title) { showTextFile(path, title); };
  services.yesNoQuery = [](const std::string& text, const std::string& caption) {
    // The flag starts true for each question and is dropped afterwards, so nothing YesNoQuery
    // stores in it carries over to the next one.
    bool ask = true;
    return YesNoQuery(text.c_str(), caption.c_str(), &ask);
  };
  services.chooseSaveFile = [](const std::string& caption, const std::string& filter, const std::string& proposal) {
    QString name = toQPath(proposal);
    // The name goes in as the proposal and comes out as the choice. An empty result stands for no
    // file chosen, and callers have to test for it.
    if (!MyGetFileName(platform::toQString(caption), kSaveNamed, platform::toQString(filter), QString(), &name))
      return std::string();
    return fromQPath(name);
  };
  services.preamblePath = session_.paths.programDir + "PSGraph.ps";
  services.appName = platform::fromQString(gAppName);
  services.versionText = platform::fromQString(gAppVersion);
  services.userName = session_.paths.userName;
  services.configuration = views_->model().configuration;
  services.sectionName = views_->model().section.name;
  return services;
}

void RAppWindow::runUtilityTool(MenuCommandId id) {
  // This local lives only until the tool returns, so a tool must not keep a reference to it.
  const UtilityServices services = utilityServices();
  switch (id) {
    case cmd::TemporalDistributionPlot:
      showTemporalDistribution(session_.collection, session_.currentStation, session_.runStatus, services,
                               session_.runStatus.viewMode());
      break;
    case cmd::FindRedundantStations:
      findRedundantStations(session_.collection, session_.currentStation, session_.runStatus, services);
      break;
    case cmd::DataRetrieval: retrieveDataFromFile(); break;
    case cmd::FindOutliers:
      findOutliers(session_.collection, session_.currentStation, session_.runStatus, session_.currentStation.station(),
                   services);
      break;
    default:
      break;
  }
}

void RAppWindow::retrieveDataFromFile() {
  QString name;
  if (!MyGetFileName("Select QEL Retrieval File ...", kOpenEmpty, "QEL Retrieval Files (*.rtv)",
                     toQPath(session_.collection.paths.directory), &name))
    return;
  // Into a buffer of its own: the current station stays shown.
  const auto work = std::make_unique<RStation>();
  // The buffer is freed when this method returns, so the pointer must not be kept beyond the call.
  retrieveData(session_.collection, fromQPath(name), work.get());
}

}  // namespace qel
