/*
 * Carries out the commands of a command file on the main window and turns their results into a
 * CommandOutcome. Commands that open, load or export run inside readingStations, which makes
 * damaged stations a failure. Requests are checked before or after the work so that a failure can
 * name its cause, such as a missing folder or a window outside the layout. A failure without a
 * text of its own is returned as a plain failed().
 */
#include "qelmp/mainwin/windowbatchtarget.h"

#include <QFileInfo>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/cnumeric.h"
#include "platform/files.h"
#include "qelmp/collection/file_kinds.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/export/exports.h"
#include "qelmp/mainwin/commandrules.h"
#include "qelmp/mainwin/mainwindowui.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/layout_output.h"
#include "qelmp/views/model/view_model.h"

namespace qel {

namespace {

namespace fs = std::filesystem;

// Expects lower case without the dot; writePicture prepares the extension that way.
bool isPictureExtension(const std::string& extension) {
  return extension == "png" || extension == "jpg" || extension == "gif" || extension == "eps";
}

}  // namespace

std::string whyFolderNotWritable(const std::string& path) {
  // A relative path is resolved against the current directory: with /work as current, "out/a.png"
  // is checked as /work/out. The file itself need not exist.
  const std::string folder = fromQPath(QFileInfo(toQPath(path)).absolutePath());
  std::error_code ec;
  // The error_code form does not throw; a folder that cannot be examined counts as not existing.
  if (!fs::is_directory(folder, ec)) return "the folder " + folder + " does not exist";
  if (const int error = platform::directoryWriteError(folder); error != 0)
    return "no file can be written into the folder " + folder + ": " + std::strerror(error);
  return {};
}

// The pass must be set up before command runs, so that it covers the stations the command reads.
// Its report outranks the command's own outcome: even ok or a cancel becomes a failure carrying
// the report.
template <typename Command>
CommandOutcome WindowBatchTarget::readingStations(Command command) {
  RCollection::DamagePass damage(session_.collection);
  CommandOutcome outcome = command();
  if (std::string damaged = damage.metReport(); !damaged.empty()) return CommandOutcome::failed(std::move(damaged));
  return outcome;
}

void WindowBatchTarget::setBatchMode(int mode) { session_.runStatus.setBatchMode(mode); }

// Uses the same rule that enables menu items, evaluated on the window's state at this moment.
bool WindowBatchTarget::commandAllowed(MenuCommandId id) { return isCommandEnabled(ui_.commandState(), id, 0); }

// The reason depends on the program's state and not on the command: a closed collection is named
// first, and all else gets the general answer.
std::string WindowBatchTarget::whyNotAllowed(MenuCommandId) {
  if (!session_.collection.isOpen) return "no collection is open";
  return "its menu command is not available in the program's current state";
}

CommandOutcome WindowBatchTarget::openCollection(const std::string& file) {
  // A collection that does not exist would be created with the user's
  // choice of variables: unattended, it is missing. Where its station files
  // are there, the open tells what is missing.
  std::error_code ec;
  // Other file types skip this test and go straight to the open. If the existence check itself
  // fails, exists returns false and the collection counts as missing.
  if (fileTypeFromName(file) == kFileCollection && !fs::exists(file, ec) &&
      !RCollection::hasStationFiles(file))
    return CommandOutcome::failed("Collection " + file + " does not exist!");
  return readingStations([&] {
    // Here 0 means success, whereas loadCFG and exportSpreadsheet report success with a nonzero
    // value. A cancelled open is told apart from a failed one by asking the collection afterwards.
    if (ui_.openUserFile(file) == 0) return CommandOutcome::ok();
    if (session_.collection.openCancelled()) return CommandOutcome::cancel("the open was cancelled");
    return CommandOutcome::failed();
  });
}

CommandOutcome WindowBatchTarget::loadConfiguration(const std::string& file) {
  return readingStations([&] {
    return ui_.loadCFG(session_.collection, toQPath(file)) != 0 ? CommandOutcome::ok() : CommandOutcome::failed();
  });
}

CommandOutcome WindowBatchTarget::exportGraphics(const GraphicsExport& request) {
  // The whole of writePicture runs under the damage check, so a picture drawn from damaged
  // stations is reported as failed even if it was written.
  return readingStations([&] { return writePicture(request); });
}

CommandOutcome WindowBatchTarget::writePicture(const GraphicsExport& request) {
  // Takes everything after the first dot of the file name, in lower case: "map.PNG" gives "png",
  // while "map.v2.png" gives "v2.png", which is not in the list.
  const std::string extension = fromQPath(QFileInfo(toQPath(request.file)).completeSuffix().toLower());
  if (!isPictureExtension(extension))
    return CommandOutcome::failed("pictures are written as .png, .jpg, .gif or .eps files, not as \"" +
                                  request.file + "\"");
  // Both ends are valid: -1 and kMaxWindows pass, -2 and kMaxWindows + 1 are refused.
  if (request.window < -1 || request.window > kMaxWindows)
    return CommandOutcome::failed(platform::cformat(
        "there is no window %d (-1 the whole layout, 0 the station map, 1..%d a data window)", request.window,
        kMaxWindows));
  // The resolution is not checked for eps: 0 passes with "map.eps" but fails with "map.png", and
  // 1200 is the highest value accepted there.
  if (extension != "eps" && (request.resolution < kBatchMinResolution || request.resolution > kBatchMaxResolution))
    return CommandOutcome::failed(platform::cformat("the resolution %d is not between %d and %d dots per inch",
                                                    request.resolution, kBatchMinResolution, kBatchMaxResolution));
  // A folder that takes no file fails before the layout is drawn for it.
  if (const std::string why = whyFolderNotWritable(request.file); !why.empty()) return CommandOutcome::failed(why);
  const int written = ui_.saveGraphicsFile(toQPath(request.file), request.window, request.resolution);
  if (written == kOutputWritten) return CommandOutcome::ok();
  if (written == kOutputCancelled) return CommandOutcome::cancel("the export was cancelled");
  // Reached when the output neither succeeded nor was cancelled. An empty rectangle, or no layout
  // output at all, means the window is not shown; -1 is left out because the whole layout is not a
  // single window.
  if (request.window != -1 && (!ui_.layoutOutput() || ui_.layoutOutput()->windowRect(request.window).isEmpty()))
    return CommandOutcome::failed(platform::cformat("window %d is not part of the current layout", request.window));
  return CommandOutcome::failed();
}

CommandOutcome WindowBatchTarget::exportData(const std::string& file) {
  return readingStations([&] {
    // Into a buffer of its own: the current station stays shown.
    const auto work = std::make_unique<RStation>();
    if (exportSpreadsheet(session_.collection, file, work.get()) != 0)
      return CommandOutcome::ok();
    // Unlike for pictures, the folder is examined after the export has failed, just to find a
    // reason for the message.
    if (const std::string why = whyFolderNotWritable(file); !why.empty()) return CommandOutcome::failed(why);
    return CommandOutcome::failed();
  });
}

// Goes through the widget's normal close, so the window's close event is handled as for a user's
// close.
void WindowBatchTarget::quit() { ui_.widget().close(); }

bool WindowBatchTarget::abortRequested() { return session_.runStatus.abortFlag(); }

}  // namespace qel
