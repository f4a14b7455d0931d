// Qt's global thread pool ended before the program's end: no thread of the
// pool is still leaving the process when the leak checker runs at exit.
#include "platform/qt_thread_pool.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <algorithm>
#include <filesystem>
#include <iterator>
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

TEST(QtThreadPoolEnd, NoThreadOfThePoolIsLeftInTheProcess) {
  const std::set<pid_t> before = threadIds();
  fillLargePolygon();
  if (threadIds().size() <= before.size()) GTEST_SKIP() << "Qt filled without its thread pool (one processor)";
  qel::platform::endQtThreadPool();
  const std::set<pid_t> after = threadIds();
  std::set<pid_t> left;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(left, left.end()));
  EXPECT_TRUE(left.empty()) << left.size() << " threads of the pool still in the process";
}

}  // namespace
