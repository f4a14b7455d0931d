// Qt's global thread pool ended before the program's end: no thread of the
// pool is still leaving the process when the leak checker runs at exit.
#include "platform/qt_thread_pool.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <filesystem>
#include <set>
#include <string>

namespace {

std::set<pid_t> threadIds() {
  std::set<pid_t> ids;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ids.insert(static_cast<pid_t>(std::stol(task.path().filename().string())));
  return ids;
}

// A fill large enough for Qt's raster engine to split it over the pool.
void fillLargePolygon() {
  QImage mask(1200, 900, QImage::Format_Grayscale8);
  mask.fill(0);
  QPainter painter(&mask);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawPolygon(QPolygon({QPoint(10, 10), QPoint(1190, 20), QPoint(1100, 880), QPoint(20, 870)}));
}

// The suite starts no thread of its own: after the end of the pool the
// process is its main thread alone, whichever threads the pool had before.
TEST(QtThreadPoolEnd, NoThreadOfThePoolIsLeftInTheProcess) {
  fillLargePolygon();
  if (threadIds().size() == 1) GTEST_SKIP() << "Qt filled without its thread pool (one processor)";
  qel::platform::endQtThreadPool();
  const std::set<pid_t> left = threadIds();
  EXPECT_EQ(left, std::set<pid_t>{::gettid()}) << left.size() - 1 << " threads of the pool still in the process";
}

}  // namespace
