// The section file that Save Configuration As writes beside the
// configuration.
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/sections/section_file.h"
#include "qelmp/views/views.h"

namespace qel {

// In the SECTION mode the section's file goes into the configuration's
// directory, so that the configuration finds it again.
void RAppWindow::saveSectionWithConfiguration() {
  SectionDefinition& s = model_.section;
  if (s.pointCount < 2) return;
  makeSectionFilePath(s, session_.collection.paths);
  if (writeSectionFile(sectionFileName(s), s)) views_->sections().setChanged(false);
}

}  // namespace qel
