#pragma once
// The main window of the palette editor: menus and accelerators, the text
// line, the graph window and the status bar, the back buffer the library
// draws into, and the file commands.
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QResizeEvent>
#include <QSize>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "tintra/host_widget.h"

class QAction;

namespace bromlet {
class RasterSurface;
}

namespace tintra {

class GraphWindow;
class StatusBar;
class TextLineWindow;

// Menu command ids.
enum CommandId {
  kCmdOpen = 40001,
  kCmdExit = 40002,
  kCmdHelpTopics = 40003,
  kCmdVersion = 40004,
  kCmdSaveAs = 40005,
  kCmdRed = 40011,
  kCmdGreen = 40012,
  kCmdBlue = 40013,
  kCmdControlPoints = 40014,
  kCmdSynchronize = 40015,
};

class TintraWindow : public HostWidget<QMainWindow> {
  Q_OBJECT

 public:
  // programDir: the folder of the executable (the installation root lies
  // above it when the registry names none).
  explicit TintraWindow(const std::string& programDir, QWidget* parent = nullptr);
  ~TintraWindow() override;

  GraphWindow* graphWindow() const { return graph_; }
  TextLineWindow* textLine() const { return text_; }
  StatusBar* statusPanel() const { return status_; }
  QAction* action(int id) const;

  // bromlet::HostWindow: the status bar's parts.
  std::string statusText(int part) const override;
  void setStatusText(int part, const std::string& text) override;

 public slots:
  // A menu command or accelerator; other ids do nothing.
  void command(int id);

  // 0 when a palette was opened and is shown, 1 otherwise.
  int OpenPaletteFile();
  // 0 when the palette was saved, 1 when not.
  int SavePaletteFile();
  // Offers to save a modified palette, then empties the editor.
  void ConfirmSaveAndReset();
  // The path to open: the command line's once, then the file dialog's; 1
  // with destination set, 0 when the dialog was cancelled.
  int ChooseOpenPath(std::string& destination);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void createMenus();
  void createAccelerators();
  void createBackBuffer();
  // A size whose graph window shows the whole palette drawing (within the screen).
  QSize openingSize() const;
  void selectChannel(int channel);
  void editControlPointCount();
  void showHelp();
  void setTitle(const std::string& title);
  void releaseHost();

  GraphWindow* graph_ = nullptr;
  TextLineWindow* text_ = nullptr;
  StatusBar* status_ = nullptr;
  std::map<int, QAction*> actions_;
  std::unique_ptr<bromlet::RasterSurface> backBuffer_;
  bool closed_ = false;
};

}  // namespace tintra
