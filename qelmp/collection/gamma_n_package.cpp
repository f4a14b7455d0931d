/*
 * Opens or closes the neutral density tables on request, and shows a message when they are still
 * not loaded after an attempt to open them.
 */
#include "qelmp/collection/gamma_n_package.h"

#include "bromlet/neutral_density.h"
#include "platform/prompter.h"

namespace qel {

int checkGammaNPackage(bromlet::NeutralDensityTables* tables, const std::string& includeDir, int load) {
  if (!load) {
    if (tables) bromlet::NDclose(tables);
    return 0;
  }
  if (tables) bromlet::NDopen(tables, (includeDir + "gamma_n/").c_str());
  // Success is read from the record's loaded flag, not from the call.
  if (tables && tables->loaded) return 1;
  platform::showMessage(platform::MessageIcon::Information, "gamma_n support files not found ...",
                        "You should install the <gamma_n> optional package!");
  return 0;
}

}  // namespace qel
