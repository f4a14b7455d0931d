/*
 * Carries out the menu commands on the files that belong to the open collection, none of which
 * appear in the views. The dispatcher asks handles whether an id belongs here, and run then acts
 * on the session's collection and returns no redraw request. Viewing commands build a path and
 * pass it to the showText callback, while the inventory command rebuilds its table and reports the
 * outcome itself.
 */
#include "qelmp/mainwin/commands/collectionfilecommands.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/collectionfiles.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {
// The session is kept by reference, so it must outlive this group.
CollectionFileCommands::CollectionFileCommands(ProgramSession& session,
                                               std::function<int(const std::string& path)> showText)
    : session_(session), showText_(std::move(showText)) {}

// Keep this list in step with the switch in run: an id accepted here without a case there does
// nothing.
bool CollectionFileCommands::handles(MenuCommandId id) const {
  return id == cmd::IdentifyKeyVariables || id == cmd::InventoryTable || id == cmd::ViewLogFile ||
         id == cmd::ViewInventoryFile || id == cmd::ViewInfoFile;
}

std::optional<RedrawRequest> CollectionFileCommands::run(MenuCommandId id) {
  RCollection& collection = session_.collection;
  switch (id) {
    case cmd::IdentifyKeyVariables: resetVariableIds(collection); break;
    case cmd::InventoryTable: writeInventoryTable(); break;
    case cmd::ViewLogFile: showText_(collectionFile(collection.paths, ".log")); break;
    case cmd::ViewInventoryFile: showText_(collectionFile(collection.paths, ".inv")); break;
    case cmd::ViewInfoFile: showText_(collectionInfoFile(session_.paths, collection)); break;
    default: break;
  }
  return std::nullopt;  // the views show none of these files
}

void CollectionFileCommands::writeInventoryTable() {
  RCollection& collection = session_.collection;
  // makeCruiseTable fills ids, which writeInventory then needs, so the two calls must stay in this
  // order.
  std::vector<int32_t> ids;
  collection.makeCruiseTable(1, &ids);
  const RCollection::InventoryWrite written = collection.writeInventory(ids);
  // A failure has been told with its file and cause.
  if (written == RCollection::kInventoryFailed) return;
  // Any result other than failed or written gets the second text. With the base path /d/atl both
  // texts name /d/atl.inv.
  const char* text = written == RCollection::kInventoryWritten ? "Inventory table written to: %s.inv"
                                                               : "Inventory table could not be written to: %s.inv";
  platform::showMessage(platform::MessageIcon::Information, "Writing Inventory File ...",
                        platform::cformat(text, collection.paths.basePath.c_str()));
}

}  // namespace qel
