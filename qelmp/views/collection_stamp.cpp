/*
 * Gathers the texts of the collection stamp from the collection, the caller's user and version
 * texts and the shared view model, with the time of the call.
 */
#include "qelmp/views/collection_stamp.h"

#include <ctime>

#include "qelmp/collection/collection_log.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/utility_services.h"
#include "qelmp/views/model/view_model.h"

namespace qel {

CollectionStamp collectionStampFor(const RCollection& c, const UtilityServices& services, int viewMode) {
  return collectionStampFor(c, services.userName, services.versionText, viewMode);
}

CollectionStamp collectionStampFor(const RCollection& c, const std::string& userName, const std::string& versionText,
                                   int viewMode) {
  CollectionStamp stamp;
  stamp.userLine = userName + "  " + formatLogTime(std::time(nullptr));
  // Keeps the version up to its first blank: "5.1 beta" gives "qel5.1". Without a blank, find
  // returns npos and the whole text stays.
  stamp.programLabel = "qel" + versionText.substr(0, versionText.find(' '));
  stamp.collectionPath = c.directory + c.name;
  stamp.configFile = viewModel().configuration + ".cfg";
  if (viewMode == kViewSection) stamp.sectionFile = std::string(viewModel().section.name) + ".sec";
  return stamp;
}

}  // namespace qel
