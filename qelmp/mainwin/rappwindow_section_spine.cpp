// Define Section Spine: the spine clicked on the station map, the defaults of
// a new section, its set-up and the characteristics dialog.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bromlet/paths.h"
#include "bromlet/projection.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/sections/section_file.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/section_windows.h"

namespace qel {
namespace {

constexpr int kSpineColour = 12;
constexpr float kWidestNewSection = 0.4f;

// The mean width of a new section from the map's extents per centimetre.
float newSectionWidth(const MapSettings& m) {
  const float width = ((m.latMax - m.latMin) / m.yLengthCm + (m.lonMax - m.lonMin) / m.xLengthCm) * 5.0f /
                      sectionWidthUnit;
  return width < kWidestNewSection ? width : kWidestNewSection;
}

}  // namespace

void RAppWindow::defineSectionSpine() {
  clearDisplay();
  const int state = session_.runState;
  setRunState(kRunLongOperation);
  if (!views_->sections().undefine()) {
    setRunState(state);
    return;
  }
  MapSettings& m = viewModel().map;
  SetupUsrSys(m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm, m.projYMin, m.projYMax, m.yLengthCm, m.yOffsetCm);
  std::vector<float> x(kSectionPoints), y(kSectionPoints);
  const int count = GetPoints(x.data(), y.data(), kSectionPoints, 0, kSpineColour);
  setRunState(state);
  if (count < 1) {
    collectionHost().showCurrentStation(session_.collection);
    return;
  }
  SectionDefinition& s = viewModel().section;
  s.pointCount = count;
  for (int k = 0; k < count; ++k) {
    float lon = x[static_cast<size_t>(k)], lat = y[static_cast<size_t>(k)];
    bromlet::UnProject(&lon, &lat);
    s.points[k].lon = lon;
    s.points[k].lat = lat;
  }
  s.width = newSectionWidth(m);
  s.colour = 8;
  s.coordinateKind = 0;
  s.bathymetrySource = 0;
  const std::string name =
      viewModel().configuration.empty() ? session_.collection.name : bromlet::splitPath(viewModel().configuration).base;
  std::snprintf(s.name, sizeof s.name, "%s", name.c_str());
  SectionController& sections = views_->sections();
  sections.setup(1);
  // A band without stations has been undefined already.
  if (!sections.ready()) return;
  // The ranges of the previous section, or of this one at its first width,
  // would show only a piece of it.
  freeSectionCoordinateRanges(viewModel());
  if (changeSectionCharacteristics() && sections.ready()) {
    makeSectionFilePath(s, session_.collection);
    viewModel().configChange = ConfigChange::Unsaved;
  } else if (sections.ready()) {
    sections.undefine();
  }
}

}  // namespace qel
