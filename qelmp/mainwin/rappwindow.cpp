#include "qelmp/mainwin/rappwindow.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPointF>
#include <QPrinter>
#include <QRect>
#include <QRectF>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QStatusBar>
#include <QSysInfo>
#include <algorithm>
#include <string>
#include <vector>

#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "platform/run_folder.h"
#include "qelmp/collection/dialogs/collection_creation_dialogs.h"
#include "qelmp/collection/dialogs/cruise_marks.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/dialogs/netcdf_emulation_dialogs.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/infohost.h"
#include "qelmp/mainwin/startarguments.h"
#include "qelmp/mainwin/startlogo.h"
#include "qelmp/mainwin/startupsteps.h"
#include "qelmp/mainwin/viewhost.h"
#include "qelmp/mainwin/windowcommandui.h"
#include "qelmp/mainwin/workarrays.h"
#include "qelmp/session/filepaths.h"
#include "qelmp/views/collection_views_bridge.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/views.h"

namespace qel {

QApplication* gApplication = nullptr;
RAppWindow* gAppWindow = nullptr;

namespace {

const QColor kCanvasBackground(255, 255, 255);
const QColor kTextStripBackground(235, 235, 235);

// The height the menu bar has once it holds its titles: a menu bar without
// any has no height yet, and the menus are built only after the window shows.
int menuBarHeightWithTitles() {
  QMenuBar probe;
  probe.addMenu(QStringLiteral("&File"));
  return probe.sizeHint().height();
}

QLabel* statusField(QStatusBar* bar) {
  auto* label = new QLabel(bar);
  label->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  return label;
}

}  // namespace

RAppWindow::RAppWindow(QApplication* application) : QMainWindow(nullptr), app(application) {
  setObjectName("main window");
  setAttribute(Qt::WA_DeleteOnClose);
  InitWorkArrays();
  gAppWindow = this;

  wordSize = QSysInfo::WordSize;
  bigEndian = QSysInfo::ByteOrder == QSysInfo::BigEndian;
  collectionMagic = bigEndian ? "QELsol" : "QEL4.0";

  session_.paths.homeDir = homeDirectory();
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments()) arguments.push_back(fromQPath(argument));
  session_.settingsReadOnly = hasCommandFileOption(arguments);
  readSettings(session_.settings, settingsFilePath(session_.paths.homeDir),
               session_.settingsReadOnly ? RConfigFile::Access::ReadOnly : RConfigFile::Access::ReadWrite);
  // netCDF files open as collections through the emulation's source dialog
  // and wizard.
  netCdfDialogs = std::make_unique<NetCdfEmulationWindows>(this);
  session_.collection.setNetCdfOpener(netCdfOpener(netCdfDialogs.get()));
  creationDialogs = std::make_unique<CollectionCreationWindows>(this);
  session_.collection.setDialogs(creationDialogs.get());
  installImporter();
  clearPopupPointers();
  helpBrowser = std::make_unique<HelpBrowser>(session_.paths);
  printer = std::make_unique<QPrinter>();
  setHelpBrowser(helpBrowser.get());
  setDialogViewers({[](const std::string& topic) { return showHelpTopic(topic); },
                    [](const std::string& path) { return showTextFile(path); }});

  menuBar = QMainWindow::menuBar();
  createMenuShortcuts();
  menuBarHeight = menuBarHeightWithTitles();
  statusBar = QMainWindow::statusBar();
  statusBar->show();
  statusBar->setFixedHeight(statusBar->sizeHint().height() * 8 / 10);
  statusBarHeight = statusBar->height();
  messageLabel = statusField(statusBar);
  progressLabel = statusField(statusBar);
  windowLabel = statusField(statusBar);

  computeCanvasLayout(session_.settings.font.txtFontPtSize);
  scrollView = new QScrollArea(this);
  // No frame: a window as large as the canvas shows all of it, without bars.
  scrollView->setFrameShape(QFrame::NoFrame);
  canvas = new RCanvas(scrollView, &canvasHost_, 0, 0, canvasWidth, canvasHeight, kCanvasBackground);
  scrollView->setWidget(canvas);
  // The window keeps the keys: arrows and pages step through stations and
  // samples instead of scrolling the canvas.
  scrollView->setFocusPolicy(Qt::NoFocus);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  canvas->setMouseTracking(true);
  installToolHost(&toolHost_);
  startupInitDrawingState(canvasWidth, canvasHeight, pageWidth, pageHeight);
  installViews();
  installStationPicking();
  installCommandGroups();

  txtWin = new RTxtWin(this, infoHost_.get(), kTextStripHover, 0, menuBarHeight, txtWinWidth, txtWinHeight,
                       kTextStripBackground);
  QPalette stripColours = txtWin->palette();
  stripColours.setColor(QPalette::Window, kTextStripBackground);
  txtWin->setPalette(stripColours);
  txtWin->setTextFont(session_.settings.font.txtFontPtSize);
  txtWin->show();
}

RAppWindow::~RAppWindow() {
  // A window destroyed without close() closes its collection as a close
  // does: the views ask to save and write the configuration list. Nothing
  // can stop the destruction, so the close is forced.
  session_.collection.close(true);
  // The popup repaints the canvas as it goes: before anything it reads goes.
  closePopupWindow();
  session_.collection.setViews(nullptr);
  layoutOutput = nullptr;
  deletePopupMenus();
  setDialogViewers({});
  setCruiseMarker({});
  setHelpBrowser(nullptr);
  helpBrowser.reset();  // ends a help browser that still runs
  bromlet::freeBromlet();
  if (toolHost() == &toolHost_) installToolHost(nullptr);
  if (gAppWindow == this) gAppWindow = nullptr;
}

void RAppWindow::computeCanvasLayout(int ptSize) {
  ScreenMetrics screen;
  if (const QScreen* primary = QGuiApplication::primaryScreen()) {
    screen.desktopWidth = primary->geometry().width();
    screen.desktopHeight = primary->geometry().height();
  }
  screen.frameTop = geometry().top() - frameGeometry().top();
  screen.frameSide = geometry().left() - frameGeometry().left();
  screen.menuBarHeight = menuBarHeight;
  screen.statusBarHeight = statusBarHeight;
  screen.textLineSpacing = QFontMetrics(QFont("courier", ptSize, QFont::Normal)).lineSpacing();
  const CanvasLayout layout = canvasLayoutFor(screen);

  desktopWidth = screen.desktopWidth;
  desktopHeight = screen.desktopHeight;
  frameTop = screen.frameTop;
  frameSide = screen.frameSide;
  frameSides = layout.frameSides;
  chromeHeight = layout.chromeHeight;
  txtWinWidth = layout.txtWinWidth;
  txtWinHeight = layout.txtWinHeight;
  canvasWidth = layout.canvasWidth;
  canvasHeight = layout.canvasHeight;
  pixelsPerUnitX = layout.pixelsPerUnitX;
  pixelsPerUnitY = layout.pixelsPerUnitY;
  pageWidth = layout.pageWidth;
  pageHeight = layout.pageHeight;
}

void RAppWindow::applyCanvasLayout() {
  txtWin->move(0, menuBarHeight);
  txtWin->resizeStrip(txtWinWidth, txtWinHeight);
  canvas->resizeCanvas(canvasWidth, canvasHeight);
  setCanvasExtent(canvasWidth, canvasHeight, pageWidth, pageHeight);
  layoutChildren(width(), height());
}

void RAppWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  layoutChildren(event->size().width(), event->size().height());
}

void RAppWindow::layoutChildren(int w, int h) {
  scrollView->setGeometry(scrollViewGeometry(w, h, frameSide, txtWinHeight, menuBarHeight, statusBarHeight));
  const StatusFields fields = statusFieldLayout(w, menuBarHeight, statusBarHeight, pixelsPerUnitX);
  messageLabel->setGeometry(fields.message);
  progressLabel->setGeometry(fields.progress);
  windowLabel->setGeometry(fields.window);
  canvasScrollable = scrollView->width() < canvasWidth || scrollView->height() < canvasHeight ? 1 : 0;
  session_.settings.startMaximized = isMaximized() ? 1 : 0;
}

void RAppWindow::centerCanvas(float x, float y) {
  if (!canvasScrollable) return;
  const int px = static_cast<int>(x * pixelsPerUnitX);
  const int py = static_cast<int>(canvasHeight - y * pixelsPerUnitY);
  scrollView->horizontalScrollBar()->setValue(px - scrollView->viewport()->width() / 2);
  scrollView->verticalScrollBar()->setValue(py - scrollView->viewport()->height() / 2);
}

void RAppWindow::showPageOrigin(const QRect& layout) {
  const QSize view = scrollView->viewport()->size();
  const auto start = [](int low, int high, int shown) { return high - low < shown ? std::max(0, high + 1 - shown) : 0; };
  const bool placed = layout.isValid();
  scrollView->horizontalScrollBar()->setValue(placed ? start(layout.left(), layout.right(), view.width()) : 0);
  scrollView->verticalScrollBar()->setValue(placed ? start(layout.top(), layout.bottom(), view.height()) : 0);
}

void RAppWindow::setRunState(int state) {
  if (canvas && showsCurrentStation(state) != showsCurrentStation(session_.runState)) canvas->update();
  session_.runState = state;
}

void RAppWindow::showLogo() {
  // Nothing of a collection closed before stays: popup, markers and strip go.
  clearDisplay();
  canvas->clear();
  // Without an installation there is no logo to load, and nothing is looked
  // for in the current directory.
  const QImage logo = session_.paths.programDir.empty() ? QImage() : logoFiles_.bitmap(session_.paths.programDir + kLogoBitmapName);
  const QRect area = paintStartLogo(*canvas->painter, canvas->pixmap->size(), logo,
                                    {gAppName, gAppVersion, toQPath(session_.settings.font.fontName)});
  const QPointF centre = QRectF(area).center();
  centerCanvas(static_cast<float>(centre.x() / pixelsPerUnitX),
               static_cast<float>((canvasHeight - centre.y()) / pixelsPerUnitY));
  txtWin->repaint();
  canvas->repaint();
  if (!logo.isNull() && !session_.paths.tempDir.empty())
    logoFiles_.writeCopy(*canvas->pixmap, area, session_.paths.tempDir + kLogoPictureName);
  setRunState(kRunNoCollection);
  canvasCleared = 1;
  showStateHint(messageLabel, 1);
}

int RAppWindow::closeAppFile(bool force) {
  const int closed = session_.collection.close(force);
  if (closed == 0) return 0;
  showLogo();
  return closed;
}

WindowPlacement RAppWindow::windowPlacement() const {
  WindowPlacement placement;
  placement.maximized = isMaximized();
  placement.clientRect = geometry();
  placement.desktopWidth = desktopWidth;
  placement.desktopHeight = desktopHeight;
  // The frame as it is now: measured before the window was first shown it
  // is still unknown, and the stored position would creep by it at each start.
  placement.frameTop = geometry().top() - frameGeometry().top();
  placement.frameSide = geometry().left() - frameGeometry().left();
  placement.frameSides = 2 * placement.frameSide;
  return placement;
}

void RAppWindow::writeSettings() { qel::writeSettings(session_.settings, settingsFilePath(session_.paths.homeDir), windowPlacement()); }

// Reached through close() only (File > Exit, "-q", a failed set-up, the
// window's close box), so it runs once per close.
void RAppWindow::closeEvent(QCloseEvent* event) {
  // A running canvas tool is ended first (as by Escape); the window closes
  // at the next request, once nothing works on the collection any more.
  if (mCGS.idle == 0) {
    qel::KBAddKey(bromlet::kKeyTyped, bromlet::kKeyEscape, 0);
    event->ignore();
    return;
  }
  if (closeAppFile(false) == 0) {
    event->ignore();
    return;
  }
  helpBrowser->terminate();
  if (!session_.settingsReadOnly) writeSettings();
  event->accept();
}

}  // namespace qel
