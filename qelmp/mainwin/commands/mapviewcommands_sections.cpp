// The map and view commands of the station map's Define Section menu: a
// spine clicked on the map with the defaults of a new section, the
// characteristics dialog, and section files loaded and saved.
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bromlet/paths.h"
#include "bromlet/projection.h"
#include "bromlet/strings.h"
#include "platform/prompter.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/commands/commandui.h"
#include "qelmp/mainwin/commands/mapviewcommands.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/dialogs/setseccharDlg.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/sections/section_file.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/section_windows.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr char kSectionFileCaption[] = "Select Section File ...";
constexpr char kSectionFilter[] = "Section Files (*.sec)";

constexpr int kSpineColour = 12;
// Upper limit that newSectionWidth puts on its result, in the same units as the section's width.
constexpr float kWidestNewSection = 0.4f;

// The mean width of a new section from the map's extents per centimetre.
float newSectionWidth(const MapSettings& m) {
  // Adding the two degrees-per-centimetre scales and multiplying by 5 equals ten times their mean,
  // so the width spans about 10 cm of map. With 20 degrees of latitude on 10 cm and 30 of
  // longitude on 15 cm, the sum is 4 and the product 20 degrees, which is then divided by
  // sectionWidthUnit.
  const float width =
      ((m.latMax - m.latMin) / m.yLengthCm + (m.lonMax - m.lonMin) / m.xLengthCm) * 5.0f / sectionWidthUnit;
  return width < kWidestNewSection ? width : kWidestNewSection;
}

}  // namespace

// Runs in stages that can each end the command: the old section is given up, points are clicked, a
// band is set up with default values, and the characteristics dialog confirms it. The new section
// survives only if that dialog is accepted and its band is still ready.
void MapViewCommands::defineSectionSpine() {
  ui_.clearCanvas();
  // Kept so that both the refused undefine and the end of the clicking put back the state that was
  // in force before.
  const int state = session_.runStatus.runState();
  session_.runStatus.setRunState(kRunLongOperation);
  if (!views_.sections().undefine()) {
    session_.runStatus.setRunState(state);
    return;
  }
  MapSettings& m = model_.map;
  // The clicked points are read in projection coordinates, so the map's own coordinate system has
  // to be in force before GetPoints runs.
  SetupUsrSys(m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm, m.projYMin, m.projYMax, m.yLengthCm, m.yOffsetCm);
  std::vector<float> x(kSectionPoints), y(kSectionPoints);
  const int count = GetPoints(x.data(), y.data(), kSectionPoints, 0, kSpineColour);
  session_.runStatus.setRunState(state);
  if (count < 1) {
    // The canvas was cleared at the start, so the current station has to be shown again when no
    // point was clicked.
    session_.currentStation.changed();
    return;
  }
  SectionDefinition& s = model_.section;
  s.pointCount = count;
  for (int k = 0; k < count; ++k) {
    float lon = x[static_cast<size_t>(k)], lat = y[static_cast<size_t>(k)];
    // Converts in place, turning the projected pair in the local copies into longitude and
    // latitude before they are stored.
    bromlet::UnProject(&lon, &lat);
    s.points[k].lon = lon;
    s.points[k].lat = lat;
  }
  s.width = newSectionWidth(m);
  s.colour = 8;
  s.coordinateKind = 0;
  s.bathymetrySource = 0;
  const std::string name =
      model_.configuration.empty() ? session_.collection.paths.name : bromlet::splitPath(model_.configuration).base;
  std::snprintf(s.name, sizeof s.name, "%s", name.c_str());
  SectionController& sections = views_.sections();
  sections.setup(1);
  // A band without stations has been undefined already.
  if (!sections.ready()) return;
  // The ranges of the previous section, or of this one at its first width,
  // would show only a piece of it.
  freeSectionCoordinateRanges(model_);
  // Accepting the dialog sets the section up again with its new values, which can leave it without
  // a band, hence the second ready() test. After a cancel the provisional section is still defined
  // and is removed below.
  if (changeSectionCharacteristics() && sections.ready()) {
    makeSectionFilePath(s, session_.collection.paths);
    model_.configChange = ConfigChange::Unsaved;
  } else if (sections.ready()) {
    sections.undefine();
  }
}

// Inputs travel to the dialog through DlgParamBlock, and the callback lets it preview the band
// while it is open. Returns true only for result 1, after the section has been set up again and
// redrawn.
bool MapViewCommands::changeSectionCharacteristics() {
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.setText(getPaletteFilePath(session_.paths, model_.map.palette));
  DlgParamBlock.setText2(session_.paths.includeDir + "Etopo.cdt");
  setseccharDlg dialog(model_, ui_.dialogParent(), [this] { views_.stationMap().previewSectionBand(1); });
  platform::prompter().runDialog(dialog);
  if (DlgParamBlock.result != 1) {
    // Ends the preview after a cancel, with the argument telling whether a section is defined at
    // all.
    views_.stationMap().previewSectionBand(views_.sections().ready());
    return false;
  }
  views_.sections().setChanged(true);
  views_.sections().askSave(1);
  views_.sections().setup(1);
  views_.replot(1);
  return true;
}

// The previous section must be given up first, because the chosen path is written into the same
// model_.section.
void MapViewCommands::loadSection() {
  if (!views_.sections().undefine()) return;
  QString name;
  if (!MyGetFileName(kSectionFileCaption, kOpenEmpty, kSectionFilter, toQPath(session_.collection.paths.sectionDir),
                     &name))
    return;
  SectionDefinition& s = model_.section;
  char path[bromlet::kPathCapacity] = {};
  std::snprintf(path, sizeof path, "%s", fromQPath(name).c_str());
  // The stored path carries no extension: "a/b.sec" is kept as "a/b".
  bromlet::rmext(path);
  std::snprintf(s.path, sizeof s.path, "%s", path);
  const bromlet::PathParts parts = bromlet::splitPath(path);
  // Remembered before the file is loaded, so the next file dialog opens in this folder even if the
  // loading fails.
  session_.collection.paths.sectionDir = parts.drive + parts.dir;
  if (!views_.sections().loadFile()) {
    platform::showMessage(platform::MessageIcon::Information, "Setting Up Section ...",
                          std::string("Section: ") + path + "\n\nis Outside Map-Domain!");
    return;
  }
  views_.sections().setup(1);
  model_.configChange = ConfigChange::Unsaved;
  views_.replot(1);
}

void MapViewCommands::saveSectionAs() {
  SectionController& sections = views_.sections();
  // The flag is raised for askSave below, so its earlier value is needed for a save that does not
  // happen: an unchanged section then goes back from true to false.
  const bool changed = sections.changed();
  sections.setChanged(true);
  sections.askSave(0);
  // A section saved now is no longer changed; otherwise it stays as it was.
  if (sections.changed()) sections.setChanged(changed);
}

}  // namespace qel
