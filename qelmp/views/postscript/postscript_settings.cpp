/*
 * Keeps one settings object for the whole process, created on first use and handed out by
 * reference, so a reset by assignment reaches existing holders.
 */
#include "qelmp/views/postscript/postscript_settings.h"

namespace qel {

PagePlacement defaultPagePlacement(int landscape) {
  return landscape ? PagePlacement{2.0f, 2.0f, 0.9f} : PagePlacement{};
}

PageArea printablePageArea(int landscape) {
  return landscape ? PageArea{40, 560, 800, 40} : PageArea{40, 800, 568, 40};
}

PostScriptSettings& postScriptSettings() {
  static PostScriptSettings settings;
  return settings;
}

void resetPostScriptSettings() { postScriptSettings() = PostScriptSettings{}; }

}  // namespace qel
