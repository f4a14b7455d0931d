/*
 * Builds the texts of the collection stamp from the open collection's paths, the user, the program
 * version and the configuration in use. Both public overloads end in stampOf and differ in where
 * the names come from: one reads them from the services, the other takes configuration and section
 * from the view model. Nothing is kept between calls, so a stamp is a snapshot of the moment it
 * was asked for.
 */
#include "qelmp/views/postscript/collection_stamp.h"

#include <ctime>

#include "qelmp/collection/collection_log.h"
#include "qelmp/collection/collection_paths.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/utility_services.h"

namespace qel {

namespace {

CollectionStamp stampOf(const CollectionPaths& paths, const std::string& userName, const std::string& versionText,
                        const std::string& configuration, const std::string& sectionName, int viewMode) {
  CollectionStamp stamp;
  // The time is read here, so two stamps built for one document can differ.
  stamp.userLine = userName + "  " + formatLogTime(std::time(nullptr));
  // Keeps the version up to its first blank: "1.2 beta" gives "qel1.2". Without a blank, find
  // returns npos and the whole text stays.
  stamp.programLabel = "qel" + versionText.substr(0, versionText.find(' '));
  stamp.collectionPath = paths.directory + paths.name;
  stamp.configFile = configuration + ".cfg";
  if (viewMode == kViewSection) stamp.sectionFile = sectionName + ".sec";
  return stamp;
}

}  // namespace

CollectionStamp collectionStampFor(const CollectionPaths& paths, const UtilityServices& services, int viewMode) {
  return stampOf(paths, services.userName, services.versionText, services.configuration, services.sectionName,
                 viewMode);
}

CollectionStamp collectionStampFor(const CollectionPaths& paths, const ViewModel& model, const std::string& userName,
                                   const std::string& versionText, int viewMode) {
  return stampOf(paths, userName, versionText, model.configuration, model.section.name, viewMode);
}

}  // namespace qel
