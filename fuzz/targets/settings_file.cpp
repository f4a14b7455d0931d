// The settings file (RConfigFile): "[Group]" lines and "key = value" lines,
// read, queried and written back normalised.
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/session/files/configfile.h"

namespace {
// Drops the text of every Qt message; a fatal one still aborts after the handler returns.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
}  // namespace

// Runs once before the first input; the handler is process-wide, so it holds for all inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  const QString path =
      QString::fromStdString(fuzz::writeScratchFile(".qel_lx", std::string_view(reinterpret_cast<const char*>(data), size)));
  {
    RConfigFile settings(path);
    for (const char* group : {"General", "Paths", "Windows", ""}) {
      settings.setGroup(group);
      settings.readEntry("Directory");
      settings.readNumEntry("Count", 3);
    }
    // The loop ends on the empty group, so General must be selected again or the entry would be
    // written under the wrong group.
    settings.setGroup("General");
    settings.writeEntry("Written", 5);
  }  // written back here
  // A second object has to parse the file from disk, so the check covers writing and rereading.
  RConfigFile again(path);
  again.setGroup("General");
  if (again.readNumEntry("Written") != 5) __builtin_trap();
  return 0;
}
