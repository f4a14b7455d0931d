/*
 * Edits the isopycnal settings of one data window: reference pressure, colour and whether the
 * lines are drawn. setisopycnals lays out the widgets; setisopycnalsDlg fills them from the record
 * in DlgParamBlock.ptr2 and keeps that pointer. processOK writes straight into the same record, so
 * the record has to outlive the dialog.
 */
#include "qelmp/views/dialogs/setisopycnals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <tuple>

#include "platform/latin1.h"
#include "qelmp/draw/combo_fillers.h"
#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/views/dialogs/palette_controls.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {
namespace {

constexpr int kLastIsopycnalColour = 15;
constexpr int kFallbackColour = 8;

}  // namespace

setisopycnals::setisopycnals(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "setisopycnals", modal, 296, 226, "setisopycnals");
  TextLabel1 = formLabel(this, "TextLabel1", "Reference Pressure [db]", 15, 20, 160);
  LineEdit1 = formLineEdit(this, "LineEdit1", 180, 20, 100);
  TextLabel2 = formLabel(this, "TextLabel2", "Color", 15, 60, 160);
  ComboBox1 = formComboBox(this, "ComboBox1", 180, 60, 100);
  CheckBox1 = formCheckBox(this, "CheckBox1", "Draw Isopycnals", 15, 100, 260);
  TextLabel3 = formLabel(this, "TextLabel3", "Make sure Salinity is on X-Axis!", 15, 135, 265);
  std::tie(PBOK, PBCancel) = makeOkCancelButtons(this, {"PBOK", 40}, {"PBCancel", 165}, 180);
}

void setisopycnals::processOK() { qWarning("setisopycnals::processOK(): Not implemented yet!"); }

setisopycnalsDlg::setisopycnalsDlg(const ViewModel& model, QWidget* parent)
    : setisopycnals(parent), model_(model), window_(static_cast<WindowSettings*>(DlgParamBlock.ptr2)) {
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  DlgParamBlock.result = 0;
  // Both ends are checked, so 16 and -1 alike become 8. The record itself is changed here, before
  // OK is pressed.
  if (window_->isopycnalColor < 0 || window_->isopycnalColor > kLastIsopycnalColour)
    window_->isopycnalColor = kFallbackColour;
  LineEdit1->setText(gText(window_->isopycnalRefPressure));
  const std::string palette = paletteFileIn(DlgParamBlock.text2, window_->palette);
  // The entries begin at colour 0; processOK counts on this when it stores the entry's index as
  // the colour.
  fillColorCombo(ComboBox1, palette.c_str(), 0, kLastIsopycnalColour, 0, 0, 0, window_->isopycnalColor);
  CheckBox1->setChecked(window_->isopycnalsOn != 0);
}

void setisopycnalsDlg::processOK() {
  readFloat(LineEdit1, window_->isopycnalRefPressure);
  window_->isopycnalColor = ComboBox1->currentIndex();
  window_->isopycnalsOn = CheckBox1->isChecked() ? 1 : 0;
  int mode = 0, n = 0;
  // The dialog holds the record but not its place, so the model supplies mode and number. A record
  // it does not find is left unmarked, yet the result is still 1.
  if (model_.findWindow(*window_, mode, n)) changedWindows_.windows.mark(mode, n);
  DlgParamBlock.result = 1;
}

}  // namespace qel
