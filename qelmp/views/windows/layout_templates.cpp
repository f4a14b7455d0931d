/*
 * Arranges the windows of a view mode according to a layout template chosen by menu command id.
 * applyLayoutTemplate first restores the default layout, then overwrites the windows of the
 * template's mode and their count, and at last has the window variables checked against the
 * collection. Several templates build on the defaults, so the reset must come first. Redraw
 * requests from the reset and the check are merged and returned.
 */
#include "qelmp/views/windows/layout_templates.h"

#include <algorithm>

#include "qelmp/collection/rcollection.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/default_view.h"
#include "qelmp/views/windows/window_management.h"

namespace qel {
namespace {

// Lengths and offsets are in centimetres; the variables are ignored when place is told to leave
// them alone.
struct Slot {
  float xLength, yLength, xOffset, yOffset;
  int xVar, yVar, zVar;
};

void place(WindowSettings& w, const Slot& s, bool variables) {
  w.templateXLengthCm = s.xLength;
  w.templateYLengthCm = s.yLength;
  w.templateXOffsetCm = s.xOffset;
  w.templateYOffsetCm = s.yOffset;
  if (!variables) return;
  w.xVar = s.xVar;
  w.yVar = s.yVar;
  w.zVar = s.zVar;
}

// Equal windows in rows and columns, window 1 top left, row by row.
void grid(ViewModel& model, float xLength, float yLength, std::initializer_list<float> columns,
          std::initializer_list<float> rows) {
  // Rows are listed from the largest y offset down, which puts window 1 at the top. For the
  // six-window surface template, window 3 starts the second row at x 1.6 and y 7.0.
  int n = 0;
  for (float y : rows)
    for (float x : columns) place(model.window(kViewSurface, ++n), {xLength, yLength, x, y, 0, 0, 0}, false);
  model.windowCounts[kViewSurface] = n;
}

void setWindows(ViewModel& model, int mode, std::initializer_list<Slot> places, bool variables = true) {
  int n = 0;
  for (const Slot& s : places) place(model.window(mode, ++n), s, variables);
  // The count follows from the list, so windows beyond it keep their settings but are no longer
  // part of the layout.
  model.windowCounts[mode] = n;
}

}  // namespace

int layoutTemplateMode(int id) {
  // The comparisons rely on the ids running without a break through station, scatter, section and
  // surface templates. An id outside the range gives -2.
  if (id < kFirstLayoutTemplate || id > kLastLayoutTemplate) return -2;
  if (id <= cmd::TemplateStation6) return kViewStation;
  if (id <= cmd::TemplateScatter6) return kViewScatter;
  if (id < cmd::TemplateSurface1) return kViewSection;
  return kViewSurface;
}

RedrawRequest applyLayoutTemplate(ViewModel& model, RCollection& c, PickedStations& picked, int id, int currentMode) {
  RedrawRequest changed = setDefaultMap(model, c, picked, currentMode, 0, "");
  model.configuration = c.paths.configDir + c.paths.name;
  // Indexed by the distance from the first template id, so the entries must stay in id order. The
  // six-window station template adds no suffix.
  static const char* const kSuffixes[] = {"_STATION_2Win", "",
                                          "_SCATTER_2Win", "_SCATTER_6Win",
                                          "_SECTION_2Win", "_SECTION_3Win",
                                          "_SECTION_5Win", "_SECTION_6Win",
                                          "_SURFACE_1Win", "_SURFACE_2Win",
                                          "_SURFACE_4Win", "_SURFACE_6Win",
                                          "_SURFACE_9Win", "_SURFACE_12Win"};
  // With an unknown id the default layout and the plain configuration name remain.
  if (layoutTemplateMode(id) < -1) return changed |= validateWindowVariables(model, c.variables());
  model.configuration += kSuffixes[id - kFirstLayoutTemplate];
  const Slot twoWide = {13.0f, 16.3f, 14.0f, 2.3f, 2, -1, 0};
  const Slot twoSmall = {8.3f, 8.3f, 2.1f, 10.3f, 3, -1, 0};
  const Slot sectionBig = {23.4f, 9.6f, 3.0f, 8.9f, 0, -1, 2};
  switch (id) {
    case cmd::TemplateStation2: setWindows(model, kViewStation, {twoWide, twoSmall}); break;
    case cmd::TemplateScatter2: setWindows(model, kViewScatter, {twoWide, twoSmall}); break;
    case cmd::TemplateSection2:
      setWindows(model, kViewSection, {sectionBig, {12.3f, 5.5f, 14.5f, 1.5f, 0, -1, 3}});
      break;
    case cmd::TemplateSection3:
      place(model.window(kViewSection, 1), sectionBig, true);
      // Windows 2 and 3 take over the complete settings of default windows 5 and 6, variables
      // included, so these must not be changed before the copy.
      model.window(kViewSection, 2) = model.window(kViewSection, 5);
      model.window(kViewSection, 3) = model.window(kViewSection, 6);
      model.windowCounts[kViewSection] = 3;
      break;
    case cmd::TemplateSection5:
      // Windows 1 to 4 keep their defaults; window 5 is placed anew and the count leaves out the
      // sixth.
      place(model.window(kViewSection, 5), {10.2f, 4.0f, 16.5f, 2.6f, 0, -1, 3}, true);
      model.windowCounts[kViewSection] = 5;
      break;
    case cmd::TemplateSurface1: setWindows(model, kViewSurface, {{23.0f, 16.0f, 2.5f, 2.0f, 0, 0, 0}}, false); break;
    case cmd::TemplateSurface2:
      setWindows(model, kViewSurface, {{17.0f, 7.9f, 5.5f, 10.8f, 0, 0, 0}, {17.0f, 7.9f, 5.5f, 0.7f, 0, 0, 0}}, false);
      break;
    case cmd::TemplateSurface6: grid(model, 11.4f, 5.2f, {1.6f, 15.5f}, {13.5f, 7.0f, 0.5f}); break;
    case cmd::TemplateSurface9: grid(model, 7.0f, 5.1f, {1.0f, 10.3f, 19.6f}, {14.0f, 7.5f, 1.0f}); break;
    case cmd::TemplateSurface12: grid(model, 6.8f, 4.0f, {1.0f, 10.3f, 19.6f}, {15.5f, 10.6f, 5.7f, 0.8f}); break;
    // STATION 6, SCATTER 6, SECTION 6 and SURFACE 4 keep the default window sets.
    default: break;
  }
  // The slots name fixed variable numbers whatever the collection holds, so the check has to come
  // after the placement.
  return changed |= validateWindowVariables(model, c.variables());
}

}  // namespace qel
