/*
 * Builds the main window, publishes its parts and the back buffer through the library's globals,
 * and turns menu items, shortcuts and keys into calls of command(). The file commands share
 * theEditor and thePalette: opening first settles unsaved changes and empties the editor, then
 * reads, fits and draws the new palette into the back buffer. Closing takes the same save path
 * before the globals are cleared and the library is freed. The palette's count and viewMode tell
 * the rest of the code whether there is anything to work on.
 */
#include "tintra/tintra_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colour_table.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_state.h"
#include "bromlet/files.h"
#include "bromlet/host_window.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/paths.h"
#include "platform/latin1.h"
#include "platform/nested_events.h"
#include "platform/process.h"
#include "platform/prompter.h"
#include "platform/qt_paths.h"
#include "tintra/app_icon.h"
#include "tintra/colour_scale_fit.h"
#include "tintra/dialogs/control_points_dialog.h"
#include "tintra/dialogs/version_dialog.h"
#include "tintra/editor_state.h"
#include "tintra/graph_window.h"
#include "tintra/install_paths.h"
#include "tintra/palette_drawing.h"
#include "tintra/palette_edit.h"
#include "tintra/palette_file.h"
#include "tintra/palette_model.h"
#include "tintra/scroll_axis.h"
#include "tintra/status_bar.h"
#include "tintra/text_line_window.h"

namespace tintra {

namespace {

using qel::platform::FileDialogRequest;
using qel::platform::FileFilter;

constexpr char kTitle[] = "Palette Editor";
constexpr char kChooseFile[] = "Choose File->Open to open a palette file";
constexpr char kSelectFile[] = "Select a Palette File";

// The file dialogs take their title from the start of the library's dialog record.
void setDialogTitle(const char* title) {
  // A title longer than the record is cut to kDlgVarBytes - 1 characters, with the terminating
  // zero kept.
  std::snprintf(reinterpret_cast<char*>(bromlet::DlgVar), bromlet::kDlgVarBytes, "%s", title);
}

std::string dialogTitle() {
  const char* text = reinterpret_cast<const char*>(bromlet::DlgVar);
  // The length is bounded, so text that fills the record without a terminating zero is not read
  // past its end.
  return std::string(text, strnlen(text, bromlet::kDlgVarBytes));
}

std::vector<FileFilter> paletteFilters() { return {{"Palette Files (*.pal)", "*.pal"}, {"All Files (*.*)", "*.*"}}; }

// The default extension of the file dialogs: a name without one gets ".pal".
std::string withDefaultExtension(const std::string& path) {
  const bromlet::PathParts p = bromlet::splitPath(path);
  // "sky" becomes "sky.pal" and "sky.txt" stays as it is. A path without a base name is returned
  // unchanged.
  return p.ext.empty() && !p.base.empty() ? path + ".pal" : path;
}

bool paletteShown() { return theEditor.viewMode != kNoPalette; }

std::string absolutePath(const std::string& path) {
  // An empty path stays empty; made absolute, it would name the current folder.
  if (path.empty()) return path;
  const QString absolute = QDir::current().absoluteFilePath(QString::fromLocal8Bit(path.c_str()));
  return QDir::cleanPath(absolute).toLocal8Bit().toStdString();
}

}  // namespace

// The order matters: the text line and status bar heights and the menus come before
// createBackBuffer, which subtracts their heights, and openingSize comes last because it needs the
// pixels per unit set there.
TintraWindow::TintraWindow(const std::string& programDir, QWidget* parent) : HostWidget<QMainWindow>(parent) {
  setWindowTitle(kTitle);
  setWindowIcon(appIcon());
  setFocusPolicy(Qt::StrongFocus);
  bromlet::hWnd = this;

  status_ = new StatusBar(this);
  setStatusBar(status_);
  bromlet::hWndStatusBar = status_;

  auto* client = new QWidget(this);
  text_ = new TextLineWindow(client);
  graph_ = new GraphWindow(client);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(text_);
  layout->addWidget(graph_, 1);
  setCentralWidget(client);
  bromlet::hWndClient = graph_;
  bromlet::hWndClientText = text_;
  // The text line reads the current entry only when it paints, so each tracked entry has to ask it
  // for an update.
  connect(graph_, &GraphWindow::entryTracked, text_, qOverload<>(&QWidget::update));

  bromlet::cyStatus = status_->sizeHint().height();
  bromlet::cyText = bromlet::cyStatus + 2;
  text_->setFixedHeight(bromlet::cyText);

  createMenus();
  createAccelerators();
  createBackBuffer();

  theFit.n = kDefaultControlPoints;
  std::fill(std::begin(theFit.weights), std::end(theFit.weights), 1.0f);
  ReadInstallPaths(programDir);

  // The palette is drawn in the lower part of the back buffer: show it.
  QMetaObject::invokeMethod(
      graph_, [g = graph_] { g->scroll(bromlet::ScrollBar::Vertical, ScrollRequest::PageForward); },
      Qt::QueuedConnection);

  resize(openingSize());
}

QSize TintraWindow::openingSize() const {
  // The graph window scrolls to the back buffer's foot at the start: from
  // there it shows the whole drawing when its viewport is as large, with
  // the scroll bars, frame, text line, status bar and menu bar round it.
  const int bar = graph_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, graph_);
  const int frame = 2 * graph_->frameWidth();
  // Rounded up, so that a fraction of a pixel does not cut off the drawing's edge.
  const int width = static_cast<int>(std::ceil(kDrawingWidth * bromlet::VX.pixPerPage)) + bar + frame;
  const int height = static_cast<int>(std::ceil(kDrawingHeight * bromlet::VY.pixPerPage)) + bar + frame +
                     bromlet::cyText + bromlet::cyStatus + menuBar()->sizeHint().height();
  QSize size(width, height);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
  return size;
}

TintraWindow::~TintraWindow() { releaseHost(); }

// Called by closeEvent and again by the destructor; the second call finds nothing left to release.
// Each global is cleared only while it still refers to this window's own object, so one that has
// since been set to something else is left alone. The back buffer's pointers are cleared before
// the buffer is destroyed, so they never dangle.
void TintraWindow::releaseHost() {
  if (bromlet::hdcMem == backBuffer_.get()) {
    bromlet::hdcMem = nullptr;
    bromlet::hBitmap = nullptr;
  }
  backBuffer_.reset();
  if (bromlet::hWnd == this) bromlet::hWnd = nullptr;
  if (bromlet::hWndClient == graph_) bromlet::hWndClient = nullptr;
  if (bromlet::hWndClientText == text_) bromlet::hWndClientText = nullptr;
  if (bromlet::hWndStatusBar == status_) bromlet::hWndStatusBar = nullptr;
}

void TintraWindow::createMenus() {
  // Each item carries its id to command() and is kept in actions_ for later lookup. The text after
  // the tab is only displayed as a key hint; the keys themselves are bound in createAccelerators
  // and keyPressEvent.
  auto add = [this](QMenu* menu, int id, const char* text, const char* help) {
    QAction* a = menu->addAction(text);
    a->setData(id);
    if (help) a->setStatusTip(help);
    connect(a, &QAction::triggered, this, [this, id] { command(id); });
    actions_[id] = a;
  };
  QMenu* file = menuBar()->addMenu("File");
  add(file, kCmdOpen, "Open\tCtrl+O", "Open and process a palette file.");
  add(file, kCmdSaveAs, "Save As\tCtrl+S", "Save palette in file.");
  file->addSeparator();
  add(file, kCmdExit, "Exit", "Exit application.");
  QMenu* edit = menuBar()->addMenu("Edit");
  add(edit, kCmdRed, "Red\tr", nullptr);
  add(edit, kCmdGreen, "Green\tg", nullptr);
  add(edit, kCmdBlue, "Blue\tb", nullptr);
  edit->addSeparator();
  add(edit, kCmdSynchronize, "Synchronize RGB\ts", nullptr);
  add(edit, kCmdControlPoints, "# Control Pts.\t#", nullptr);
  // The state is worked out each time the menu opens, so selecting a channel need not touch the
  // action. The S shortcut is separate from this action and is not disabled with it; command()
  // makes its own checks.
  connect(edit, &QMenu::aboutToShow, this,
          [this] { actions_[kCmdSynchronize]->setEnabled(theEditor.selectedChannel != kNoChannel); });
  QMenu* help = menuBar()->addMenu("Help");
  add(help, kCmdHelpTopics, "Help Topics", "Invoke application help.");
  help->addSeparator();
  add(help, kCmdVersion, "Version", "Show application version.");
}

void TintraWindow::createAccelerators() {
  // The keys p and # are missing here because keyPressEvent matches them by the typed text.
  const std::pair<QKeySequence, int> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_O), kCmdOpen}, {QKeySequence(Qt::CTRL | Qt::Key_S), kCmdSaveAs},
      {QKeySequence(Qt::Key_R), kCmdRed},             {QKeySequence(Qt::Key_G), kCmdGreen},
      {QKeySequence(Qt::Key_B), kCmdBlue},            {QKeySequence(Qt::Key_S), kCmdSynchronize},
      {QKeySequence(Qt::Key_F1), kCmdHelpTopics},
  };
  for (const auto& [sequence, id] : keys) {
    auto* shortcut = new QShortcut(sequence, this);
    // The id is copied under its own name because a structured binding cannot be captured directly
    // in C++17.
    connect(shortcut, &QShortcut::activated, this, [this, id = id] { command(id); });
  }
}

void TintraWindow::createBackBuffer() {
  // The back buffer covers the screen's client area less the text line,
  // status bar and menu bar, on a page of 29 x 20.2 units.
  QSize screen(1024, 768);
  // Without a primary screen the 1024 x 768 default stands.
  if (const QScreen* s = QGuiApplication::primaryScreen()) screen = s->availableSize();
  bromlet::Vbmp_size_cx = screen.width();
  // At least 1, so that a very low screen cannot give a buffer of zero or negative height.
  bromlet::Vbmp_size_cy = std::max(1, screen.height() - bromlet::cyText - bromlet::cyStatus - menuBar()->sizeHint().height());
  bromlet::VX.pageLength = kPageWidth;
  bromlet::VY.pageLength = kPageHeight;
  bromlet::VX.pixExtent = bromlet::Vbmp_size_cx;
  bromlet::VY.pixExtent = bromlet::Vbmp_size_cy;
  // A buffer 1450 pixels wide on the 29-unit page gives 50 pixels per unit. The two axes are
  // scaled separately, so their units may differ in pixels.
  bromlet::VX.pixPerPage = static_cast<float>(bromlet::Vbmp_size_cx) / kPageWidth;
  bromlet::VY.pixPerPage = static_cast<float>(bromlet::Vbmp_size_cy) / kPageHeight;
  backBuffer_ = std::make_unique<bromlet::RasterSurface>(bromlet::Vbmp_size_cx, bromlet::Vbmp_size_cy);
  // The globals must point to the new surface before the library calls below, the first of which
  // is handed hdcMem.
  bromlet::hdcMem = backBuffer_.get();
  bromlet::hBitmap = backBuffer_->bitmap();
  bromlet::InitCGS(bromlet::hdcMem, &bromlet::mCGS);
  bromlet::InitmemDC();
}

QAction* TintraWindow::action(int id) const {
  // find is used because operator[] would add an empty entry for an unknown id.
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

std::string TintraWindow::statusText(int part) const { return status_->statusText(part); }

void TintraWindow::setStatusText(int part, const std::string& text) { status_->setStatusText(part, text); }

void TintraWindow::setTitle(const std::string& title) {
  theEditor.title = title;
  // It names the palette's file, whose name is in the system's encoding.
  setWindowTitle(qel::platform::pathToQString(title));
}

void TintraWindow::command(int id) {
  // A curve being edited lets events through; a command chosen meanwhile
  // would change the palette under it.
  if (qel::platform::insideNestedEvents()) return;
  switch (id) {
    case kCmdOpen: OpenPaletteFile(); break;
    case kCmdSaveAs: SavePaletteFile(); break;
    case kCmdExit: close(); break;
    case kCmdRed:
    case kCmdGreen:
    // Maps the ids to curves by their distance from kCmdRed: 40011 gives kRedCurve, 40013 gives
    // kRedCurve + 2. The three ids must stay consecutive and in the order of the curve constants.
    case kCmdBlue: selectChannel(id - kCmdRed + kRedCurve); break;
    case kCmdSynchronize:
      // The copy is the edit: every channel keeps the values it then has.
      if (paletteShown() && SyncChannels()) {
        DrawColorScale(bromlet::hdcMem);
        bromlet::UpdateView();
      }
      break;
    case kCmdControlPoints: editControlPointCount(); break;
    case kCmdHelpTopics: showHelp(); break;
    case kCmdVersion: {
      VersionDialog dialog(this);
      qel::platform::prompter().runDialog(dialog);
      break;
    }
    default: break;
  }
}

// Choosing a channel, or how many control points fit it, shows the
// control points and changes no colour: the palette changes only when a
// control point is moved, so that looking at a curve never edits it.
void TintraWindow::selectChannel(int channel) {
  if (!paletteShown()) return;
  theEditor.selectedChannel = channel;
  bromlet::UpdateView();
}

void TintraWindow::editControlPointCount() {
  ControlPointsDialog dialog(this);
  // Only an accepted dialog leads to a new fit; after a cancel neither the fit nor the view is
  // touched.
  if (qel::platform::prompter().runDialog(dialog) != QDialog::Accepted) return;
  FitAllChannels();
  bromlet::UpdateView();
}

void TintraWindow::showHelp() {
  theEditor.helpOpened = qel::platform::startDetached({"xdg-open", theEditor.helpFilePath}, "") != 0 ? 1 : 0;
}

// Used before opening and on closing. It offers no way to cancel: when it returns, the palette is
// empty and unmodified, whatever was answered. An unmodified palette is dropped without a
// question.
void TintraWindow::ConfirmSaveAndReset() {
  // A Yes whose save did not happen (cancelled, or the file could not be
  // written) asks again, so that only a No discards the changes.
  while (thePalette.modified && qel::platform::askYesNo(qel::platform::MessageIcon::Warning, "Closing Palette File ...",
                                                         "Palette has been changed.\n\nSave now?")) {
    // SavePaletteFile returns 0 for success, so this leaves the loop only once the file is
    // written.
    if (SavePaletteFile() == 0) break;
  }
  setTitle(kTitle);
  // OpenPaletteFile relies on this zero: if its dialog is then cancelled, the count tells it that
  // there is nothing to show.
  thePalette.count = 0;
  // The changes were saved or given up with the palette.
  thePalette.modified = 0;
  theEditor.currentEntry = -1;
  bromlet::InitmemDC();
  theEditor.viewMode = kNoPalette;
  bromlet::UpdateStatusBar(kChooseFile);
  graph_->update();
}

int TintraWindow::ChooseOpenPath(std::string& destination) {
  if (!theEditor.commandLineFile.empty()) {
    destination = commandLinePath(theEditor.commandLineFile);
    // Cleared on first use, so every later Open brings up the dialog.
    theEditor.commandLineFile.clear();
    return 1;
  }
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Open;
  // The caption comes from the library's record, so the caller must have called setDialogTitle
  // first.
  request.caption = dialogTitle();
  request.directory = theEditor.homeDirectory + "qel_local/palettes/";
  request.filters = paletteFilters();
  const qel::platform::FileDialogResult chosen = qel::platform::prompter().chooseFile(request);
  // A cancel empties destination too. For OpenPaletteFile that is theEditor.currentFile, so the
  // former file's name is gone by then.
  destination = chosen.accepted ? chosen.path : std::string();
  return chosen.accepted ? 1 : 0;
}

// The old palette is given up before a new file is chosen, so cancelling the dialog leaves the
// editor empty and does not bring the old one back.
int TintraWindow::OpenPaletteFile() {
  ConfirmSaveAndReset();
  setDialogTitle("Open Palette File");
  bromlet::UpdateStatusBar(kSelectFile);
  if (ChooseOpenPath(theEditor.currentFile)) {
    // A relative name means the file where the user typed it: taken whole
    // before the palette's folder becomes the current one.
    theEditor.currentFile = absolutePath(theEditor.currentFile);
    const std::string& path = theEditor.currentFile;
    bromlet::InitmemDC();
    const bromlet::PathParts parts = bromlet::splitPath(path);
    const std::string dir = parts.drive + parts.dir;
    // A bare file name has no folder part, and then the current folder stays as it is.
    if (!dir.empty()) QDir::setCurrent(QString::fromLocal8Bit(dir.c_str()));
    std::string problem;
    // A file that reads well but holds no entries is treated like one that cannot be read.
    if (readPaletteFile(path, thePalette, &problem) && thePalette.count != 0) {
      setTitle(std::string(kTitle) + " - " + path);
      // The fit has to follow the new palette before any channel is selected, since selectChannel
      // only shows the control points and does not compute them.
      FitAllChannels();
    } else {
      // The window is not titled with a file it does not show.
      qel::platform::showMessage(qel::platform::MessageIcon::Warning, dialogTitle(),
                                 "Cannot read the palette file\n" + path + "\n\n" + problem + ".");
    }
  }
  if (thePalette.count != 0) {
    DrawPaletteRows(bromlet::hdcMem);
    // From here on paletteShown() is true, so the channel commands, Synchronize and Escape take
    // effect. No channel is selected in a newly opened palette.
    theEditor.viewMode = kPaletteShown;
    theEditor.selectedChannel = kNoChannel;
    bromlet::UpdateStatusBar("Ready");
    bromlet::UpdateView();
    return 0;
  }
  bromlet::UpdateStatusBar(kChooseFile);
  return 1;
}

// The current file, the title and the modified flag change only after the write succeeded. A
// cancel, a refusal or a failed write returns 1 with all three untouched, which is what lets
// ConfirmSaveAndReset ask again.
int TintraWindow::SavePaletteFile() {
  setDialogTitle("Save Palette File");
  bromlet::UpdateStatusBar(kSelectFile);
  const bromlet::PathParts parts = bromlet::splitPath(theEditor.currentFile);
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Save;
  request.caption = dialogTitle();
  request.directory = parts.drive + parts.dir;
  request.fileName = parts.base + parts.ext;
  request.filters = paletteFilters();
  const qel::platform::FileDialogResult chosen = qel::platform::prompter().chooseFile(request);
  if (!chosen.accepted || chosen.path.empty()) return 1;
  const std::string path = withDefaultExtension(chosen.path);
  // Asked after the extension is added, so the check concerns the name that is really written: for
  // "sky" that is "sky.pal".
  if (!bromlet::AllowFileWrite(path.c_str())) return 1;
  if (!writePaletteFile(path, thePalette)) {
    qel::platform::showMessage(qel::platform::MessageIcon::Warning, "Save Palette File",
                               "Cannot write the palette file\n" + path);
    return 1;
  }
  theEditor.currentFile = path;
  setTitle(std::string(kTitle) + " - " + path);
  thePalette.modified = 0;
  return 0;
}

void TintraWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  const int cx = width();
  bromlet::cxClient = cx;
  const float ppu = bromlet::VX.pixPerPage;
  // Parts 1 and 2 get 7 and 2.5 page units, and part 0 the rest. At 50 pixels per unit a width of
  // 1200 gives edges 725 and 1075. In a narrow window the halves take over: a width of 200 gives
  // 50 and 100, so the edges stay in order and never go negative.
  const int part1 = std::max(cx / 2, cx - static_cast<int>(2.5f * ppu));
  const int part0 = std::max(part1 / 2, part1 - static_cast<int>(7.0f * ppu));
  bromlet::lpSBParts[0] = part0;
  bromlet::lpSBParts[1] = part1;
  bromlet::lpSBParts[2] = -1;
  status_->setParts(bromlet::lpSBParts);
}

void TintraWindow::keyPressEvent(QKeyEvent* event) {
  // Escape drops the channel selection and draws the plain rows again. The key is used up here
  // even when no palette is shown.
  if (event->key() == Qt::Key_Escape) {
    if (paletteShown()) {
      theEditor.viewMode = kPaletteShown;
      theEditor.selectedChannel = kNoChannel;
      DrawPaletteRows(bromlet::hdcMem);
    }
    return;
  }
  // Compared as typed text, so a capital P does not match, and # below works whatever key
  // combination the keyboard layout needs for it.
  if (event->text() == "p") {
    // The entry is -1 after the editor has been emptied, and the key then does nothing.
    if (theEditor.currentEntry >= 0) PickColorEntry(bromlet::hdcMem, theEditor.currentEntry);
    return;
  }
  if (event->text() == "#") {
    command(kCmdControlPoints);
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TintraWindow::focusOutEvent(QFocusEvent* event) {
  // Ends any interactive library routine: clicks stop going to the key buffer.
  bromlet::mCGS.idle = 1;
  QMainWindow::focusOutEvent(event);
}

void TintraWindow::closeEvent(QCloseEvent* event) {
  // A further close event must not ask again or free the library twice, so all of this runs once.
  if (!closed_) {
    ConfirmSaveAndReset();
    // The help page is shown by the desktop's browser, which is not ours to close.
    if (bromlet::hMYpal) bromlet::DeleteMYPalette();
    // Comes after ConfirmSaveAndReset, which still draws and writes to the status bar through the
    // library, and before freeBromlet, so the globals no longer refer to this window when the
    // library shuts down.
    releaseHost();
    bromlet::freeBromlet();
    closed_ = true;
  }
  event->accept();
}

}  // namespace tintra
