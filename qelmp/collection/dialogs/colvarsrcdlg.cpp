/*
 * Fills the combo box with the sources of a collection's variables and turns the chosen row into
 * its code in DlgParamBlock.index. Rows and codes are matched by position alone, so kSourceEntries
 * and kVariableSourceCodes must keep the same order.
 */
#include "qelmp/collection/dialogs/colvarsrcdlg.h"

#include <QComboBox>
#include <QWidget>
#include <iterator>

#include "platform/latin1.h"
#include "qelmp/collection/collection_dialogs.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

namespace {

// In list order; kVariableSourceCodes gives the code of each.
constexpr const char* kSourceEntries[] = {"user specifies variables manually",
                                          ".var, .q4x or .txt file as template",
                                          "WOCE WHP Bottle variables",
                                          "WOCE WHP CTD variables",
                                          "WOCE Surface Velocity variables",
                                          "WOCE ADCP variables",
                                          "WOCE Subsurface Float variables",
                                          "WOCE Current Meter variables",
                                          "WOCE Sea Level variables",
                                          "World Ocean Database variables",
                                          "WOA94/SD2 variables"};
// Only the lengths are checked: an entry added to one list alone stops the build, but two swapped
// entries would not.
static_assert(std::size(kSourceEntries) == std::size(kVariableSourceCodes));

}  // namespace

colvarsrcDlg::colvarsrcDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : colvarsrc(parent, name, modal, flags) {
  // Set before the dialog runs, so that leaving it without OK yields -1.
  DlgParamBlock.index = -1;
  for (const char* entry : kSourceEntries) ComboBox1->addItem(entry);
  ComboBox1->setCurrentIndex(0);
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
}

void colvarsrcDlg::processOK() {
  // currentIndex() is -1 when nothing is selected, which must not index the code table.
  const int row = ComboBox1->currentIndex();
  DlgParamBlock.index =
      row >= 0 && row < static_cast<int>(std::size(kVariableSourceCodes)) ? kVariableSourceCodes[row] : -1;
}

void colvarsrcDlg::processHelp() { showDialogHelp("IDH_CREATE_COL"); }

}  // namespace qel
