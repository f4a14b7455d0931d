// The main program: creates the application and the main window, runs the
// start-up sequence and then the event loop.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/gui/qt_prompter.h"
#include "platform/heap_policy.h"
#include "platform/prompter.h"
#include "platform/qt_thread_pool.h"
#include "qelmp/collection/netcdf_http_settings.h"
#include "qelmp/collection/netcdf_open.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/startup.h"
#include "qelmp/session/files/filepaths.h"

namespace {

// Runs the deletions that closing the main window scheduled, so that it is
// gone before the application object.
void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

int runProgram(QApplication& app, const std::vector<std::string>& args) {
  // Before anything reads a netCDF file: remote access gets its time-outs.
  if (!qel::startNetCdfLibrary(qel::fromQPath(QDir::tempPath())))
    std::fprintf(stderr, "qelmp: the netCDF library could not be started with its time-outs\n");
  auto* window = new qel::RAppWindow(&app);
  qel::platform::QtPrompter prompter(window);
  qel::platform::setPrompter(&prompter);
  // The program folder is where this executable lies, whatever argv[0] says.
  const std::string programPath = qel::fromQPath(QCoreApplication::applicationFilePath());
  const qel::StartupResult started = qel::runStartup(*window, args, programPath);
  // The window may be gone after start-up: only the result is looked at.
  int result = 0;
  if (started == qel::StartupResult::Running)
    result = app.exec();
  else if (started == qel::StartupResult::BadInstallation || started == qel::StartupResult::CommandFileFailed)
    result = 1;
  deleteClosedWindows();
  qel::platform::setPrompter(nullptr);
  // Drawing left threads in Qt's pool: they leave before the program does.
  qel::platform::endQtThreadPool();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  qel::platform::keepFreedBlocksInHeap();
  QApplication app(argc, argv);
  qel::gApplication = &app;
  QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
  std::setlocale(LC_NUMERIC, "C");
  const std::vector<std::string> args(argv, argv + argc);
  try {
    const int result = runProgram(app, args);
    // A remote open the user gave up may still wait for its server: the
    // program ends without waiting for it, and without the clean-up at exit,
    // which would pull the netCDF library from under it.
    if (qel::abandonedNetCdfOpensRunning()) {
      std::fflush(nullptr);
      std::_Exit(result);
    }
    return result;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "qelmp: not enough memory for the work buffers\n");
    return 1;
  }
}
