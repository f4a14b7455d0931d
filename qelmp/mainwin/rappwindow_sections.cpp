// The section commands of the station map's Define Section menu: a spine
// entered on the map, the characteristics dialog, section files loaded and
// saved, and the section file written with a configuration.
#include <QString>
#include <cstdio>
#include <string>

#include "bromlet/paths.h"
#include "bromlet/strings.h"
#include "platform/prompter.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/filepaths.h"
#include "qelmp/views/dialogs/setseccharDlg.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/sections/section_file.h"
#include "qelmp/views/views.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr char kSectionFileCaption[] = "Select Section File ...";
constexpr char kSectionFilter[] = "Section Files (*.sec)";

}  // namespace

bool RAppWindow::changeSectionCharacteristics() {
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.setText(getPaletteFilePath(session_.paths, viewModel().map.palette));
  DlgParamBlock.setText2(session_.paths.includeDir + "Etopo.cdt");
  setseccharDlg dialog(this, [this] { views_->stationMap().previewSectionBand(1); });
  platform::prompter().runDialog(dialog);
  if (DlgParamBlock.result != 1) {
    views_->stationMap().previewSectionBand(views_->sections().ready());
    return false;
  }
  views_->sections().setChanged(true);
  views_->sections().askSave(1);
  views_->sections().setup(1);
  views_->replot(1);
  return true;
}

void RAppWindow::loadSectionCommand() {
  if (!views_->sections().undefine()) return;
  QString name;
  if (!MyGetFileName(kSectionFileCaption, kOpenEmpty, kSectionFilter, toQPath(session_.collection.sectionDir), &name)) return;
  SectionDefinition& s = viewModel().section;
  char path[bromlet::kPathCapacity] = {};
  std::snprintf(path, sizeof path, "%s", fromQPath(name).c_str());
  bromlet::rmext(path);
  std::snprintf(s.path, sizeof s.path, "%s", path);
  const bromlet::PathParts parts = bromlet::splitPath(path);
  session_.collection.sectionDir = parts.drive + parts.dir;
  if (!views_->sections().loadFile()) {
    platform::showMessage(platform::MessageIcon::Information, "Setting Up Section ...",
                          std::string("Section: ") + path + "\n\nis Outside Map-Domain!");
    return;
  }
  views_->sections().setup(1);
  viewModel().configChange = ConfigChange::Unsaved;
  views_->replot(1);
}

void RAppWindow::saveSectionAsCommand() {
  SectionController& sections = views_->sections();
  const bool changed = sections.changed();
  sections.setChanged(true);
  sections.askSave(0);
  // A section saved now is no longer changed; otherwise it stays as it was.
  if (sections.changed()) sections.setChanged(changed);
}

// In the SECTION mode the section's file goes into the configuration's
// directory, so that the configuration finds it again.
void RAppWindow::saveSectionWithConfiguration() {
  SectionDefinition& s = viewModel().section;
  if (s.pointCount < 2) return;
  makeSectionFilePath(s, session_.collection);
  if (writeSectionFile(sectionFileName(s), s)) views_->sections().setChanged(false);
}

}  // namespace qel
