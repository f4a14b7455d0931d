#pragma once
// The per-user settings file (home directory + ".qel_lx"): window geometry,
// program settings, fonts and the recent-file list. The group "Setup" of the
// same file belongs to the installation set-up.
#include <QRect>
#include <array>
#include <string>

#include "qelmp/session/files/configfile.h"

namespace qel {

struct GazetteerSettings;

// Program-wide settings read by the help and viewer commands. The gazetteer
// keys of the file go to the gazetteer settings of the view model, which
// the callers hand in.
extern std::string gBrowserCommand;  // starts the web browser for the help pages; empty: none
extern std::string gViewerCommand;   // starts the text viewer; empty: none

// The font settings kept in the group "Font".
struct FontSettings {
  float baseFontScale = 1.0f;  // scale derived from the screen's font metrics
  float fontScaleFac = 1.0f;   // factor on every font size
  std::string fontName;        // screen and application font family
  std::string symbolFontName = "Symbol";
  std::string PSFontName = "Helvetica-BoldOblique";
  std::string nativePSFontName = "Helvetica";
  int txtFontPtSize = 8;  // point size of the application font and the text strip
  int fontWeight = 3;     // 0..3: light, normal, demi-bold, bold
  int fontItalic = 1;
  int fontUnderline = 0;
  int fontStrikeOut = 0;
};

inline constexpr int kRecentFileCount = 8;

// The main window's part of the settings.
struct ProgramSettings {
  QRect geometry{10, 10, 620, 460};  // without a screen; readSettings starts from defaultWindowGeometry
  int startMaximized = 0;
  std::string errorLogFile;
  std::array<std::string, kRecentFileCount> recentFiles;  // newest first
  int printStamp = 1;
  FontSettings font;
};

// Where the main window opens when the settings hold no geometry of their
// own: nine tenths of the screen's free area each way, centred on it (the
// fixed size above without a screen).
QRect defaultWindowGeometry();

// Where the main window stands when the settings are written.
struct WindowPlacement {
  bool maximized = false;
  QRect clientRect;  // client area in desktop coordinates
  int desktopWidth = 0;
  int desktopHeight = 0;
  int frameTop = 0;    // frame height above the client area
  int frameSide = 0;   // frame width at one side
  int frameSides = 0;  // twice frameSide
};

// What updateRecentFiles needs of the collection just opened.
struct OpenedCollection {
  bool open = false;
  bool temporaryInput = false;  // an unpacked copy in the temporary directory
  std::string basePath;         // directory and name without extension
  std::string extension;        // ".var", ".nc", ...
  int dataSource = 1;           // 1 station files, 2 netCDF emulation
};

// The home directory with one trailing '/'.
std::string homeDirectory();
// homeDir + ".qel_lx".
std::string settingsFilePath(const std::string& homeDir);

// The screen-derived font scale: max(0.85, desktopHeight * 0.013 / textHeight)
// and the text point size max(8, integer part of 8 * scale).
struct ScreenFontScale {
  float scale = 1.0f;
  int pointSize = 8;
};
ScreenFontScale fontScaleFromScreen(int desktopHeight, int textHeight);

// The installed family FindFontFamily picks for a face, in a font-name
// field's 80 characters; current stays when no family is installed.
std::string installedFontFamily(const char* face, const std::string& current);

// Sets the application font from the font settings (weight normal).
void setApplicationFont(const FontSettings& font);
// Factor on every drawn text size: the settings' size factor over the
// factor the screen gave at start, so that the default draws text at the
// sizes of the page.
float drawingFontFactor(const FontSettings& font);
// Gives the drawing layer's font set (families, size factor and style of
// every text on the canvas and in PostScript) the font settings; without it
// texts would take the machine's default font at its default size.
void setDrawingFonts(const FontSettings& font);

// Sets every default, then reads the settings file when it exists (read-only:
// without writing it back in its normalised form), and applies the fonts to
// the application and the drawing layer.
void readSettings(ProgramSettings& settings, GazetteerSettings& gazetteer, const std::string& settingsFile,
                  RConfigFile::Access access = RConfigFile::Access::ReadWrite);

// Writes every key to the settings file; other groups and keys survive. Writes
// nothing (false) when the clamped window is smaller than 5 pixels either way
// or the gazetteer name is empty.
bool writeSettings(ProgramSettings& settings, const GazetteerSettings& gazetteer, const std::string& settingsFile,
                   const WindowPlacement& window);

// After a collection was opened: puts it first in the recent-file list (a
// collection without ".var", an emulated netCDF file with its extension),
// drops entries whose files are gone, and writes the settings. Only the list
// is re-read from the file; settings not yet written stay as they are.
void updateRecentFiles(ProgramSettings& settings, const GazetteerSettings& gazetteer, const std::string& settingsFile,
                       const OpenedCollection& collection, const WindowPlacement& window);

}  // namespace qel
