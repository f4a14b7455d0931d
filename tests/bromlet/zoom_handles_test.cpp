// The handle geometry shared by the rubber-band tools of both back ends.
#include "bromlet/zoom_handles.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "bromlet/axis_system.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"

using namespace bromlet;

// Rectangle L 100, R 200, T 50, B 150: every handle at its place, the edges
// only 10 pixels clear of the corners, the inside 5 pixels clear of the
// edges, and the first handle in test order where tolerances overlap.
TEST(ZoomHandles, HandleUnderThePointer) {
  struct Case {
    int x, y, handle;
  } const cases[] = {
      {204, 46, kHandleTopRight},  {96, 154, kHandleBottomLeft}, {104, 54, kHandleTopLeft},
      {150, 50, kHandleTop},       {200, 150, kHandleBottomRight}, {100, 100, kHandleLeft},
      {150, 153, kHandleBottom},   {197, 100, kHandleRight},    {150, 100, kHandleInside},
      {105, 100, kNoHandle},  // 5 pixels right of the left edge: neither edge nor inside
      {110, 50, kNoHandle},   // top edge 10 pixels from the corner
      {205, 50, kNoHandle},   {300, 300, kNoHandle},
  };
  for (const Case& c : cases) EXPECT_EQ(zoomHandleAt(c.x, c.y, 100, 200, 50, 150), c.handle) << c.x << "," << c.y;
  // A rectangle smaller than the tolerances: the top-right corner wins.
  EXPECT_EQ(zoomHandleAt(102, 52, 100, 104, 50, 54), kHandleTopRight);
}

TEST(ZoomHandles, EachHandleMovesItsValues) {
  struct Case {
    int handle;
    float x0, x1, y0, y1;
  } const cases[] = {
      {1, 1, 0, 2, 0}, {2, 0, 1, 0, 2}, {3, 0, 1, 2, 0}, {4, 1, 0, 0, 2}, {5, 0, 0, 0, 2},
      {6, 1, 0, 0, 0}, {7, 0, 0, 2, 0}, {8, 0, 1, 0, 0}, {9, 1, 1, 2, 2}, {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    moveZoomHandle(c.handle, 1.0f, 2.0f, &x0, &x1, &y0, &y1);
    EXPECT_EQ(x0, c.x0) << c.handle;
    EXPECT_EQ(x1, c.x1) << c.handle;
    EXPECT_EQ(y0, c.y0) << c.handle;
    EXPECT_EQ(y1, c.y1) << c.handle;
  }
}

TEST(ZoomHandles, NearestPointIsTheFirstOfEqualDistances) {
  const int32_t xy[] = {0, 0, 10, 0, 10, 10, 0, 10};
  EXPECT_EQ(nearestPoint(xy, 4, 9, 1), 1);
  EXPECT_EQ(nearestPoint(xy, 4, 5, 5), 0) << "all four at the same distance";
  EXPECT_EQ(nearestPoint(xy, 4, 6, 9), 2);
  EXPECT_EQ(nearestPoint(xy, 4, 5000, 5000), 0) << "nothing nearer than 1000 pixels";
}

TEST(ZoomHandles, ColourBarBandAndItsHandles) {
  AxisSystem saved = VX;
  VX.length = 10.0f;  // cm: f = max(0.035, 0.03)
  VX.umin = 0.0f;
  VX.umax = 100.0f;
  VX.pixPerUser = 4.0f;  // 400 pixels: w = trunc(0.035 * 400) = 14
  VX.pix1 = 500;
  int left = 0, right = 0;
  colorBarDragBand(&left, &right);
  EXPECT_EQ(left, 500 + 7 + 1);
  EXPECT_EQ(right, left + 28);
  VX = saved;
  EXPECT_EQ(colorBarHandleAt(520, 103, 508, 536, 100, 200), kHandleTop);
  EXPECT_EQ(colorBarHandleAt(520, 196, 508, 536, 100, 200), kHandleBottom);
  EXPECT_EQ(colorBarHandleAt(520, 150, 508, 536, 100, 200), kHandleInside);
  EXPECT_EQ(colorBarHandleAt(508, 150, 508, 536, 100, 200), kNoHandle) << "only strictly inside the band";
  EXPECT_EQ(colorBarHandleAt(520, 105, 508, 536, 100, 200), kNoHandle);
}

// Entries taken with no button held finish on Enter or Escape and end a
// drag on a left release; with a button held a left press starts a drag
// where one can start.
TEST(ZoomHandles, DragKeysFollowTheButtonState) {
  KBInitialize();
  int key = 0;
  EXPECT_EQ(takeDragKey(true, &key), DragKey::None) << "empty buffer";
  CM_Bstatus = 1;
  KBAddKey(kLeftPressed, 1, 1);
  EXPECT_EQ(takeDragKey(true, &key), DragKey::StartDrag);
  KBAddKey(kLeftPressed, 1, 1);
  EXPECT_EQ(takeDragKey(false, &key), DragKey::None) << "no handle under the pointer";
  KBAddKey(kKeyTyped, kKeyEnter, 0);
  EXPECT_EQ(takeDragKey(true, &key), DragKey::None) << "keys wait for the button";
  CM_Bstatus = 0;
  KBAddKey(kLeftReleased, 1, 1);
  EXPECT_EQ(takeDragKey(true, &key), DragKey::EndDrag);
  KBAddKey(kKeyTyped, kKeyEscape, 0);
  EXPECT_EQ(takeDragKey(true, &key), DragKey::Finish);
  EXPECT_EQ(key, kKeyEscape);
  EXPECT_EQ(KBEmpty, 1);
  CM_Xpos = 65530;
  CM_Ypos = 12;
  normalisePointer();
  EXPECT_EQ(CM_Xpos, -5);
  EXPECT_EQ(CM_Ypos, 12);
  CM_Xpos = 0;
}
