#pragma once
// What the palette editor is doing: the view, the selected intensity curve,
// the entry under the mouse, a control-point drag in progress, and the
// paths it works with.
#include <string>

namespace tintra {

enum ViewMode { kNoPalette = 0, kPaletteShown = 1, kDragging = 4 };
// Selected channel: 0 none, else channel index + 1.
enum SelectedChannel { kNoChannel = 0, kRedCurve = 1, kGreenCurve = 2, kBlueCurve = 3 };

struct EditorState {
  int viewMode = kNoPalette;
  int selectedChannel = kNoChannel;
  int currentEntry = -1;  // palette entry under the mouse
  int draggedPoint = -1;  // control point picked by the last left-button press
  int anchorX = 0;        // back-buffer pixel of the last drag step
  int anchorY = 0;
  int helpOpened = 0;
  std::string commandLineFile;  // the command line; used by the first Open only
  std::string installRoot;      // registry "Install Root", empty when absent
  std::string helpFilePath;
  std::string homeDirectory;  // with a trailing separator
  std::string currentFile;    // palette last opened or saved
  std::string title = "Palette Editor";
};

// The one editor state of the program.
extern EditorState theEditor;

// Back to the state at program start.
void resetEditorState();

}  // namespace tintra
