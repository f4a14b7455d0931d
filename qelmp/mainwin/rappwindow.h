#pragma once
// The main program's one top-level window: it owns the canvas, the station
// text strip, the status bar with its progress display and the menus, the
// hosts through which the rest of the program sees them, and the session
// (collection, current station, run state, directories) they work on.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPoint>
#include <QPrinter>
#include <QProgressBar>
#include <QRect>
#include <QResizeEvent>
#include <QScrollArea>
#include <QString>
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "bromlet/neutral_density.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/appname.h"
#include "qelmp/mainwin/batchcommands.h"
#include "qelmp/mainwin/canvaslayout.h"
#include "qelmp/mainwin/commandrules.h"
#include "qelmp/mainwin/commands/commandgroup.h"
#include "qelmp/mainwin/mainwindowui.h"
#include "qelmp/mainwin/menucommands.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/startlogo.h"
#include "qelmp/mainwin/statustext.h"
#include "qelmp/mainwin/windowstate.h"
#include "qelmp/session/files/apppaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/session/programsettings.h"
#include "qelmp/views/configuration/configuration_file.h"
#include "qelmp/views/model/configuration_context.h"
#include "qelmp/views/model/view_model.h"

class QApplication;
class QDragEnterEvent;
class QDropEvent;
class QKeySequence;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QProgressBar;
class QScrollArea;
class QStatusBar;

namespace qel {

class CollectionImport;
class RCanvas;
class HelpBrowser;
class LayoutOutput;
class MainWindowCanvasHost;
class MainWindowHost;
class MainWindowInfoHost;
class MainWindowToolHost;
class StatusBarDisplay;
class MainWindowViewHost;
class MapViewCommands;
class WindowCommandUi;
class RPopupWin;
class RTxtWin;
class NetCdfEmulationDialogs;
class ObjectTools;
class Views;
struct RedrawRequest;
class CollectionViewsBridge;
class CollectionDialogs;
struct UtilityServices;

class RAppWindow;
extern QApplication* gApplication;  // set by main
extern RAppWindow* gAppWindow;      // the one main window while it exists

// Mode words of the collection label, for view modes -1..3.
const char* viewModeWord(int viewMode);
// The status-bar hint texts: 0 and 2 depend on the view mode; 1 and 4 also
// empty the progress and window fields. The position readout (3) is the
// canvas's; it and unknown hints give the empty text.
QString stateHintText(int hint, int viewMode);
// The file a text dropped on the window names: what follows "file:" on its
// first line, with an encoded drive colon ("C%7c") restored and the other
// encoded characters decoded; empty when there is no "file:".
std::string droppedFileName(const QString& text);

class RAppWindow : public QMainWindow, public MainWindowUi, public CurrentStationListener {
  Q_OBJECT

 public:
  // Reads the settings and builds the window; the menus come with createMenuBar.
  explicit RAppWindow(QApplication* application);
  ~RAppWindow() override;
  RAppWindow(const RAppWindow&) = delete;
  RAppWindow& operator=(const RAppWindow&) = delete;

  // The collection, the current station and the run's state.
  ProgramSession& session() { return session_; }
  const ProgramSession& session() const { return session_; }
  // What the collection store and the set-up use of the window.
  CollectionHost& collectionHost();
  StatusText& statusText();
  // Where reading a configuration finds the data outside the collection.
  ConfigurationContext configurationContext() const override;

  // --- start-up, geometry and closing ----------------------------------------
  // 0 when the collection refused to close (a save question was cancelled);
  // otherwise the logo is shown and the close result returned.
  int closeAppFile(bool force);
  // Opens a file the user named as the collection's open does; an archive
  // (.gz, .zip, .tgz) is first unpacked into the temporary directory and its
  // netCDF file opened under the user's name. The open's result; 1 when the
  // archive could not be unpacked (told).
  int openUserFile(const std::string& path) override;
  // Sizes the canvas, the text strip and the page from the window's size,
  // the desktop and the text strip's font of ptSize points.
  void computeCanvasLayout(int ptSize);
  // Gives the text strip, the canvas and the drawing page the sizes
  // computeCanvasLayout found.
  void applyCanvasLayout();
  // The canvas and its page sized again for the view the window's size
  // leaves, without drawing; false when they already fit it.
  bool fitCanvasToView();
  // Scrolls so that the point (page units, y up from the canvas bottom) is centred.
  void centerCanvas(float x, float y);
  // Scrolls to the page's top-left corner; along an axis where the view
  // can hold the layout's rectangle (canvas pixels) only as far as showing
  // it whole needs.
  void showPageOrigin(const QRect& layout) override;
  // Paints the start logo into the canvas, saves a copy in the temporary
  // directory, run state 0, hint 1.
  void showLogo() override;
  // Where the window stands, for the settings file.
  WindowPlacement windowPlacement() const override;
  void writeSettings();

  // --- status bar ------------------------------------------------------------
  void showStateHint(QLabel* label, int hint) override;
  // The window field: mode word + ": " + the file name of the configuration shown.
  void updateCollectionLabel() override;
  // Once a command has returned: the collection label while a collection is
  // open, else empty; the hint to open a collection only while none is.
  void settleStatusBar();
  void repaintCanvas() override;

  // --- menus ------------------------------------------------------------------
  void createMenuBar();
  void deletePopupMenus();
  void clearPopupPointers();
  QMenu* menu(MenuKey key) const override { return menuState_.menus[static_cast<size_t>(key)]; }
  // The keys of every accelerator the menus show, made once with the window.
  void createMenuShortcuts();
  // Keys pressed: the item they stand for where the pointer is, as if clicked.
  void runShortcut(const QKeySequence& keys);

  // --- commands ---------------------------------------------------------------
  // What the command rules look at now (isCommandEnabled).
  CommandState commandState() const override;
  // Enables the items of the menu (and of the Import menu's sub-menus with
  // it) that may run now and greys out the others.
  void enableMenu(MenuKey key) override;
  // The one stand-in for every command whose part of the program does not
  // exist yet: tells the user so ("Option %d not yet implemented!").
  void commandNotYetImplemented(MenuCommandId id);
  // Whether a command group has a routine for id; the dispatcher tells the
  // user of an id without one instead of running it.
  bool runsCommand(MenuCommandId id) const;
  // Runs a context menu of the canvas or the text strip at the global
  // position pos and dispatches the chosen item (nothing when dismissed).
  void execPopupMenu(QMenu* popup, const QPoint& pos) override;

  // --- the canvas and the views ---------------------------------------------
  Views& views() override { return *views_; }
  // Closes the popup window, drops the canvas markers and clears the text strip.
  void clearDisplay() override;
  // The end of a command that changed the view: draws what it changed
  // (its layout change marks the configuration as changed), or takes the
  // snapshot back when nothing changed.
  void finishViewCommand(int changed, const RedrawRequest& what);
  // The window under a canvas pixel, kept in hitWindow, with the position
  // readout in the status bar (run states 1 and 4).
  int hitTestCanvas(int x, int y) override;
  // The context menu of what lies under a right click on the canvas.
  void openCanvasMenu(const QPoint& global) override;
  // The context menu a right click where the pointer was last would open:
  // the text strip's, else the canvas menu of what lay under it (the
  // background's while the canvas offers none).
  MenuKey contextMenuAtPointer() const;
  // Save Configuration As; false when cancelled or not written.
  bool saveConfigurationAs() override;
  // The selection criteria dialog on the collection's criteria, then the
  // rectangle or polygon it asked for dragged or clicked on the station map
  // as their longitude/latitude box; the dialog's result (0 when cancelled
  // or when the pick was abandoned).
  int editSelectionCriteria();

  // --- the current station, picking and the popup window -------------------
  // After a new current station or sample: the popup closes, the text strip
  // and the canvas markers follow, and the hover handling starts again at
  // the pointer's last position.
  void showCurrentStation();
  void currentStationChanged() override { showCurrentStation(); }
  // Picks at a canvas pixel in the window the last hit test found, as the
  // map and view commands pick.
  void pickOnCanvas(int x, int y, bool offerChoice) override;
  // The quick zoom of a window dragged with Ctrl held; an unchanged range
  // takes the undo snapshot back.
  void zoomOnCanvas(int window) override;
  // Deletes the popup window when one is open.
  void closePopupWindow() override;
  // Opens a popup window of the kind in place of the open one; feature:
  // the gazetteer feature a gazetteer popup names.
  void openPopupWindow(int kind, int feature = -1) override;
  // The gazetteer feature marked nearest to a resting pointer, in a popup.
  void showGazetteerPopup(int x, int y) override;

 public slots:
  void abortDlg();
  void getSelectedID(int id);
  // Runs the command of selectedId when it may run, then sets selectedId to -1.
  void processMenuItem();
  void showMenuHelp(int id);
  void clearMenuHelp();
  void setMenuFile();
  void setMenuWinPr();

  // File commands: a new collection, opening one (which: 0 collections first
  // in the dialog's filter, 1 netCDF files first; a recent-file item opens
  // its file without asking).
  void newAppFile();
  void openAppFile(int which);
  // Open netCDF over the network: a netCDF file or an OPeNDAP address, opened as named.
  void openAppFileNCDODS();
  // Loads a configuration of the collection (any extension of the name is
  // dropped); 1 when loaded, 0 otherwise (the reader reports why).
  int loadCFG(RCollection& c, const QString& fileName) override;
  // Runs a batch command file (Execute Batch File): a failure is written to
  // standard error and, once the file has ended, shown to the user.
  void executeCommandFile(const QString& file);
  // Runs a batch command file for the "-x" option: the window closes when the
  // file ends, whatever ends it. false when a line failed or was skipped
  // (reported on standard error).
  bool executeCommandFileAndExit(const QString& file);
  // Installs the dialogs of the derived-variable questions and their folders.
  void installDerivedVariableDialogs();

  // Export Plot Values (reference 0, gridding 1) and Define as Reference (1, 0).
  void expOA(int reference, int gridding);

  // Print and Save As: the layout drawn once more for the printer or into a
  // picture file. saveGraphicsFile writes window (-1 the whole canvas, 0 the
  // map, 1..20 a data window) at resolution dots per inch (0 or less: ask)
  // to file, by its extension: png, jpg, gif or eps; 1 when written.
  void printScreen();
  void saveScreenAs();
  int saveGraphicsFile(const QString& file, int window, int resolution) override;

 public:
  // --- the window's parts, for the hosts and the tests ----------------------
  QWidget& widget() override { return *this; }
  RCanvas* canvas() const override { return canvas_; }
  RTxtWin* txtWin() const override { return txtWin_; }
  RPopupWin* popupWin() const override { return popupWin_; }
  QScrollArea* scrollView() const override { return scrollView_; }
  QPrinter* printer() const { return printer_.get(); }
  LayoutOutput* layoutOutput() const override { return layoutOutput_; }
  void setLayoutOutput(LayoutOutput* output) { layoutOutput_ = output; }
  MenuState& menuState() { return menuState_; }
  const MenuState& menuState() const { return menuState_; }
  StatusBarParts& statusParts() override { return statusParts_; }
  const StatusBarParts& statusParts() const { return statusParts_; }
  const ScreenMetrics& screenMetrics() const override { return screen_; }
  CanvasLayout& canvasLayout() { return layout_; }
  const CanvasLayout& canvasLayout() const override { return layout_; }
  DisplayState& display() override { return display_; }
  const DisplayState& display() const { return display_; }
  PointerState& pointer() override { return pointer_; }
  const PointerState& pointer() const { return pointer_; }
  ViewHooks& viewHooks() override { return viewHooks_; }
  // A new window size waits to be given to the canvas.
  bool canvasFitPending() const { return canvasFit_.isActive(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Places the scroll view and the status fields in a window of w x h pixels.
  void layoutChildren(int w, int h);
  // Once the window's size has settled and nothing runs, the canvas fitted
  // to the view and drawn again at its new scale.
  void refitCanvas();
  void fillMenu(MenuKey key);
  void addCommand(QMenu* target, const MenuEntry& entry, const QString& text);
  void addExit(QMenu* target);
  // Runs the command in the group the table of menu commands names and draws what it changed.
  void runCommand(MenuCommandId id);
  // The groups runCommand dispatches to, made once with the window.
  void installCommandGroups();
  // The directory of the newest recent file, ending with '/'; otherwise when
  // the list is empty or that file is a network address.
  QString lastFileDirectory(const std::string& otherwise) const;
  void chooseCommandFile();
  // What the window field says of the open collection.
  QString collectionLabelText() const;
  // Runs a command file and writes a failure to standard error.
  BatchRun runBatchFile(const QString& file, bool quitAtEnd);
  // The import commands: asks for the input and runs the format's import.
  void importData(MenuCommandId id);
  // The collection's import run, made at its first use.
  CollectionImport& importRun();
  // The window's viewers and dialogs in an import run.
  void installImportHooks(CollectionImport& run);
  // Lets opening and creating a collection read listings and spreadsheets.
  void installImporter();
  // Configuration commands: the file dialog of Load Configuration, and
  // Save Configuration As.
  void loadConfigurationCommand();
  // Configuration > General Settings.
  void generalSettings();
  // Selection Criteria: the criteria edited, then the map or the windows
  // drawn for what changed.
  void selectionCriteriaCommand();
  // The graphics-object commands of the canvas menus, and the commands that
  // enter, change and leave the layout view.
  // The status bar's position readout of a canvas pixel in window w, with
  // the graphics object under it (-1 none).
  QString positionReadout(int w, int object, int x, int y) const;
  QString windowPosition(int w, int x, int y) const;
  void installViews();
  // The current station's display, the text strip's and the popup's host,
  // the keys' popup toggle.
  void installStationPicking();
  // Select Station by Name and by Number.
  void selectStationByName();
  void selectStationByNumber();
  // The section file that Save Configuration As writes beside the configuration.
  void saveSectionWithConfiguration();
  // Utilities > Temporal Distribution, Find Redundant Stations, Data
  // Retrieval and Find Outliers, with what they need of the window.
  void runUtilityTool(MenuCommandId id);
  UtilityServices utilityServices();
  void retrieveDataFromFile();
  void copyWindowToClipboard();
  void gazetteerCommand();

  std::unique_ptr<MainWindowHost> host_;  // before the session, whose collection keeps a reference
  StartLogoFiles logoFiles_;
  std::shared_ptr<CollectionImport> importRun_;  // the collection's import state, made at the first import
  std::unique_ptr<MainWindowCanvasHost> canvasHost_;
  std::unique_ptr<MainWindowToolHost> toolHost_;
  std::unique_ptr<StatusBarDisplay> statusDisplay_;  // shows the session's run status
  std::unique_ptr<MainWindowViewHost> viewHost_;
  std::unique_ptr<Views> views_;  // made once the canvas exists
  std::unique_ptr<CollectionViewsBridge> collectionViews_;  // what the collection calls of the views
  std::unique_ptr<MainWindowInfoHost> infoHost_;
  std::unique_ptr<WindowCommandUi> commandUi_;  // what the command groups use of the window
  std::array<std::unique_ptr<CommandGroup>, kCommandGroupCount> commandGroups_;  // by CommandGroupKey
  MapViewCommands* mapViewCommands_ = nullptr;  // the group of commandGroups_ that picks on the canvas

  RCanvas* canvas_ = nullptr;
  RTxtWin* txtWin_ = nullptr;      // the station text strip
  RPopupWin* popupWin_ = nullptr;  // the popup information window while it is open
  QScrollArea* scrollView_ = nullptr;
  MenuState menuState_;
  StatusBarParts statusParts_;
  std::unique_ptr<HelpBrowser> helpBrowser_;
  std::unique_ptr<NetCdfEmulationDialogs> netCdfDialogs_;
  std::unique_ptr<CollectionDialogs> creationDialogs_;  // the variables of a new collection
  std::unique_ptr<QPrinter> printer_;                   // the one printer of the run
  LayoutOutput* layoutOutput_ = nullptr;                // installed by the views; not owned
  ScreenMetrics screen_;                                // the desktop and the window's fixed parts
  CanvasLayout layout_;                                 // the canvas, the text strip and the page on that desktop
  QTimer canvasFit_;  // refits the canvas to the view once a resize has settled
  DisplayState display_;
  PointerState pointer_;
  ViewHooks viewHooks_;
  ViewModel& model_ = viewModel();  // the program's one view model, which the views are handed

 private:
  // Last, so that the collection closes before the windows and dialogs it
  // calls go.
  ProgramSession session_;
};

}  // namespace qel
