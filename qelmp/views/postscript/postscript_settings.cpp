#include "qelmp/views/postscript/postscript_settings.h"

namespace qel {

PagePlacementDefaults defaultPagePlacement(int landscape) {
  return landscape ? PagePlacementDefaults{2.0f, 2.0f, 0.9f} : PagePlacementDefaults{4.0f, 15.0f, 0.6f};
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
