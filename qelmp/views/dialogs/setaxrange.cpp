/*
 * Shows a window's axis ranges as text and writes the edited numbers back by variable rather than
 * by axis. applyRanges() notes the window's variables and the typed ranges, then gives each range
 * to the first axis of a target window that shows the same variable. A variable can thus be on X
 * in one window and on Z in another and still get its range. processOK() reduces the count of
 * changed windows to the 0 or 1 in DlgParamBlock.
 */
#include "qelmp/views/dialogs/setaxrange.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <cstdlib>
#include <tuple>

#include "qelmp/common/viewmode.h"
#include "qelmp/views/dialogs/display_option_protocol.h"
#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {
namespace {

// The first axis of w, in the order X, Y, Z, that shows the variable; its
// range gets min..max. Z counts only where the window has a Z axis.
int setRangeOfVariable(WindowSettings& w, int var, float min, float max, bool withZ) {
  // The sign only marks a reversed axis, so abs() finds the variable either way. The first match
  // ends the search: with variable 3 on both X and Y, only the X range is set.
  if (std::abs(w.xVar) == var) return storeIfDiffers(w.xMin, min) + storeIfDiffers(w.xMax, max);
  if (std::abs(w.yVar) == var) return storeIfDiffers(w.yMin, min) + storeIfDiffers(w.yMax, max);
  // A zVar of 0 means that no Z variable is shown, so it is kept from matching; on X and Y, 0 is
  // compared like any other number.
  if (withZ && w.zVar != 0 && std::abs(w.zVar) == var) return storeIfDiffers(w.zMin, min) + storeIfDiffers(w.zMax, max);
  return 0;
}

// One axis row at height y: the axis label, the minimum, a dash and the
// maximum, named by names in that order.
std::tuple<QLabel*, QLineEdit*, QLabel*, QLineEdit*> makeRangeRow(QWidget* form, int y, const char* axis,
                                                                  const std::array<const char*, 4>& names) {
  // Braces evaluate in order, so the widgets are made, and tabbed, from left to right.
  return {formLabel(form, names[0], axis, 20, y, 30), formLineEdit(form, names[1], 50, y, 90),
          formLabel(form, names[2], "-", 145, y, 15), formLineEdit(form, names[3], 165, y, 90)};
}

}  // namespace

setaxrange::setaxrange(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "setaxrange", modal, 280, 267, "Set Axis Ranges");
  std::tie(TextLabel1, LineEdit1, TextLabel2, LineEdit2) =
      makeRangeRow(this, 20, "X:", {"TextLabel1", "LineEdit1", "TextLabel2", "LineEdit2"});
  std::tie(TextLabel1_2, LineEdit3, TextLabel2_2, LineEdit4) =
      makeRangeRow(this, 60, "Y:", {"TextLabel1_2", "LineEdit3", "TextLabel2_2", "LineEdit4"});
  std::tie(TextLabel1_2_2, LineEdit5, TextLabel2_3, LineEdit6) =
      makeRangeRow(this, 100, "Z:", {"TextLabel1_2_2", "LineEdit5", "TextLabel2_3", "LineEdit6"});
  CheckBox1 = formCheckBox(this, "CheckBox1", "Apply to all Windows", 50, 150, 200);
  PushButton1 = makeOkButton(this, "PushButton1", 40, 215);
  PushButton2 = makeButton(this, "PushButton2", "Cancel", 150, 215);
  // accept() runs before processOK() on the same click. It only hides the dialog, so the fields
  // can still be read.
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton1, &QPushButton::clicked, this, &setaxrange::processOK);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void setaxrange::processOK() { qWarning("setaxrange::processOK(): Not implemented yet!"); }

setaxrangeDlg::setaxrangeDlg(ViewModel& model, QWidget* parent)
    : setaxrange(parent),
      model_(model),
      window_(static_cast<WindowSettings*>(DlgParamBlock.ptr2)),
      viewMode_(DlgParamBlock.index),
      index_(DlgParamBlock.window - 1) {
  DlgParamBlock.result = 0;
  CheckBox1->setChecked(false);
  LineEdit1->setText(gText(window_->xMin));
  LineEdit2->setText(gText(window_->xMax));
  LineEdit3->setText(gText(window_->yMin));
  LineEdit4->setText(gText(window_->yMax));
  // Without a Z variable the two Z fields keep their empty text, and applyRanges() does not read
  // them.
  if (zShown()) {
    LineEdit5->setText(gText(window_->zMin));
    LineEdit6->setText(gText(window_->zMax));
  }
}

bool setaxrangeDlg::zShown() const { return viewMode_ > kViewStation && window_->zVar != 0; }

int setaxrangeDlg::applyRanges() {
  // Copied out first, because the update below may write into this very record.
  const int xVar = std::abs(window_->xVar), yVar = std::abs(window_->yVar), zVar = std::abs(window_->zVar);
  float x0 = window_->xMin, x1 = window_->xMax, y0 = window_->yMin, y1 = window_->yMax;
  float z0 = window_->zMin, z1 = window_->zMax;
  // Each value starts as the stored range, so a field that holds no number keeps it: "abc" as the
  // X minimum leaves x0 at xMin.
  readFloat(LineEdit1, x0);
  readFloat(LineEdit2, x1);
  readFloat(LineEdit3, y0);
  readFloat(LineEdit4, y1);
  const bool withZ = zShown();
  if (withZ) {
    readFloat(LineEdit5, z0);
    readFloat(LineEdit6, z1);
  }
  // Depends on the view mode alone, unlike withZ: a range typed for variable 2 on X can reach
  // another window's Z axis even when this window has no Z variable.
  const bool targetZ = viewMode_ > kViewStation;
  const bool all = CheckBox1->isChecked();
  return updateTargetWindows(model_, viewMode_, index_, all, changedWindows_, [&](WindowSettings& w, int) {
    int changes = setRangeOfVariable(w, xVar, x0, x1, targetZ);
    changes += setRangeOfVariable(w, yVar, y0, y1, targetZ);
    // A target without a Z variable does not take the Z range, even if its X or Y shows that
    // variable.
    if (withZ && w.zVar != 0) changes += setRangeOfVariable(w, zVar, z0, z1, true);
    return changes;
  });
}

void setaxrangeDlg::processOK() { DlgParamBlock.result = applyRanges() != 0 ? 1 : 0; }

}  // namespace qel
