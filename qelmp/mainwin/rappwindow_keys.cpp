// The main window's keys (stepping through stations and samples, plotting
// the current station, the popup window, abort, removing a picked station),
// files dropped on it and the context menus of the canvas and the text strip.
#include <QAction>
#include <QByteArray>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "bromlet/interactive.h"
#include "platform/nested_events.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/files/filepaths.h"

namespace qel {
namespace {

// Dropped texts that name something the open command takes.
constexpr std::array<const char*, 7> kDropExtensions = {".var", ".txt", ".q4x", ".nc", ".cdf", ".zip", ".gz"};

bool namesDroppableFile(const QString& text) {
  const std::string s = text.toStdString();
  for (const char* extension : kDropExtensions)
    if (s.find(extension) != std::string::npos) return true;
  return false;
}

// The text a drop carries: its plain text, else the address list that file
// managers send.
QString droppedText(const QMimeData* data) {
  if (data->hasText()) return data->text();
  if (data->hasUrls() && !data->urls().isEmpty()) return data->urls().first().toString(QUrl::FullyEncoded);
  return {};
}

}  // namespace

// The slashes of the address's empty host part fold into one.
std::string droppedFileName(const QString& text) {
  std::string s = text.toStdString();
  s = s.substr(0, s.find_first_of("\r\n"));
  const size_t file = s.find("file:");
  if (file == std::string::npos) return {};
  std::string name = s.substr(file + 5);
  const size_t drive = name.find("%7c");
  if (drive != std::string::npos && drive > 0) name = name.substr(drive - 1, 1) + ":" + name.substr(drive + 3);
  name = QUrl::fromPercentEncoding(QByteArray::fromStdString(name)).toStdString();
  const size_t first = name.find_first_not_of('/');
  if (first != std::string::npos && first > 1) name.erase(0, first - 1);
  return name;
}

void RAppWindow::keyPressEvent(QKeyEvent* event) {
  // Stepping redraws: not while a command lets events through.
  if (mCGS.idle == 0 || platform::insideNestedEvents()) return;
  const int n = session_.currentStation.station().count[1];
  const int step = std::max(n / 8, 2);
  int s = session_.currentStation.cursor().sample;
  const bool movable = s >= 0 && session_.runStatus.viewMode() != kViewSurface;
  const int count = session_.collection.selection.validCount;
  int k = session_.currentStation.cursor().index;
  switch (event->key()) {
    case Qt::Key_Left:
      if (count > 0) session_.currentStation.select(session_.collection, k - 1 < 1 ? count : k - 1, s);
      return;
    case Qt::Key_Right:
      if (count > 0) session_.currentStation.select(session_.collection, k + 1 > count || k + 1 < 1 ? 1 : k + 1, s);
      return;
    case Qt::Key_Up: s = s - 1 < 0 ? n - 1 : s - 1; break;
    case Qt::Key_Down: s = s + 1 >= n ? 0 : s + 1; break;
    case Qt::Key_PageUp: s = s - step < 0 ? n - 1 : s - step; break;
    case Qt::Key_PageDown: s = s + step >= n ? 0 : s + step; break;
    case Qt::Key_Home: s = 0; break;
    case Qt::Key_End: s = n - 1; break;
    default: QMainWindow::keyPressEvent(event); return;
  }
  if (!movable) return;
  session_.currentStation.cursor().sample = s;
  session_.currentStation.changed();
}

void RAppWindow::keyReleaseEvent(QKeyEvent* event) {
  if (mCGS.idle == 0) {
    // An interactive routine reads its keys (Enter accepts, Escape aborts)
    // from the key buffer.
    const QString text = event->text();
    qel::KBAddKey(bromlet::kKeyTyped, text.isEmpty() ? 0 : text.at(0).unicode(), 0);
    return;
  }
  // The release of a key a menu item ran on does nothing more.
  if (std::exchange(menuState_.keyOfItem, 0) == event->key()) return;
  // Only the abort request reaches a command that lets events through.
  if (platform::insideNestedEvents() && event->key() != Qt::Key_Escape) return;
  switch (event->key()) {
    case Qt::Key_P:
      viewHooks_.plotCurrentStation();
      viewHooks_.togglePopupWindow();
      break;
    case Qt::Key_Y:
      viewHooks_.togglePopupWindow();
      break;
    case Qt::Key_Escape:
      if (session_.runStatus.runState() == kRunLongOperation || session_.runStatus.runState() == kRunOutliers)
        abortDlg();
      break;
    case Qt::Key_Delete:
      if (session_.runStatus.runState() == kRunIdle &&
          (session_.runStatus.viewMode() == kViewMap || session_.runStatus.viewMode() == kViewStation) &&
          viewHooks_.removeCurrentPickedStation() && session_.runStatus.viewMode() == kViewStation)
        viewHooks_.replotDataWindows();
      break;
    default: QMainWindow::keyReleaseEvent(event); break;
  }
}

void RAppWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (namesDroppableFile(droppedText(event->mimeData())))
    event->acceptProposedAction();
  else
    event->ignore();
}

void RAppWindow::dropEvent(QDropEvent* event) {
  const QString text = droppedText(event->mimeData());
  if (!namesDroppableFile(text) || platform::insideNestedEvents()) return;
  std::string name = droppedFileName(text);
  if (name.empty()) return;
  event->acceptProposedAction();
  openUserFile(name);
  settleStatusBar();
}

void RAppWindow::execPopupMenu(QMenu* popup, const QPoint& pos) {
  if (platform::insideNestedEvents()) return;
  menuState_.contextMenuActive = 1;
  const QAction* chosen = nullptr;
  {
    const platform::NestedEvents nested;
    chosen = popup->exec(pos);
  }
  menuState_.selectedId = chosen ? chosen->data().toInt() : kNoCommand;
  menuState_.contextMenuActive = 0;
  processMenuItem();
}

}  // namespace qel
