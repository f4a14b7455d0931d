/*
 * Keeps one program-wide pair of viewer functions, which setDialogViewers() replaces as a whole; a
 * show call returns its function's result, or 1 when that function is empty.
 */
#include "qelmp/collection/dialogs/dialog_viewers.h"

#include <utility>

namespace qel {

namespace {
DialogViewers installed;
}

void setDialogViewers(DialogViewers viewers) { installed = std::move(viewers); }

int showDialogHelp(const std::string& topic) {
  return installed.showHelpTopic ? installed.showHelpTopic(topic) : 1;
}

int showDialogTextFile(const std::string& path) {
  return installed.showTextFile ? installed.showTextFile(path) : 1;
}

}  // namespace qel
