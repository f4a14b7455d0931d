#pragma once
// A family of menu commands: the dispatcher asks each group whether it runs
// an id and lets the one that does run it.
#include "qelmp/mainwin/menutable.h"

namespace qel {

class CommandGroup {
 public:
  virtual ~CommandGroup() = default;
  virtual bool handles(MenuCommandId id) const = 0;
  virtual void run(MenuCommandId id) = 0;
};

}  // namespace qel
