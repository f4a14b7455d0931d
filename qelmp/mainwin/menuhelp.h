#pragma once
// The one-sentence help that the status bar shows for the highlighted menu item.
#include "qelmp/common/menucommand.h"

namespace qel {

// Shown for an id without a help text and for sub-menu entries.
inline constexpr char kNoMenuHelp[] = "No help available on this item.";

// The help sentence of a command id; kNoMenuHelp when the id has none.
const char* menuHelpText(MenuCommandId id);

}  // namespace qel
