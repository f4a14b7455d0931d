#include "qelmp/mainwin/cancellablewait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QProgressDialog>
#include <QTimer>

#include "platform/nested_events.h"
#include "qelmp/mainwin/appname.h"

namespace qel {

bool waitWithCancel(QWidget* parent, const QString& message, const std::function<bool()>& finished) {
  if (finished()) return true;
  // A busy bar: nobody can say how long the wait will be.
  QProgressDialog progress(message, "Cancel", 0, 0, parent);
  progress.setWindowTitle(gAppName);
  progress.setWindowModality(Qt::WindowModal);
  QTimer::singleShot(kWaitWindowDelayMs, &progress, [&progress] {
    if (!progress.wasCanceled()) progress.show();
  });
  QElapsedTimer waited;
  waited.start();
  qint64 secondsShown = 0;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (finished() || progress.wasCanceled()) {
      loop.quit();
      return;
    }
    if (const qint64 seconds = waited.elapsed() / 1000; seconds != secondsShown) {
      secondsShown = seconds;
      progress.setLabelText(message + QString("\n\nWaiting for %1 s.").arg(seconds));
    }
  });
  poll.start(20);
  // The wait lets the user's input through: like every nested run, it
  // starts no command until the open that waits has returned.
  const platform::NestedEvents nested;
  loop.exec();
  return !progress.wasCanceled() || finished();
}

}  // namespace qel
