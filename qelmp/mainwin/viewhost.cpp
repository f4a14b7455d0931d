#include "qelmp/mainwin/viewhost.h"

#include <QRect>
#include <QString>
#include <string>

#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/filepaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/postscript/dialogs/pssettingsdlg.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

RCanvas& MainWindowViewHost::canvas() { return *window_.canvas; }
int MainWindowViewHost::viewMode() const { return session_.viewMode; }
void MainWindowViewHost::setViewMode(int mode) { session_.viewMode = mode; }
int MainWindowViewHost::runState() const { return session_.runState; }
void MainWindowViewHost::setRunState(int state) { window_.setRunState(state); }
int MainWindowViewHost::drawingForOutput() const { return window_.drawingForOutput; }
void MainWindowViewHost::setDrawingForOutput(int output) { window_.drawingForOutput = output; }
bool MainWindowViewHost::gazetteerShown() const { return window_.gazetteerShown; }
void MainWindowViewHost::setGazetteerShown(bool shown) { window_.gazetteerShown = shown; }
void MainWindowViewHost::setCanvasCleared(int cleared) { window_.canvasCleared = cleared; }
void MainWindowViewHost::showPageOrigin(const QRect& layout) { window_.showPageOrigin(layout); }
void MainWindowViewHost::clearDisplay() { window_.clearDisplay(); }
std::string MainWindowViewHost::statusText() const { return window_.statusText().text(); }
void MainWindowViewHost::updateCollectionLabel() { window_.updateCollectionLabel(); }
bool MainWindowViewHost::saveConfigurationAs() { return window_.saveConfigurationAs(); }
std::string MainWindowViewHost::coastDataDir() const { return session_.paths.coastDir; }
ConfigurationContext MainWindowViewHost::configurationContext() const { return window_.configurationContext(); }

std::string MainWindowViewHost::paletteFilePath(const std::string& name) const {
  return getPaletteFilePath(session_.paths, name);
}

std::string MainWindowViewHost::applicationName() const { return platform::fromQString(gAppName); }
std::string MainWindowViewHost::applicationVersion() const { return platform::fromQString(gAppVersion); }
std::string MainWindowViewHost::programDirectory() const { return session_.paths.programDir; }
std::string MainWindowViewHost::includeDirectory() const { return session_.paths.includeDir; }

std::string MainWindowViewHost::chooseSectionFile(const std::string& proposed) {
  QString name = toQPath(proposed);
  if (!MyGetFileName("Select Section File ...", kSaveNamed, "Section Files (*.sec)", QString(), &name)) return {};
  return fromQPath(name);
}

bool MainWindowViewHost::askPostScriptSettings() {
  pssettingsDlg dialog(&window_);
  platform::prompter().runDialog(dialog);
  return DlgParamBlock.result == 1;
}

float MainWindowViewHost::fontFactor() const { return drawingFontFactor(session_.settings.font); }

}  // namespace qel
