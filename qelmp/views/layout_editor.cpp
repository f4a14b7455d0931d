/*
 * Runs the layout view, in which the map and the data windows appear as empty frames on a
 * centimetre grid and can be moved, deleted or laid out from a template. enterLayoutView saves the
 * placements and draws the grid; moveLayoutWindow changes a template placement through
 * LayoutGeometry and draws the grid again. leaveLayoutView either keeps the changes or copies the
 * saved state back, then returns to the idle state and redraws. The grid also refills the
 * rectangles that LayoutGeometry uses for its hit test.
 */
#include "qelmp/views/layout_editor.h"

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <string>
#include <utility>

#include "bromlet/interactive.h"
#include "bromlet/rounding.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/windows/layout_templates.h"
#include "qelmp/views/windows/window_labels.h"
#include "qelmp/views/windows/window_management.h"

namespace qel {
namespace {

constexpr float kGridStep = 0.5f;

// The half-centimetre grid of the page, without lines at 0.
void drawPageGrid(QPainter* p) {
  const auto line = [p](float x0, float y0, float x1, float y1) {
    p->drawLine(VX.pixel(x0), VY.pixel(y0), VX.pixel(x1), VY.pixel(y1));
  };
  // The factor 2 is the inverse of kGridStep, so the two must change together. A page 21 cm high
  // gets 43 rows, the last at 21.5 cm.
  const int rows = 1 + static_cast<int>(2.0f * VY.pageLength);
  const int columns = 1 + static_cast<int>(2.0f * VX.pageLength);
  const float width = VX.pageLength + 1.0f, height = VY.pageLength + 1.0f;
  for (int k = 1; k <= rows; ++k) line(0.0f, kGridStep * k, width, kGridStep * k);
  for (int k = 1; k <= columns; ++k) line(kGridStep * k, 0.0f, kGridStep * k, height);
}

// The braced initialisers below rely on this member order: length before offset, height before
// position.
struct Placement {
  float length, offset, height, position;  // L, O, H, P in cm
};

// An empty frame at a placement with centimetres as user units.
void frameAt(QPainter* p, const Placement& c) {
  SetColor(0);
  // User range and placement are the same numbers, so after this call one user unit is one cm and
  // captions can be placed in page coordinates. The axis system stays current for the captions and
  // the CopyRectPix that follow.
  UsrSys(p, c.offset, c.offset + c.length, c.length, c.offset, c.position, c.position + c.height, c.height,
         c.position);
  FrameVWP(p, 0);
}

void caption(QPainter* p, int lorg, const std::string& text, float x, float y, float angle, float size) {
  SetLorgVal(p, lorg);
  DrawString(p, nullptr, text.c_str(), x, y, angle, size);
}

void title(QPainter* p, const std::string& text, const Placement& c) {
  SetColor(1);
  caption(p, 5, text, c.offset + 0.1f, c.position + c.height, 0.0f, mCGS.dfltFontSize + 3.0f);
}

}  // namespace

LayoutEditor::LayoutEditor(ViewHost& host, RunStatus& run, RCollection& collection, ViewModel& model,
                           CurrentStation& current, LayoutGeometry& geometry, Replot replot)
    : host_(host),
      run_(run),
      collection_(collection),
      model_(model),
      current_(current),
      geometry_(geometry),
      replot_(std::move(replot)) {}

void LayoutEditor::enterLayoutView() {
  const int mode = run_.viewMode();
  // A fresh backup replaces an older one. It is taken before the grid is drawn, because
  // drawLayoutGrid changes the painted flags and pixel boxes of the map and the windows.
  backup_ = LayoutBackup{};
  LayoutBackup& backup = *backup_;
  backup.map = model_.map;
  backup.mode = mode;
  if (mode >= kViewStation) {
    backup.count = model_.windowCounts[mode];
    // Window n is stored at index n - 1; leaveLayoutView reads it back the same way.
    for (int n = 1; n <= backup.count; ++n) backup.windows.push_back(model_.window(mode, n));
  }
  collection_.host().showStateHint(5);
  drawLayoutGrid(0);
}

// Called on entry with 0 and after a move with 1, which marks the configuration as unsaved.
void LayoutEditor::drawLayoutGrid(int markChanged) {
  MapSettings& m = model_.map;
  const int mode = run_.viewMode();
  RCanvas& canvas = host_.canvas();
  QPainter* p = canvas.painter;
  if (markChanged) model_.configChange = ConfigChange::Unsaved;
  canvas.refresh();
  deleteAutoGObjects(p, -1, 0);
  forgetGObjectBackgrounds();
  canvas.clear();
  // Captions and titles lie on or outside the edges of their frames, so clipping to the viewport
  // has to be off.
  mCGS.clipToViewport = 0;
  // Sets up a 36 by 31 cm area starting at -1, in which user units equal page centimetres;
  // drawPageGrid relies on that.
  UsrSys(p, -1.0f, 35.0f, 36.0f, -1.0f, -1.0f, 30.0f, 31.0f, -1.0f);
  SetDoFill(p, 0);
  SetColor(7);
  p->setPen(currentPen(1));
  // Set again only when the map's frame is drawn, which the SURFACE mode leaves out.
  m.painted = 0;
  drawPageGrid(p);
  run_.setRunState(kRunLayoutView);
  // Old rectangles go first, so that hit tests find just the frames placed below.
  geometry_.clearWindowRects();
  const auto boxOf = [](const int box[4]) { return QRect(QPoint(box[0], box[1]), QPoint(box[2], box[3])); };
  if (mode != kViewSurface) {
    const int slot = mode + 1;
    const Placement c{m.xLengthCmByMode[slot], m.xOffsetCmByMode[slot], m.yLengthCmByMode[slot],
                      m.yOffsetCmByMode[slot]};
    frameAt(p, c);
    const float size = mCGS.dfltFontSize + 2.0f;
    caption(p, 1, "Longitude -->", c.offset + 0.5f * c.length, c.position - 0.1f, 0.0f, size);
    caption(p, 2, "Latitude -->", c.offset - 0.1f, c.position + 0.5f * c.height, 90.0f, size);
    m.painted = 1;
    title(p, "MAP", c);
    // Has no placement argument and reads the current axis system, so it must run before the next
    // frameAt replaces that.
    bromlet::CopyRectPix(m.pixelBox, &m.xPixPerUser, &m.yPixPerUser);
    geometry_.placeFrame(0, boxOf(m.pixelBox));
  }
  const int count = mode >= kViewStation ? model_.windowCounts[mode] : 0;
  for (int n = 1; n <= count; ++n) {
    WindowSettings& w = model_.window(mode, n);
    // The frames show the template placement, the one setWindowPosition writes, and not the
    // lengths in use on the canvas.
    const Placement c{w.templateXLengthCm, w.templateXOffsetCm, w.templateYLengthCm, w.templateYOffsetCm};
    frameAt(p, c);
    const float size = mCGS.dfltFontSize + 2.0f;
    caption(p, 1, axisVariableCaption(collection_, mode, w.xVar), c.offset + 0.5f * c.length, c.position - 0.1f,
            0.0f, size);
    caption(p, 2, axisVariableCaption(collection_, mode, w.yVar), c.offset - 0.1f, c.position + 0.5f * c.height,
            90.0f, size);
    if (w.zVar != 0)
      caption(p, 6, getWindowZLabel(collection_.variables(), mode, w), c.offset, c.position + c.height + 0.1f, 0.0f,
              size);
    title(p, platform::cformat("Window %d", n), c);
    bromlet::CopyRectPix(w.pixelBox, &w.xPixPerUser, &w.yPixPerUser);
    w.painted = 1;
    geometry_.placeFrame(n, boxOf(w.pixelBox));
  }
  mCGS.clipToViewport = 0;
  SetLorgVal(p, 0);
  SetColor(0);
  canvas.repaint();
}

void LayoutEditor::moveLayoutWindow(int n) {
  const WindowParams place = getWindowParams(model_, run_.viewMode(), n, true);
  float x0 = place.xOffset, x1 = place.xOffset + place.xLength;
  float y0 = place.yOffset, y1 = place.yOffset + place.yLength;
  SetupUsrSys(x0, x1, place.xLength, x0, y0, y1, place.yLength, y0);
  host_.canvas().repaint();
  // The corners are passed by address and come back edited. Any key but Enter drops them, leaving
  // the model and the unsaved mark as they were.
  if (ZoomViewPort(&x0, &x1, 1, &y0, &y1, 1) != bromlet::kKeyEnter) return;
  const auto tenth = [](float v) { return static_cast<float>(bromlet::roundf(v, 1)); };
  // The edges are rounded, not the length: 2.34 and 10.18 become 2.3 and 10.2, which gives a
  // length of 7.9, so both edges lie on whole millimetres.
  x0 = tenth(x0);
  x1 = tenth(x1);
  y0 = tenth(y0);
  y1 = tenth(y1);
  replot_.owe(geometry_.setWindowPosition(n, x1 - x0, x0, y1 - y0, y0));
  drawLayoutGrid(1);
}

void LayoutEditor::leaveLayoutView(int restore) {
  MapSettings& m = model_.map;
  if (restore && backup_) {
    // The mode of the backup is used, not the current one, because applyLayoutTemplate may have
    // switched the view mode since.
    const int mode = backup_->mode;
    // m refers to the model's map, so the redraw flag tested further down is the restored one.
    m = backup_->map;
    if (mode >= kViewStation) {
      model_.windowCounts[mode] = backup_->count;
      for (int n = 1; n <= backup_->count; ++n) model_.window(mode, n) = backup_->windows[static_cast<size_t>(n - 1)];
    }
  }
  // Dropped whether restored or not; a second call with restore set would find nothing to copy.
  backup_.reset();
  // Must come before UsrSys below, which reads the map's projection limits and placement.
  setupWindowProjection(model_, collection_, run_.viewMode(), 0, true);
  replot_.resetWindows(m.redraw ? 0 : 1);
  UsrSys(host_.canvas().painter, m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm, m.projYMin, m.projYMax,
         m.yLengthCm, m.yOffsetCm);
  bromlet::CopyRectPix(m.pixelBox, &m.xPixPerUser, &m.yPixPerUser);
  run_.setRunState(kRunIdle);
  // A map that needs redrawing is requested as such, otherwise all windows are. Whatever
  // validateWindowVariables reports is merged in before the single redraw.
  RedrawRequest changed = m.redraw ? RedrawRequest{.map = true} : RedrawRequest{.allWindows = true};
  changed |= validateWindowVariables(model_, collection_.variables());
  replot_.redraw(changed);
}

void LayoutEditor::applyLayoutTemplate(int id) {
  // The qel:: prefix is needed: inside the class the plain name would find this method instead of
  // the free function. The template is applied with the old view mode, and the switch follows.
  replot_.owe(qel::applyLayoutTemplate(model_, collection_, current_.picked(), id, run_.viewMode()));
  const int mode = layoutTemplateMode(id);
  // A template mode below kViewMap leaves the view mode as it is.
  if (mode >= kViewMap) run_.setViewMode(mode);
}

int LayoutEditor::deleteLayoutWindow(int n) {
  const int mode = run_.viewMode();
  if (mode < kViewStation || n < 1 || n > model_.windowCounts[mode]) return 0;
  QPainter* p = host_.canvas().painter;
  GObjectTable& table = gobjectTable();
  // Counting down keeps the indices still to be visited valid when a deletion closes the gap in
  // the table.
  for (int i = table.count() - 1; i >= 0; --i)
    if (getGObjectProperty(table.at(i), GOPROP_PARENT) == n) deleteGObject(p, i, 1);
  // Objects of the later windows follow their windows down by one.
  for (int i = 0; i < table.count(); ++i) {
    // This loop has to follow the deletion: run first, it would give the objects of window n + 1
    // the number n, and they would be deleted too. When window 2 of 4 goes, 3 becomes 2 and 4
    // becomes 3, while 0 and 1 stay. Parent and coordinate window are tested separately, since an
    // object may name different windows in them.
    GObject& o = table.at(i);
    if (getGObjectProperty(o, GOPROP_PARENT) > n)
      setGObjectProperty(o, GOPROP_PARENT, getGObjectProperty(o, GOPROP_PARENT) - 1);
    if (getGObjectProperty(o, GOPROP_COORDS) > n)
      setGObjectProperty(o, GOPROP_COORDS, getGObjectProperty(o, GOPROP_COORDS) - 1);
  }
  // The window itself goes last, once no object has it as parent any more.
  return deleteWindow(model_, mode, n);
}

}  // namespace qel
