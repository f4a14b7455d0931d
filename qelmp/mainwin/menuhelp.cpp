/*
 * Looks up a command's help and falls back to a fixed sentence, never nullptr.
 */
#include "qelmp/mainwin/menuhelp.h"

#include "qelmp/mainwin/menucommands.h"

namespace qel {

const char* menuHelpText(MenuCommandId id) {
  const MenuCommand* command = findMenuCommand(id);
  return command && command->help ? command->help : kNoMenuHelp;
}

}  // namespace qel
