#include "qelmp/mainwin/rappwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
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
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/dialogs/collection_creation_dialogs.h"
#include "qelmp/collection/dialogs/cruise_marks.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/dialogs/netcdf_emulation_dialogs.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/canvashost.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/infohost.h"
#include "qelmp/mainwin/mainwindowhost.h"
#include "qelmp/mainwin/startarguments.h"
#include "qelmp/mainwin/startlogo.h"
#include "qelmp/mainwin/startupsteps.h"
#include "qelmp/mainwin/statusbardisplay.h"
#include "qelmp/mainwin/textfilewindow.h"
#include "qelmp/mainwin/toolhost.h"
#include "qelmp/mainwin/viewhost.h"
#include "qelmp/mainwin/windowcommandui.h"
#include "qelmp/mainwin/workarrays.h"
#include "qelmp/session/files/configfile.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/views/collection_views_bridge.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/tools/tool_host.h"
#include "qelmp/views/views.h"

namespace qel {

QApplication* gApplication = nullptr;
RAppWindow* gAppWindow = nullptr;

namespace {

const QColor kCanvasBackground(255, 255, 255);
const QColor kTextStripBackground(235, 235, 235);
// How long a window's size must stay before the canvas is fitted to it.
constexpr int kCanvasFitDelayMs = 150;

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

RAppWindow::RAppWindow(QApplication* /*application*/)
    : QMainWindow(nullptr),
      host_(std::make_unique<MainWindowHost>(*this, session_)),
      canvasHost_(std::make_unique<MainWindowCanvasHost>(*this, session_)),
      toolHost_(std::make_unique<MainWindowToolHost>(*this, session_)),
      statusDisplay_(std::make_unique<StatusBarDisplay>(*this)),
      session_(*host_) {
  session_.runStatus.setDisplay(statusDisplay_.get());
  setObjectName("main window");
  setAttribute(Qt::WA_DeleteOnClose);
  InitWorkArrays();
  gAppWindow = this;
  setTextWindowParent(this);

  session_.hostFormat.wordSize = QSysInfo::WordSize;
  session_.hostFormat.bigEndian = QSysInfo::ByteOrder == QSysInfo::BigEndian;
  session_.hostFormat.collectionMagic = session_.hostFormat.bigEndian ? "QELsol" : "QEL4.0";

  session_.paths.homeDir = homeDirectory();
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments()) arguments.push_back(fromQPath(argument));
  session_.settingsReadOnly = hasCommandFileOption(arguments);
  readSettings(session_.settings, model_.gazetteer, settingsFilePath(session_.paths.homeDir),
               session_.settingsReadOnly ? RConfigFile::Access::ReadOnly : RConfigFile::Access::ReadWrite);
  // netCDF files open as collections through the emulation's source dialog
  // and wizard.
  netCdfDialogs_ = std::make_unique<NetCdfEmulationWindows>(this);
  session_.collection.setNetCdfOpener(netCdfOpener(netCdfDialogs_.get()));
  creationDialogs_ = std::make_unique<CollectionCreationWindows>(this);
  session_.collection.setDialogs(creationDialogs_.get());
  installImporter();
  clearPopupPointers();
  helpBrowser_ = std::make_unique<HelpBrowser>(session_.paths);
  printer_ = std::make_unique<QPrinter>();
  setHelpBrowser(helpBrowser_.get());
  setDialogViewers({[](const std::string& topic) { return showHelpTopic(topic); },
                    [](const std::string& path) { return showTextFile(path); }});

  menuState_.menuBar = QMainWindow::menuBar();
  createMenuShortcuts();
  screen_.menuBarHeight = menuBarHeightWithTitles();
  statusParts_.statusBar = QMainWindow::statusBar();
  statusParts_.statusBar->show();
  statusParts_.statusBar->setFixedHeight(statusParts_.statusBar->sizeHint().height() * 8 / 10);
  screen_.statusBarHeight = statusParts_.statusBar->height();
  statusParts_.messageLabel = statusField(statusParts_.statusBar);
  statusParts_.progressLabel = statusField(statusParts_.statusBar);
  statusParts_.windowLabel = statusField(statusParts_.statusBar);

  computeCanvasLayout(session_.settings.font.txtFontPtSize);
  scrollView_ = new QScrollArea(this);
  // No frame: a window as large as the canvas shows all of it, without bars.
  scrollView_->setFrameShape(QFrame::NoFrame);
  canvas_ =
      new RCanvas(scrollView_, canvasHost_.get(), 0, 0, layout_.canvasWidth, layout_.canvasHeight, kCanvasBackground);
  scrollView_->setWidget(canvas_);
  // The window keeps the keys: arrows and pages step through stations and
  // samples instead of scrolling the canvas.
  scrollView_->setFocusPolicy(Qt::NoFocus);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  canvas_->setMouseTracking(true);
  canvasFit_.setSingleShot(true);
  canvasFit_.setInterval(kCanvasFitDelayMs);
  connect(&canvasFit_, &QTimer::timeout, this, &RAppWindow::refitCanvas);
  installToolHost(toolHost_.get());
  startupInitDrawingState(layout_.canvasWidth, layout_.canvasHeight, layout_.pageWidth, layout_.pageHeight);
  installViews();
  installStationPicking();
  installCommandGroups();

  txtWin_ = new RTxtWin(this, infoHost_.get(), views_->model(), kTextStripHover, 0, screen_.menuBarHeight,
                        layout_.txtWinWidth, layout_.txtWinHeight, kTextStripBackground);
  QPalette stripColours = txtWin_->palette();
  stripColours.setColor(QPalette::Window, kTextStripBackground);
  txtWin_->setPalette(stripColours);
  txtWin_->setTextFont(session_.settings.font.txtFontPtSize);
  txtWin_->show();
}

RAppWindow::~RAppWindow() {
  // A window destroyed without close() closes its collection as a close
  // does: the views ask to save and write the configuration list. Nothing
  // can stop the destruction, so the close is forced.
  session_.collection.close(true);
  session_.currentStation.removeListener(*this);
  // The popup repaints the canvas as it goes: before anything it reads goes.
  closePopupWindow();
  session_.collection.setViews(nullptr);
  layoutOutput_ = nullptr;
  deletePopupMenus();
  setDialogViewers({});
  setCruiseMarker({});
  setHelpBrowser(nullptr);
  helpBrowser_.reset();  // ends a help browser that still runs
  bromlet::freeBromlet();
  if (toolHost() == toolHost_.get()) installToolHost(nullptr);
  if (gAppWindow == this) {
    gAppWindow = nullptr;
    setTextWindowParent(nullptr);
  }
}

CollectionHost& RAppWindow::collectionHost() { return *host_; }
StatusText& RAppWindow::statusText() { return *host_; }

void RAppWindow::computeCanvasLayout(int ptSize) {
  ScreenMetrics screen;
  if (const QScreen* primary = QGuiApplication::primaryScreen()) {
    screen.desktopWidth = primary->geometry().width();
    screen.desktopHeight = primary->geometry().height();
  }
  screen.frameTop = geometry().top() - frameGeometry().top();
  screen.frameSide = geometry().left() - frameGeometry().left();
  screen.menuBarHeight = screen_.menuBarHeight;
  screen.statusBarHeight = screen_.statusBarHeight;
  screen.textLineSpacing = QFontMetrics(QFont("courier", ptSize, QFont::Normal)).lineSpacing();
  screen_ = screen;
  layout_ = canvasLayoutFor(screen, size());
}

void RAppWindow::applyCanvasLayout() {
  txtWin_->move(0, screen_.menuBarHeight);
  txtWin_->resizeStrip(layout_.txtWinWidth, layout_.txtWinHeight);
  canvas_->resizeCanvas(layout_.canvasWidth, layout_.canvasHeight);
  setCanvasExtent(layout_.canvasWidth, layout_.canvasHeight, layout_.pageWidth, layout_.pageHeight);
  layoutChildren(width(), height());
}

void RAppWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  layoutChildren(event->size().width(), event->size().height());
}

void RAppWindow::layoutChildren(int w, int h) {
  scrollView_->setGeometry(scrollViewGeometry(w, h, screen_.frameSide, layout_.txtWinHeight, screen_.menuBarHeight,
                                              screen_.statusBarHeight));
  const StatusFields fields =
      statusFieldLayout(w, screen_.menuBarHeight, screen_.statusBarHeight, layout_.pixelsPerUnitX);
  statusParts_.messageLabel->setGeometry(fields.message);
  statusParts_.progressLabel->setGeometry(fields.progress);
  statusParts_.windowLabel->setGeometry(fields.window);
  display_.canvasScrollable =
      scrollView_->width() < layout_.canvasWidth || scrollView_->height() < layout_.canvasHeight ? 1 : 0;
  session_.settings.startMaximized = isMaximized() ? 1 : 0;
  // A hidden window has no view to fit yet: it is fitted as it shows.
  const CanvasLayout fitted = canvasLayoutFor(screen_, QSize(w, h));
  if (isVisible() && (fitted.canvasWidth != layout_.canvasWidth || fitted.canvasHeight != layout_.canvasHeight))
    canvasFit_.start();
}

void RAppWindow::centerCanvas(float x, float y) {
  if (!display_.canvasScrollable) return;
  const int px = static_cast<int>(x * layout_.pixelsPerUnitX);
  const int py = static_cast<int>(layout_.canvasHeight - y * layout_.pixelsPerUnitY);
  scrollView_->horizontalScrollBar()->setValue(px - scrollView_->viewport()->width() / 2);
  scrollView_->verticalScrollBar()->setValue(py - scrollView_->viewport()->height() / 2);
}

void RAppWindow::showPageOrigin(const QRect& layout) {
  const QSize view = scrollView_->viewport()->size();
  const auto start = [](int low, int high, int shown) { return high - low < shown ? std::max(0, high + 1 - shown) : 0; };
  const bool placed = layout.isValid();
  scrollView_->horizontalScrollBar()->setValue(placed ? start(layout.left(), layout.right(), view.width()) : 0);
  scrollView_->verticalScrollBar()->setValue(placed ? start(layout.top(), layout.bottom(), view.height()) : 0);
}

void RAppWindow::showLogo() {
  // Nothing of a collection closed before stays: popup, markers and strip go.
  clearDisplay();
  canvas_->clear();
  // Without an installation there is no logo to load, and nothing is looked
  // for in the current directory.
  const QImage logo = session_.paths.programDir.empty() ? QImage() : logoFiles_.bitmap(session_.paths.programDir + kLogoBitmapName);
  const QRect area = paintStartLogo(*canvas_->painter, canvas_->pixmap->size(), logo,
                                    {gAppName, gAppVersion, toQPath(session_.settings.font.fontName)});
  const QPointF centre = QRectF(area).center();
  centerCanvas(static_cast<float>(centre.x() / layout_.pixelsPerUnitX),
               static_cast<float>((layout_.canvasHeight - centre.y()) / layout_.pixelsPerUnitY));
  txtWin_->repaint();
  canvas_->repaint();
  if (!logo.isNull() && !session_.paths.tempDir.empty())
    logoFiles_.writeCopy(*canvas_->pixmap, area, session_.paths.tempDir + kLogoPictureName);
  session_.runStatus.setRunState(kRunNoCollection);
  display_.canvasCleared = 1;
  showStateHint(statusParts_.messageLabel, 1);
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
  placement.desktopWidth = screen_.desktopWidth;
  placement.desktopHeight = screen_.desktopHeight;
  // The frame as it is now: measured before the window was first shown it
  // is still unknown, and the stored position would creep by it at each start.
  placement.frameTop = geometry().top() - frameGeometry().top();
  placement.frameSide = geometry().left() - frameGeometry().left();
  placement.frameSides = 2 * placement.frameSide;
  return placement;
}

void RAppWindow::writeSettings() {
  qel::writeSettings(session_.settings, model_.gazetteer, settingsFilePath(session_.paths.homeDir), windowPlacement());
}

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
  helpBrowser_->terminate();
  if (!session_.settingsReadOnly) writeSettings();
  event->accept();
}

}  // namespace qel
