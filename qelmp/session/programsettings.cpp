/*
 * Loads and saves the user's settings and applies the fonts among them. Reading first puts
 * defaults in place, then lets each entry of the settings file override its value, since every
 * reader falls back on the value already held; the fonts go to the application and the drawing
 * library last. Writing reopens the file, sets all entries and replaces it. The browser and viewer
 * commands live in two globals rather than in the settings object, so both directions pass through
 * them. Screen and font queries are made only when a GUI application exists.
 */
#include "qelmp/session/programsettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bromlet/fonts.h"
#include "platform/cnumeric.h"
#include "platform/network_address.h"
#include "platform/registry.h"
#include "qelmp/draw/curves.h"
#include "qelmp/session/files/apppaths.h"
#include "qelmp/session/files/configfile.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/views/model/view_settings.h"

namespace qel {

// Filled by readSettings and saved by writeAll; both are empty until readSettings has run.
std::string gBrowserCommand;
std::string gViewerCommand;

namespace {

constexpr int kFontNameLength = 80;
constexpr float kDefaultMarkerSize = 0.8f;
// Opens a file or an address with the desktop's preferred program.
const char* const kDesktopOpener = "xdg-open";

// Entries as local 8-bit text and floats written with "%g"; a missing entry
// reads as current.
std::string readText(const RConfigFile& config, const char* key, const std::string& current) {
  return fromQPath(config.readEntry(key, toQPath(current)));
}
// The current value serves as the fallback text, so a missing entry succeeds and yields it,
// rounded to the six significant digits of "%g". False means the text did not parse.
bool readFloat(const RConfigFile& config, const char* key, float current, float& value) {
  return platform::parseFloat(readText(config, key, platform::cformat("%g", current)), value);
}
void writeText(RConfigFile& config, const char* key, const std::string& value) {
  config.writeEntry(key, toQPath(value));
}
void writeFloat(RConfigFile& config, const char* key, float value) {
  writeText(config, key, platform::cformat("%g", value));
}

// Taking the array by reference lets N be deduced. Text longer than N - 1 bytes is cut, and the
// field always ends with a null character.
template <size_t N>
void copyText(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Text of nothing but blanks has no first character to keep; without this return, substr would
  // throw for a start past the end.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string fontName(const RConfigFile& config, const char* key, const std::string& current) {
  return readText(config, key, current).substr(0, kFontNameLength);
}

// The cast gives null both when there is no application object and when it is a plain
// QCoreApplication, as in a program without windows.
bool guiAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// The command registered for opening HTML files, without its options and
// quotes; the desktop's opener when none is registered.
std::string defaultBrowserCommand() {
  const auto value =
      platform::registryQueryValue(platform::RegistryRoot::ClassesRoot, "htmlfile\\shell\\open\\command", "");
  if (!value) return kDesktopOpener;
  std::string command = *value;
  // Everything from the option onwards goes, then the quotes: "prog" -nohome %1 becomes prog.
  if (const size_t cut = command.find(" -nohome"); cut != std::string::npos) command.erase(cut);
  std::erase(command, '"');
  return trimmed(command);
}

std::string recentKey(int i) { return "File" + std::to_string(i); }

void readRecentFiles(ProgramSettings& settings, RConfigFile& config) {
  config.setGroup("Recent Files");
  for (int i = 0; i < kRecentFileCount; ++i)
    settings.recentFiles[i] = readText(config, recentKey(i).c_str(), settings.recentFiles[i]);
}

void readGeometry(ProgramSettings& settings, RConfigFile& config) {
  config.setGroup("Geometry");
  QRect& r = settings.geometry;
  r.setLeft(config.readNumEntry("Left", r.left()));  // the right edge stays until the width is read
  r.setTop(config.readNumEntry("Top", r.top()));
  // Width and height move only the right and bottom edges, so they must be read after the left and
  // top ones. With left 100 and width 800 the right edge becomes 899.
  r.setWidth(config.readNumEntry("Width", r.width()));
  r.setHeight(config.readNumEntry("Height", r.height()));
  settings.startMaximized = config.readNumEntry("showMaximized", settings.startMaximized);
}

void readProgramSettings(ProgramSettings& settings, GazetteerSettings& gazetteer, RConfigFile& config) {
  config.setGroup("Settings");
  settings.errorLogFile = readText(config, "ErrorLogFile", settings.errorLogFile);
  copyText(gazetteer.gazetteerName, readText(config, "Gazetteer", gazetteer.gazetteerName));
  gazetteer.markerColor = config.readNumEntry("GazetteerMarkerColor", gazetteer.markerColor);
  float size = 0;
  // An unreadable size and one below 0.1 both give the default marker size, not the previous one.
  if (!readFloat(config, "GazetteerMarkerSize", gazetteer.markerSize, size) || size < 0.1f) size = kDefaultMarkerSize;
  gazetteer.markerSize = size;
  gBrowserCommand = readText(config, "BrowserCommand", gBrowserCommand);
  gViewerCommand = readText(config, "ViewerCommand", gViewerCommand);
}

void readFontSettings(FontSettings& font, RConfigFile& config) {
  config.setGroup("Font");
  font.fontName = fontName(config, "fontName", font.fontName);
  font.PSFontName = fontName(config, "PSFontName", font.PSFontName);
  font.nativePSFontName = fontName(config, "nativePSFontName", font.nativePSFontName);
  // A factor that is no positive number would make every text vanish.
  float factor = 0;
  // Otherwise the factor set by defaultFontSettings stays in force.
  if (readFloat(config, "fontScaleFac", font.fontScaleFac, factor) && factor > 0) font.fontScaleFac = factor;
  font.fontWeight = config.readNumEntry("fontWeight", font.fontWeight);
  font.fontItalic = config.readNumEntry("fontItalic", font.fontItalic);
  font.fontUnderline = config.readNumEntry("fontUnderline", font.fontUnderline);
  font.fontStrikeOut = config.readNumEntry("fontStrikeOut", font.fontStrikeOut);
  font.txtFontPtSize = config.readNumEntry("txtFontPtSize", font.txtFontPtSize);
}

// Sets entries in a config that has already read the file, so entries not named here survive the
// rewrite. Keys must match those of the read functions above, or a value would fall back to its
// default at the next start.
void writeAll(const ProgramSettings& settings, const GazetteerSettings& gazetteer, RConfigFile& config) {
  config.setGroup("Geometry");
  config.writeEntry("Left", settings.geometry.left());
  config.writeEntry("Width", settings.geometry.width());
  config.writeEntry("Top", settings.geometry.top());
  config.writeEntry("Height", settings.geometry.height());
  config.writeEntry("showMaximized", settings.startMaximized);

  config.setGroup("Settings");
  writeText(config, "ErrorLogFile", settings.errorLogFile);
  writeText(config, "Gazetteer", gazetteer.gazetteerName);
  config.writeEntry("GazetteerMarkerColor", gazetteer.markerColor);
  writeFloat(config, "GazetteerMarkerSize", gazetteer.markerSize);
  writeText(config, "BrowserCommand", gBrowserCommand);
  writeText(config, "ViewerCommand", gViewerCommand);

  const FontSettings& font = settings.font;
  config.setGroup("Font");
  writeText(config, "fontName", font.fontName);
  writeText(config, "PSFontName", font.PSFontName);
  writeText(config, "nativePSFontName", font.nativePSFontName);
  writeFloat(config, "fontScaleFac", font.fontScaleFac);
  config.writeEntry("fontWeight", font.fontWeight);
  config.writeEntry("fontItalic", font.fontItalic);
  config.writeEntry("fontUnderline", font.fontUnderline);
  config.writeEntry("fontStrikeOut", font.fontStrikeOut);
  config.writeEntry("txtFontPtSize", font.txtFontPtSize);

  config.setGroup("Recent Files");
  for (int i = 0; i < kRecentFileCount; ++i) writeText(config, recentKey(i).c_str(), settings.recentFiles[i]);
}

// The font defaults, scaled to the screen when there is one.
FontSettings defaultFontSettings() {
  FontSettings font;
  // Without a GUI there are no fonts or screens to measure, so the built-in defaults are returned.
  if (!guiAvailable()) return font;
  font.fontName = installedFontFamily("Helvetica", font.fontName);
  // Must come before the measurement below, which takes the text height from the application font.
  setApplicationFont(font);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the height of 0 leads to the smallest scale in fontScaleFromScreen.
  const int desktopHeight = screen ? screen->geometry().height() : 0;
  const ScreenFontScale scale = fontScaleFromScreen(desktopHeight, QFontMetrics(QGuiApplication::font()).height());
  // Both factors start equal, so drawingFontFactor gives 1 until the saved or chosen factor
  // differs from the screen's own.
  font.fontScaleFac = font.baseFontScale = scale.scale;
  font.txtFontPtSize = scale.pointSize;
  // The first face served for measuring; this one is what the returned settings carry.
  font.fontName = installedFontFamily("Arial", font.fontName);
  return font;
}

// The entry's file name as the open command would complete it.
QString completedName(const std::string& entry) {
  QString dir, base, extension;
  dcmpnamEx(toQPath(entry), &dir, &base, &extension);
  // "run/a" gets ".var" because station entries are stored without an extension, while "run/a.nc"
  // keeps its own.
  return dir + base + (extension.isEmpty() ? QString(".var") : extension);
}

// A local file by its absolute path, so that the entry opens from any
// folder; a network address as it is.
QString absoluteEntry(const std::string& path) {
  const QString name = toQPath(path);
  if (platform::isNetworkAddress(path)) return name;
  // Cleaning removes "." and ".." parts, so that one file reached by different routes gives the
  // same text when entries are compared.
  return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}

}  // namespace

QRect defaultWindowGeometry() {
  const QScreen* screen = guiAvailable() ? QGuiApplication::primaryScreen() : nullptr;
  if (!screen) return ProgramSettings{}.geometry;
  const QRect free = screen->availableGeometry();
  // Nine tenths of the free area, centred: 1920 by 1080 at (0, 0) gives 1728 by 972 at (96, 54).
  const QSize size(free.width() * 9 / 10, free.height() * 9 / 10);
  return QRect(free.topLeft() + QPoint((free.width() - size.width()) / 2, (free.height() - size.height()) / 2), size);
}

std::string homeDirectory() {
  QString home = QDir::homePath() + "/";
  // Needed when the home directory is the root, where adding the separator gives "//".
  home.replace("//", "/");
  return fromQPath(QDir::toNativeSeparators(home));
}

// homeDir must end with its separator: "/home/u/" gives "/home/u/.qel_lx".
std::string settingsFilePath(const std::string& homeDir) { return homeDir + ".qel" + gPlatformSuffix; }

ScreenFontScale fontScaleFromScreen(int desktopHeight, int textHeight) {
  // Avoids a division by zero; the structure's own defaults are returned.
  if (textHeight <= 0) return {};
  // Text is meant to take 1.3 percent of the screen height. With height 2160 and text height 18
  // the ratio is 28.08 / 18 = 1.56, and the point size 8 * 1.56 = 12.48 is cut to 12. The lower
  // limits are 0.85 and 8 points.
  const double ratio = std::max(0.85, desktopHeight * 0.013 / textHeight);
  return {static_cast<float>(ratio), std::max(8, static_cast<int>(8 * ratio))};
}

std::string installedFontFamily(const char* face, const std::string& current) {
  char name[81] = {};
  // Copies at most 80 characters into the zeroed buffer, so a terminator remains. Without a GUI
  // this text is returned as the answer.
  current.copy(name, sizeof name - 1);
  if (guiAvailable()) FindFontFamily(name, sizeof name, face);
  return name;
}

void setApplicationFont(const FontSettings& font) {
  if (guiAvailable()) QApplication::setFont(QFont(toQPath(font.fontName), font.txtFontPtSize, QFont::Normal));
}

float drawingFontFactor(const FontSettings& font) {
  // Takes the screen's scale back out of the factor: 3.12 over a base of 1.56 draws at twice the
  // normal size. A base that is not positive gives 1 instead of a division by zero.
  return font.baseFontScale > 0.0f ? font.fontScaleFac / font.baseFontScale : 1.0f;
}

void setDrawingFonts(const FontSettings& font) {
  // This is the library's global font set, so a change in the settings reaches the drawings only
  // after another call here.
  bromlet::FontSet& set = bromlet::mFS;
  set.sizeFactor = drawingFontFactor(font);
  set.weightIndex = font.fontWeight;
  set.italic = font.fontItalic;
  set.underline = font.fontUnderline;
  set.strikeOut = font.fontStrikeOut;
  copyText(set.textFace, font.fontName);
  copyText(set.symbolFace, font.symbolFontName);
  // A document names a font that every PostScript printer has.
  copyText(set.psFontName, font.PSFontName.empty() ? std::string("Helvetica") : font.PSFontName);
}

void readSettings(ProgramSettings& settings, GazetteerSettings& gazetteer, const std::string& settingsFile,
                  RConfigFile::Access access) {
  const GazetteerSettings defaults;
  // Only these three members are reset; the rest of gazetteer keeps what the caller had.
  copyText(gazetteer.gazetteerName, defaults.gazetteerName);
  gazetteer.markerColor = defaults.markerColor;
  gazetteer.markerSize = defaults.markerSize;
  // Resetting everything before the file is read keeps values of an earlier call from serving as
  // fallbacks for missing entries.
  settings = ProgramSettings{};
  settings.geometry = defaultWindowGeometry();
  settings.font = defaultFontSettings();
  gViewerCommand = kDesktopOpener;
  gBrowserCommand = defaultBrowserCommand();

  if (QFileInfo::exists(toQPath(settingsFile))) {
    // With read-write access the file is also written back in normalised form when config goes out
    // of scope.
    RConfigFile config(toQPath(settingsFile), access);
    readGeometry(settings, config);
    readProgramSettings(settings, gazetteer, config);
    readFontSettings(settings.font, config);
    readRecentFiles(settings, config);
  }
  // Applied after the file so that saved fonts win, and also when there is no file, so that the
  // defaults take effect.
  setApplicationFont(settings.font);
  setDrawingFonts(settings.font);
}

bool writeSettings(ProgramSettings& settings, const GazetteerSettings& gazetteer, const std::string& settingsFile,
                   const WindowPlacement& window) {
  settings.startMaximized = window.maximized ? 1 : 0;
  // For a maximised window the geometry is left alone, so the last normal size and position are
  // what gets saved.
  if (!window.maximized) {
    const QRect& r = window.clientRect;
    // Leaves room for the frame: a desktop height of 1080 with a top of 30 and a side of 4 allows
    // at most 1046.
    const int height = std::min(r.height(), window.desktopHeight - window.frameTop - window.frameSide);
    const int width = std::min(r.width(), window.desktopWidth - window.frameSides);
    // Subtracting the frame turns the client position into the outer one, which is then kept from
    // lying left of the desktop or so far right that the width no longer fits.
    const int left = std::min(std::max(0, r.left() - window.frameSide), window.desktopWidth - width);
    const int top = std::min(std::max(0, r.top() - window.frameTop), window.desktopHeight - height);
    settings.geometry = QRect(left, top, width, height);
    // A window this small is not worth restoring; the file stays as it is.
    if (height < 5 || width < 5) return false;
  }
  if (gazetteer.gazetteerName[0] == '\0') return false;
  RConfigFile config(toQPath(settingsFile));
  writeAll(settings, gazetteer, config);
  // Writing explicitly yields a result to return, which the destructor could not give.
  return config.write();
}

void updateRecentFiles(ProgramSettings& settings, const GazetteerSettings& gazetteer, const std::string& settingsFile,
                       const OpenedCollection& collection, const WindowPlacement& window) {
  // Temporary input is not listed, and the settings file is not touched for it.
  if (!collection.open || collection.temporaryInput) return;
  {
    // Reads the list again, so entries that another running program has saved since are not lost.
    // The inner block ends this object, and with it its own write, before writeSettings opens the
    // file.
    RConfigFile config(toQPath(settingsFile));
    readRecentFiles(settings, config);
  }
  auto& entries = settings.recentFiles;
  const QString opened = absoluteEntry(collection.basePath + collection.extension);
  // Going backwards is what makes removal simple: the entries that move down into slot i have
  // already been checked. Removing b from a, b, c gives a, c and an empty slot, and the loop goes
  // on with a.
  for (int i = kRecentFileCount - 1; i >= 0; --i) {
    const QString rebuilt = completedName(entries[i]);
    // A network address stays: whether its server answers is told when it
    // is opened, as for any other entry.
    const bool gone = !entries[i].empty() && !platform::isNetworkAddress(entries[i]) && !QFileInfo::exists(rebuilt);
    // Removes an earlier mention of the opened collection, in either completed or stored form, so
    // that it appears once, at the top.
    if (rebuilt == opened || entries[i] == fromQPath(opened) || gone) {
      std::move(entries.begin() + i + 1, entries.end(), entries.begin() + i);
      entries.back().clear();
    }
  }
  // Moves every entry down one slot and drops the last. Slot 0 still exists and is overwritten
  // below.
  std::move_backward(entries.begin(), entries.end() - 1, entries.end());
  // Station collections are stored without extension, which completedName restores as ".var"; an
  // emulation needs its own extension kept.
  const std::string entry = collection.basePath + (collection.dataSource == 2 ? collection.extension : std::string());
  entries[0] = fromQPath(absoluteEntry(entry));
  writeSettings(settings, gazetteer, settingsFile, window);
}

}  // namespace qel
