#include "qelmp/mainwin/commands/collectionfilecommands.h"

#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/mainwin/collectionfiles.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {
namespace {

constexpr MenuCommandId kResetVariableIds = 40206;
constexpr MenuCommandId kWriteInventory = 40501;
constexpr MenuCommandId kShowLog = 40506;
constexpr MenuCommandId kShowInventory = 40507;
constexpr MenuCommandId kShowInfo = 40511;

// What tells a file written anew from the one that was there: each write
// replaces the file by a new one.
struct FileStamp {
  bool exists = false;
  ino_t inode = 0;
  timespec modified{};
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

FileStamp stampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {true, info.st_ino, info.st_mtim};
}

}  // namespace

CollectionFileCommands::CollectionFileCommands(ProgramSession& session,
                                               std::function<int(const std::string& path)> showText)
    : session_(session), showText_(std::move(showText)) {}

bool CollectionFileCommands::handles(MenuCommandId id) const {
  return id == kResetVariableIds || id == kWriteInventory || id == kShowLog || id == kShowInventory ||
         id == kShowInfo;
}

std::optional<RedrawRequest> CollectionFileCommands::run(MenuCommandId id) {
  RCollection& collection = session_.collection;
  switch (id) {
    case kResetVariableIds: resetVariableIds(collection); break;
    case kWriteInventory: writeInventoryTable(); break;
    case kShowLog: showText_(collectionFile(collection, ".log")); break;
    case kShowInventory: showText_(collectionFile(collection, ".inv")); break;
    case kShowInfo: showText_(collectionInfoFile(session_.paths, collection)); break;
    default: break;
  }
  return std::nullopt;  // the views show none of these files
}

void CollectionFileCommands::writeInventoryTable() {
  RCollection& collection = session_.collection;
  const std::string file = collectionFile(collection, ".inv");
  const FileStamp before = stampOf(file);
  collection.cruiseCount = collection.checkInventory(1);
  const FileStamp after = stampOf(file);
  const bool written = after.exists && !(after == before);
  platform::showMessage(platform::MessageIcon::Information, "Writing Inventory File ...",
                        platform::cformat(written ? "Inventory table written to: %s.inv"
                                                  : "Inventory table could not be written to: %s.inv",
                                          collection.basePath.c_str()));
}

}  // namespace qel
