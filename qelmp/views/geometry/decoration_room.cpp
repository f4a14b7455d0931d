#include "qelmp/views/geometry/decoration_room.h"

#include <algorithm>
#include <vector>

#include "qelmp/common/viewmode.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/layout/window_rects.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

// A text's box is a quarter higher than its size.
constexpr float kBoxPerSize = 1.25f;

// A rectangle of the page in cm, y upwards.
struct Room {
  float left, bottom, right, top;
  bool overlapsAcross(const Room& o) const { return bottom < o.top && o.bottom < top; }
  bool overlapsAlong(const Room& o) const { return left < o.right && o.left < right; }
};

Room roomOf(float xOffset, float xLength, float yOffset, float yLength, const WindowReach& r) {
  return {xOffset - r.left, yOffset - r.bottom, xOffset + xLength + r.right, yOffset + yLength + r.top};
}

bool showsColourBar(const WindowSettings& w) { return w.zVar != 0 && w.plotMode != 4 && w.drawColorBar; }

// The map's frame box of the view mode with the room of its labels.
Room mapRoom(const MapSettings& m, int mode) {
  const int slot = mode + 1;
  const float f = static_cast<float>(DfltFontSize(m.xLengthCmByMode[slot], m.yLengthCmByMode[slot])) * kCmPerPoint;
  return roomOf(m.xOffsetCmByMode[slot], m.xLengthCmByMode[slot], m.yOffsetCmByMode[slot], m.yLengthCmByMode[slot],
                {3.1f * f, 1.7f * f, 2.25f * f, 1.7f * f});
}

// The rooms of the other windows of the mode (by their templates) and of
// the map beside them.
std::vector<Room> otherRooms(const ViewModel& model, int mode, int n) {
  std::vector<Room> rooms;
  if (mode != kViewSurface && model.map.xLengthCmByMode[mode + 1] > 0.0f) rooms.push_back(mapRoom(model.map, mode));
  for (int k = 1; k <= model.windowCounts[mode]; ++k) {
    if (k == n) continue;
    WindowSettings other = model.window(mode, k);
    placeFromTemplate(other);
    if (!(other.xLengthCm > 0.0f && other.yLengthCm > 0.0f)) continue;
    rooms.push_back(roomOf(other.xOffsetCm, other.xLengthCm, other.yOffsetCm, other.yLengthCm,
                           windowReach(other, false)));
  }
  return rooms;
}

}  // namespace

WindowReach windowReach(const WindowSettings& w, bool decorations) {
  const float s = static_cast<float>(DfltFontSize(w.xLengthCm, w.yLengthCm));
  const float f = std::max(s, 6.0f) * kCmPerPoint;
  // The boxes of the axis titles with their margins, as the layout's
  // rectangle of the window holds them: the y title left of the turned tick
  // labels, the x title hanging 1.75 sizes below the frame, both in 1.3
  // times the size.
  WindowReach r{4.5f * s * kCmPerPoint, 1.25f * f, (1.75f + 1.3f * kBoxPerSize + 0.5f) * s * kCmPerPoint, 0.8f * f};
  if (!decorations) return r;
  if (showsColourBar(w)) r.right = std::max(0.7f, 0.06f * w.xLengthCm) + 3.0f * f;
  // The Z title stands on a line 3 % of the frame's height above it.
  if (w.zVar != 0) r.top = std::max(r.top, 0.03f * w.yLengthCm + 1.4f * kBoxPerSize * s * kCmPerPoint);
  return r;
}

void placeWithDecorations(const ViewModel& model, int mode, int n, WindowSettings& w) {
  placeFromTemplate(w);
  if (!(w.xLengthCm > 0.0f && w.yLengthCm > 0.0f) || (w.zVar == 0 && !showsColourBar(w))) return;
  const std::vector<Room> others = otherRooms(model, mode, n);
  const float xLength = w.xLengthCm, yLength = w.yLengthCm;
  // The font follows the frame's size: a second pass settles it.
  for (int pass = 0; pass < 2; ++pass) {
    const WindowReach plain = windowReach(w, false), decorated = windowReach(w, true);
    const Room own = roomOf(w.xOffsetCm, w.xLengthCm, w.yOffsetCm, w.yLengthCm, decorated);
    const float frameRight = w.xOffsetCm + w.xLengthCm, frameTop = w.yOffsetCm + w.yLengthCm;
    float rightLimit = VX.pageLength > 0.0f ? VX.pageLength : own.right;
    float topLimit = VY.pageLength > 0.0f ? VY.pageLength : own.top;
    for (const Room& o : others) {
      if (o.left >= frameRight && own.overlapsAcross(o)) rightLimit = std::min(rightLimit, o.left);
      if (o.bottom >= frameTop && own.overlapsAlong(o)) topLimit = std::min(topLimit, o.bottom);
    }
    const float wider = std::clamp(own.right - rightLimit, 0.0f, decorated.right - plain.right);
    const float higher = std::clamp(own.top - topLimit, 0.0f, decorated.top - plain.top);
    w.xLengthCm = std::max(w.xLengthCm - wider, 0.5f * xLength);
    w.yLengthCm = std::max(w.yLengthCm - higher, 0.5f * yLength);
  }
}

int zTitleSize(const WindowSettings& w, const char* title, int size) {
  const WindowReach reach = windowReach(w, true);
  const float middle = w.xOffsetCm + 0.5f * w.xLengthCm;
  float width = w.xLengthCm + 2.0f * std::min(reach.left, reach.right);
  if (VX.pageLength > 0.0f) width = std::min(width, 2.0f * std::min(middle, VX.pageLength - middle));
  const double drawn = layoutTextExtent(title, static_cast<float>(size)).width;
  // The page's font runs a little wider than the screen's.
  const double allowed = 0.95 * width * VX.pixPerPage;
  if (!(drawn > allowed) || !(allowed > 0.0)) return size;
  return std::max(1, static_cast<int>(size * allowed / drawn));
}

float mapBoxHeight(const ViewModel& model, int mode) {
  const MapSettings& m = model.map;
  const float box = m.yLengthCmByMode[mode + 1];
  if (mode < kViewStation || mode >= kViewSurface || !(m.yLengthCm > 0.0f)) return box;
  // The latitude labels stand centred on the frame's top corner.
  const float f = static_cast<float>(DfltFontSize(m.xLengthCm, m.yLengthCm)) * kCmPerPoint;
  const Room map = roomOf(m.xOffsetCm, m.xLengthCm, m.yOffsetCm, m.yLengthCm, {3.1f * f, 1.7f * f, 2.25f * f, 0.6f * f});
  float limit = VY.pageLength > 0.0f ? VY.pageLength : map.top;
  for (int k = 1; k <= model.windowCounts[mode]; ++k) {
    WindowSettings w = model.window(mode, k);
    placeWithDecorations(model, mode, k, w);
    if (!(w.xLengthCm > 0.0f && w.yLengthCm > 0.0f)) continue;
    const Room room = roomOf(w.xOffsetCm, w.xLengthCm, w.yOffsetCm, w.yLengthCm, windowReach(w, true));
    if (room.bottom > m.yOffsetCm && room.overlapsAlong(map)) limit = std::min(limit, room.bottom);
  }
  return map.top > limit ? std::max(box - (map.top - limit), 0.5f * box) : box;
}

}  // namespace qel
