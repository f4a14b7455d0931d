// The qelmp program of the build's installation tree on an X display: a
// screenshot shows its menu bar and the start logo. Colours and geometry are
// checked, never glyphs.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QThread>
#include <filesystem>
#include <string>

#include "tests/qelmp/mainwin/mainwin_test_support.h"

namespace qel::test {
namespace {

const std::string kTree = QEL_INSTALL_TREE_DIR "/";
const QSize kWindow(800, 600);

// The sea of the logo: blue well above red, darker than the sky.
bool isSea(const QColor& c) { return c.blue() > 80 && c.blue() - c.red() > 50 && c.green() < c.blue(); }
bool isDark(const QColor& c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

// What a screenshot shows of the window.
struct Seen {
  int seaPixels = 0;
  QRect logo;         // bounds of the sea
  int stripTop = -1;  // first row of the text strip (its grey, 235), below the menu bar
  int menuDark = 0;   // dark pixels above it: the menu titles
};

Seen look(const QImage& shot) {
  Seen seen;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (isSea(shot.pixelColor(x, y))) {
        seen.logo |= QRect(x, y, 1, 1);
        ++seen.seaPixels;
      }
  for (int y = 0; y < 100 && seen.stripTop < 0; ++y)
    if (shot.pixelColor(kWindow.width() - 20, y) == QColor(235, 235, 235)) seen.stripTop = y;
  for (int y = 0; y < seen.stripTop; ++y)
    for (int x = 0; x < kWindow.width() / 2; ++x) seen.menuDark += isDark(shot.pixelColor(x, y)) ? 1 : 0;
  return seen;
}

bool complete(const Seen& seen) { return seen.seaPixels > 10000 && seen.stripTop > 10 && seen.menuDark > 30; }

TEST(MainWindowScreen, ShowsTheMenuBarAndTheLogo) {
  const TestUser user;  // the program inherits its HOME and the X display
  std::filesystem::create_directories(user.home);
  std::filesystem::create_directories(user.temp);
  user.writeSettings(kTree, "[Geometry]\nLeft = 0\nTop = 0\nWidth = " + std::to_string(kWindow.width()) +
                                "\nHeight = " + std::to_string(kWindow.height()) + "\nshowMaximized = 0\n");

  QProcess program;
  program.start(QString::fromStdString(kTree + "bin_lx/qelmp"));
  ASSERT_TRUE(program.waitForStarted());

  QScreen* screen = QGuiApplication::primaryScreen();
  QImage shot;
  Seen seen;
  for (int attempt = 0; attempt < 300; ++attempt) {  // up to a minute: sanitized start-up is slow
    QThread::msleep(200);
    shot = screen->grabWindow(0).toImage();
    seen = look(shot);
    if (complete(seen) || program.state() == QProcess::NotRunning) break;
  }
  shot.save(QEL_SCREENSHOT);
  const bool ran = program.state() == QProcess::Running;
  program.terminate();
  program.waitForFinished(10000);
  ASSERT_TRUE(ran) << "qelmp ended early: " << program.readAllStandardError().toStdString();

  // The logo: its whole width, inside the window.
  EXPECT_GT(seen.seaPixels, 10000) << "see " << QEL_SCREENSHOT;
  EXPECT_GE(seen.logo.width(), 380);
  EXPECT_LE(seen.logo.width(), 400);
  EXPECT_TRUE(QRect(QPoint(0, 0), kWindow).contains(seen.logo)) << seen.logo.x() << "," << seen.logo.y();

  // The menu bar: above the text strip, dark titles on a light bar.
  EXPECT_GT(seen.stripTop, 10) << "no menu bar above the text strip";
  EXPECT_GT(seen.menuDark, 30) << "menu titles";
  EXPECT_LT(seen.menuDark, seen.stripTop * kWindow.width() / 4) << "menu bar background";
}

}  // namespace
}  // namespace qel::test
