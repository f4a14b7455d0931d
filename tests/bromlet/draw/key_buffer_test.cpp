// The key ring and the host services reached through the host's windows.
#include <gtest/gtest.h>

#include <string>

#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "tests/bromlet/draw/drawing_fixture.h"

using namespace bromlet;
using qel::test::DrawingTest;
using qel::test::ScriptedHost;

using KeyBuffer = DrawingTest;

TEST_F(KeyBuffer, ElevenKeysKeepTheFirstTenAndBeepOnce) {
  ScriptedHost host(10, 10);
  hWnd = &host;
  // Codes 'a' to 'k' are offered, but the buffer holds ten entries, so 'k' is refused with a
  // single beep and nothing already stored is overwritten.
  for (int i = 0; i < 11; ++i) KBAddKey(kKeyTyped, 'a' + i, 0);
  EXPECT_EQ(host.beeps, 1);
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(KBEmpty, 0);
    // The -9 values differ from what KBGetKey should store, so the zero expected in two proves
    // that it was written and not left over.
    int type = -9, one = 0, two = -9;
    KBGetKey(&type, &one, &two);
    EXPECT_EQ(type, kKeyTyped);
    EXPECT_EQ(one, 'a' + i);
    EXPECT_EQ(two, 0);
  }
  EXPECT_EQ(KBEmpty, 1);
  // Taking the last entry puts the write index back to -1 as well as setting KBEmpty.
  EXPECT_EQ(KBlast, -1);
}

TEST_F(KeyBuffer, EntriesComeOutInOrderAcrossTheEndOfTheRing) {
  int next = 0, expected = 0;
  for (int i = 0; i < 8; ++i) KBAddKey(kLeftPressed, next++, 7);
  int type = 0, one = 0, two = 0;
  for (int i = 0; i < 5; ++i) {
    KBGetKey(&type, &one, &two);
    EXPECT_EQ(one, expected++);
  }
  // Eight in and five out leaves 5, 6 and 7 waiting. Four more make seven, below the limit of ten,
  // yet twelve entries have now gone in, so the last ones must reuse slots from the start of the
  // ring.
  for (int i = 0; i < 4; ++i) KBAddKey(kLeftReleased, next++, 7);
  while (!KBEmpty) {
    KBGetKey(&type, &one, &two);
    EXPECT_EQ(one, expected++);
    EXPECT_EQ(two, 7);
  }
  EXPECT_EQ(expected, next);
}

TEST_F(KeyBuffer, TakingFromAnEmptyBufferGivesZeros) {
  int type = 5, one = 5, two = 5;
  KBGetKey(&type, &one, &two);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(one, 0);
  EXPECT_EQ(two, 0);
  EXPECT_EQ(KBEmpty, 1);
  // A take from an empty buffer must not move the read index, or the next key added would be
  // missed.
  EXPECT_EQ(KBfirst, 0);
}

TEST_F(KeyBuffer, StatusBarProgressBarAndRepaintGoThroughTheHostWindows) {
  UpdateStatusBar("without a status bar");  // still remembered
  EXPECT_STREQ(VStatusLine, "without a status bar");
  UpdateView();
  PeekMessagePump();
  EXPECT_EQ(MyProgressBar(100, 1), nullptr);

  ScriptedHost main(10, 10), client(50, 40), status(300, 20);
  hWnd = &main;
  hWndClient = &client;
  hWndStatusBar = &status;
  UpdateStatusBar("Ready");
  EXPECT_EQ(status.status[0], "Ready");
  EXPECT_STREQ(VStatusLine, "Ready");
  const std::string longText(500, 'x');
  UpdateStatusBar(longText.c_str());
  // The 500 characters are cut to the size of VStatusLine less one, which leaves room for the
  // terminator.
  EXPECT_EQ(std::string(VStatusLine).size(), sizeof VStatusLine - 1);

  lpSBParts[0] = 100;
  lpSBParts[1] = 250;
  lpSBParts[2] = -1;
  cyStatus = 22;
  HostWindow* bar = MyProgressBar(100, 2);
  ASSERT_NE(bar, nullptr);
  // The bar sits in the second part of the status bar: left 100 + 3 = 103, top 3, width 250 - 103
  // = 147 and height 22 - 3 = 19. The last two numbers are the arguments of the call.
  const int expected[6] = {103, 3, 147, 19, 100, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(status.progressGeometry[i], expected[i]) << i;

  UpdateView();
  EXPECT_EQ(client.repaints, 1);
  PeekMessagePump();
  EXPECT_EQ(main.pumped, 1);
}

TEST_F(KeyBuffer, MouseOverWindowComparesScreenPositions) {
  ScriptedHost window(50, 40);
  window.cursorX = 120;
  window.cursorY = 60;
  EXPECT_EQ(MouseOverWindow(&window), 1);
  // The positions tried fit a 50 by 40 window with its corner at (100, 50) on the screen: x = 99
  // is one pixel too far left, and (149, 89) is the last pixel still inside.
  window.cursorX = 99;
  EXPECT_EQ(MouseOverWindow(&window), 0);
  window.cursorX = 149;
  window.cursorY = 89;
  EXPECT_EQ(MouseOverWindow(&window), 1);
  EXPECT_EQ(MouseOverWindow(nullptr), 0);
}

TEST_F(KeyBuffer, CopyRectPixGivesTheViewport) {
  SetupUsrSys(0, 10, 10, 2, 0, 5, 5, 3);
  int rect[4];
  float xppu = 0, yppu = 0;
  CopyRectPix(rect, &xppu, &yppu);
  EXPECT_EQ(rect[0], VX.pix0);
  // The end pixel of y comes before its start pixel. Pixel rows count downwards, so the order is
  // left, top, right, bottom.
  EXPECT_EQ(rect[1], VY.pix1);
  EXPECT_EQ(rect[2], VX.pix1);
  EXPECT_EQ(rect[3], VY.pix0);
  EXPECT_FLOAT_EQ(xppu, VX.pixPerUser);
  EXPECT_FLOAT_EQ(yppu, VY.pixPerUser);
}
