/*
 * Keeps the section of the view model in step with its file, the collection and the windows. Setup
 * turns a definition into a usable section: it computes the band, collects and sorts the stations
 * in it, makes them the picked stations, builds the topography and fits the coordinate axis.
 * Reload gets the definition from memory or file and then runs setup. Two flags steer this: ready_
 * says that the section can be used, changed_ that it differs from its file. Undefining offers to
 * save first and can be cancelled.
 */
#include "qelmp/views/sections/section_controller.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "bromlet/paths.h"
#include "bromlet/rounding.h"
#include "platform/prompter.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/map/section_band.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/sections/section_file.h"
#include "qelmp/views/sections/section_stations.h"
#include "qelmp/views/sections/section_topography.h"
#include "qelmp/views/windows/section_windows.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/windows/window_ranges.h"

namespace qel {
namespace {

constexpr char kSetupCaption[] = "Setting up Section ...";
const char* const kCoordinateLabels[3] = {"Distance [km]", "Longitude", "Latitude"};
constexpr char kSaveCaption[] = "Saving Section As ...";
constexpr int kYes = 0, kCancel = 2;

// Label, decimals and name of the section-coordinate variable 0; the
// decimals follow the extent the variable had before.
void labelSectionCoordinate(VariableDef& v, int kind) {
  if (kind < 0 || kind > 2) return;
  const float extent = v.rangeMax - v.rangeMin;
  std::memset(v.label, 0, sizeof v.label);
  std::strncpy(v.label, kCoordinateLabels[kind], sizeof v.label - 1);
  // Distances and degrees have different sizes, so each has its own limits for choosing the
  // decimals.
  v.decimals = kind == 0 ? bromlet::dfltNDecimals(extent, 5.0f, 100.0f, 500.0f, 3000.0f)
                         : bromlet::dfltNDecimals(extent, 0.5f, 2.5f, 30.0f, 400.0f);
  labelToVarName(v);
}

}  // namespace

SectionController::SectionController(ViewHost& host, RunStatus& run, RCollection& collection, ViewModel& model,
                                     CurrentStation& current, ResetWindows resetWindows)
    : host_(host),
      run_(run),
      collection_(collection),
      model_(model),
      current_(current),
      resetWindows_(std::move(resetWindows)) {}

// The file chosen becomes the section's file.
int SectionController::askSave(int ask) {
  RCollection& c = collection_;
  // There is something to save only in section view, with an open collection and a section that is
  // both ready and changed.
  if (run_.viewMode() != kViewSection || !c.isOpen || !ready_ || !changed_) return 0;
  if (ask) {
    const int answer = platform::prompter().ask(platform::MessageIcon::Question, kSaveCaption,
                                                "Current section has been changed!  Save now?",
                                                {"&Yes", "&No", "&Cancel"}, kYes, kCancel);
    // Only Cancel returns 1, which makes undefine stop. No, an empty file name and a failed write
    // return 0 and leave the section marked as changed.
    if (answer == kCancel) return 1;
    if (answer != kYes) return 0;
  }
  SectionDefinition& s = model_.section;
  if (s.path[0] == '\0') makeSectionFilePath(s, c.paths);
  const std::string file = host_.chooseSectionFile(sectionFileName(s));
  if (file.empty()) return 0;
  if (!writeSectionFile(file, s)) {
    platform::showMessage(platform::MessageIcon::Information, kSaveCaption,
                          "Section file\n\n" + file + "\n\ncould not be written!");
    return 0;
  }
  // Path and directory are taken over only after the file was written. The path is kept without
  // its extension.
  const bromlet::PathParts parts = bromlet::splitPath(file);
  std::snprintf(s.path, sizeof s.path, "%s", (parts.drive + parts.dir + parts.base).c_str());
  c.paths.sectionDir = parts.drive + parts.dir;
  changed_ = false;
  return 0;
}

void SectionController::setup(int interactive) {
  RCollection& c = collection_;
  ViewModel& model = model_;
  SectionDefinition& s = model.section;
  // Both the failure and the success branch run on to endProgress at the end, so the progress
  // display is closed either way.
  run_.startProgress(kSetupCaption);
  StationCursor& cursor = current_.cursor();
  cursor.index = 0;
  setupWindowProjection(model, c, run_.viewMode(), 0, false);
  computeSectionBand(s, model.map);
  resetWindows_(1);

  SectionStations found;
  bool allocated = true;
  try {
    // The band must be computed by now, as the search works from the section. Running out of
    // memory is caught and reported like an empty band.
    found = findSectionStations(c, s, model.map);
    sortSectionStations(found.entries);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  const char* failure = !allocated ? "Could not Allocate Workspace!"
                        : found.entries.empty() ? "No Station in Section-Band!"
                                                : nullptr;
  if (failure) {
    if (interactive) {
      platform::showMessage(platform::MessageIcon::Information, kSetupCaption, failure);
      undefine();
    } else {
      // The definition stays for the next full map pass, when the
      // selection may hold stations in the band again.
      ready_ = false;
      current_.picked().clear();
    }
  } else {
    s.sampleCount = found.sampleCount;
    s.coordinateMin = found.coordinateMin;
    s.coordinateMax = found.coordinateMax;
    // A single coordinate value is widened so that the axis has an extent: 120 becomes 119 to 121.
    // Otherwise the padding below would be 0 and the range empty.
    if (s.coordinateMin == s.coordinateMax) {
      s.coordinateMin -= 1.0f;
      s.coordinateMax += 1.0f;
    }
    PickedStations& picked = current_.picked();
    // The picked stations are rebuilt in the sorted order, so the first entry is also the station
    // made current below.
    picked.clear();
    for (const SelListEntry& e : found.entries) picked.append(e);
    cursor.index = found.entries.front().listPosition;
    s.topographyCount =
        buildSectionTopography(s, c.host(), run_, picked, ready_, host_.includeDirectory() + "Etopo.cdt");

    VariableDef& coordinate = c.variablesToWrite({}).vars[0];
    labelSectionCoordinate(coordinate, s.coordinateKind);
    // The point count is capped at the size of the point array before it serves as an index.
    const int last = std::min(s.pointCount, kSectionPoints) - 1;
    if ((s.coordinateKind == 1 && s.points[last].lon < s.points[0].lon) ||
        (s.coordinateKind == 2 && s.points[last].lat < s.points[0].lat))
      std::swap(s.coordinateMin, s.coordinateMax);
    // The padding takes its sign from the order of the limits, so it widens a reversed axis as
    // well. A section running from longitude 20 to 10 has swapped limits 20 and 10, a padding of
    // -0.2 and a range from 20.2 to 9.8.
    const float pad = (s.coordinateMax - s.coordinateMin) * 0.02f;
    coordinate.rangeMin = s.coordinateMin - pad;
    coordinate.rangeMax = s.coordinateMax + pad;
    fitSectionWindows(model, coordinate.rangeMin, coordinate.rangeMax);
    current_.select(c, cursor.index, 0);
    ready_ = true;
  }
  auto work = std::make_unique<RStation>();
  // The variable ranges are also renewed when no station was found, after the picked stations have
  // been emptied.
  findVariableRanges(c, current_, run_, model_.isoSurfaces, *work, 3.0f);
  run_.endProgress();
}

int SectionController::reload() {
  ViewModel& model = model_;
  SectionDefinition& s = model.section;
  // A definition changed since it was saved is newer than its file.
  const bool unsaved = changed_ && s.pointCount >= 2;
  // Reading the file would overwrite unsaved edits, so these are only shifted toward the map's
  // domain. With fewer than two points there is no line to keep, and the file is read.
  ready_ = unsaved ? shiftSpineTowardDomain(s, model.map) > 0 : loadFile();
  if (!ready_) return 0;
  setup(0);
  // Setup clears ready_ when the band holds no station, hence the second look at it.
  return ready_ ? 1 : 0;
}

bool SectionController::loadFile() {
  ViewModel& model = model_;
  bool opened = false;
  ready_ = loadSectionFile(model.section, model.map, opened);
  // Once its file is opened the section counts as saved.
  if (opened) changed_ = false;
  return ready_;
}

bool SectionController::undefine() {
  // Cancel leaves the definition, the picked stations and the windows untouched.
  if (askSave(1) != 0) return false;
  SectionDefinition& s = model_.section;
  s = SectionDefinition{};
  s.colour = 0;
  ready_ = false;
  current_.picked().clear();
  // The windows are reset after the definition and the picked stations are cleared, so they are
  // set up for the state without a section.
  resetWindows_(1);
  return true;
}

// A non-interactive setup that finds no stations does not touch this number; ready_ tells whether
// the section can be used.
int SectionController::sampleCount() const { return model_.section.sampleCount; }

}  // namespace qel
