#pragma once
// What the status bar must say in the state the program is in, read off the
// labels as the user reads them: while a collection is open the window field
// names the view mode and the configuration shown ("STATION: P16C") and the
// message is no hint to open one; while none is open the message is that
// hint and the window field is empty.
#include <QLabel>
#include <string>

#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/windowstate.h"
#include "qelmp/views/model/view_model.h"

namespace qel::test {

inline constexpr char kChooseCollectionHint[] = "Choose File>Open to open or File>New to create a collection.";

// "" when the status bar tells the truth, else what it says wrongly.
inline std::string statusBarFaults(const RAppWindow& window) {
  const std::string message = window.statusParts().messageLabel->text().toStdString();
  const std::string field = window.statusParts().windowLabel->text().toStdString();
  if (!window.session().collection.isOpen) {
    std::string faults;
    if (message != kChooseCollectionHint) faults += "no collection open, the message reads \"" + message + "\"; ";
    if (!field.empty()) faults += "no collection open, the window field reads \"" + field + "\"; ";
    return faults;
  }
  static const char* const kModeWords[] = {"MAP", "STATION", "SCATTER", "SECTION", "SURFACE"};
  const int mode = window.session().runStatus.viewMode();
  const std::string& configuration = viewModel().configuration;
  const std::string shown = configuration.substr(configuration.find_last_of('/') + 1);
  std::string faults;
  if (shown.empty()) faults += "no configuration named; ";
  const std::string expected = std::string(mode >= -1 && mode <= 3 ? kModeWords[mode + 1] : "?") + ": " + shown;
  if (field != expected) faults += "the window field reads \"" + field + "\", not \"" + expected + "\"; ";
  if (message == kChooseCollectionHint || message == "Select a collection")
    faults += "collection open, the message reads \"" + message + "\"; ";
  return faults;
}

}  // namespace qel::test
