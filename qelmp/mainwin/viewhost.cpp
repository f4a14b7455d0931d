/*
 * Answers what the views ask of the main window by passing the request on. Display flags, the
 * canvas and the window's actions come from the MainWindowUi, while folders and settings come from
 * the ProgramSession. The host holds no copies, so a change in either is seen at the next call.
 * Two methods go further and run a dialog: chooseSectionFile and askPostScriptSettings.
 */
#include "qelmp/mainwin/viewhost.h"

#include <QRect>
#include <QString>
#include <string>

#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/mainwin/appname.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/mainwindowui.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/session/programsettings.h"
#include "qelmp/views/model/configuration_context.h"
#include "qelmp/views/postscript/dialogs/pssettingsdlg.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

// Returns a reference, so the window's canvas must exist before a view asks for it.
RCanvas& MainWindowViewHost::canvas() { return *ui_.canvas(); }
int MainWindowViewHost::drawingForOutput() const { return ui_.display().drawingForOutput; }
void MainWindowViewHost::setDrawingForOutput(int output) { ui_.display().drawingForOutput = output; }
bool MainWindowViewHost::gazetteerShown() const { return ui_.display().gazetteerShown; }
void MainWindowViewHost::setGazetteerShown(bool shown) { ui_.display().gazetteerShown = shown; }
void MainWindowViewHost::setCanvasCleared(int cleared) { ui_.display().canvasCleared = cleared; }
void MainWindowViewHost::showPageOrigin(const QRect& layout) { ui_.showPageOrigin(layout); }
void MainWindowViewHost::clearDisplay() { ui_.clearDisplay(); }
void MainWindowViewHost::updateCollectionLabel() { ui_.updateCollectionLabel(); }
bool MainWindowViewHost::saveConfigurationAs() { return ui_.saveConfigurationAs(); }
std::string MainWindowViewHost::coastDataDir() const { return session_.paths.coastDir; }
ConfigurationContext MainWindowViewHost::configurationContext() const { return ui_.configurationContext(); }

std::string MainWindowViewHost::paletteFilePath(const std::string& name) const {
  // The session's paths are passed along because the palette's location is worked out from them
  // and the name.
  return getPaletteFilePath(session_.paths, name);
}

std::string MainWindowViewHost::applicationName() const { return platform::fromQString(gAppName); }
std::string MainWindowViewHost::applicationVersion() const { return platform::fromQString(gAppVersion); }
std::string MainWindowViewHost::programDirectory() const { return session_.paths.programDir; }
std::string MainWindowViewHost::includeDirectory() const { return session_.paths.includeDir; }

std::string MainWindowViewHost::chooseSectionFile(const std::string& proposed) {
  QString name = toQPath(proposed);
  // name goes in as the proposal and comes back as the choice; when the dialog yields no file, the
  // caller gets an empty string.
  if (!MyGetFileName("Select Section File ...", kSaveNamed, "Section Files (*.sec)", QString(), &name)) return {};
  return fromQPath(name);
}

bool MainWindowViewHost::askPostScriptSettings() {
  pssettingsDlg dialog(&ui_.widget());
  platform::prompter().runDialog(dialog);
  // The answer is taken from the shared DlgParamBlock after the dialog has run, not from
  // runDialog's return; any result but 1 gives false.
  return DlgParamBlock.result == 1;
}

// Worked out from the font setting at each call, so a changed setting needs no notice here.
float MainWindowViewHost::fontFactor() const { return drawingFontFactor(session_.settings.font); }

}  // namespace qel
