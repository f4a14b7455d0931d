#include "qelmp/views/dialogs/setaxrange.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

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
  if (std::abs(w.xVar) == var) return storeIfDiffers(w.xMin, min) + storeIfDiffers(w.xMax, max);
  if (std::abs(w.yVar) == var) return storeIfDiffers(w.yMin, min) + storeIfDiffers(w.yMax, max);
  if (withZ && w.zVar != 0 && std::abs(w.zVar) == var) return storeIfDiffers(w.zMin, min) + storeIfDiffers(w.zMax, max);
  return 0;
}

}  // namespace

setaxrange::setaxrange(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "setaxrange", modal, 280, 267, "Set Axis Ranges");
  TextLabel1 = formLabel(this, "TextLabel1", "X:", 20, 20, 30);
  LineEdit1 = formLineEdit(this, "LineEdit1", 50, 20, 90);
  TextLabel2 = formLabel(this, "TextLabel2", "-", 145, 20, 15);
  LineEdit2 = formLineEdit(this, "LineEdit2", 165, 20, 90);
  TextLabel1_2 = formLabel(this, "TextLabel1_2", "Y:", 20, 60, 30);
  LineEdit3 = formLineEdit(this, "LineEdit3", 50, 60, 90);
  TextLabel2_2 = formLabel(this, "TextLabel2_2", "-", 145, 60, 15);
  LineEdit4 = formLineEdit(this, "LineEdit4", 165, 60, 90);
  TextLabel1_2_2 = formLabel(this, "TextLabel1_2_2", "Z:", 20, 100, 30);
  LineEdit5 = formLineEdit(this, "LineEdit5", 50, 100, 90);
  TextLabel2_3 = formLabel(this, "TextLabel2_3", "-", 145, 100, 15);
  LineEdit6 = formLineEdit(this, "LineEdit6", 165, 100, 90);
  CheckBox1 = formCheckBox(this, "CheckBox1", "Apply to all Windows", 50, 150, 200);
  PushButton1 = makeOkButton(this, "PushButton1", 40, 215);
  PushButton2 = makeButton(this, "PushButton2", "Cancel", 150, 215);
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
  if (zShown()) {
    LineEdit5->setText(gText(window_->zMin));
    LineEdit6->setText(gText(window_->zMax));
  }
}

bool setaxrangeDlg::zShown() const { return viewMode_ > kViewStation && window_->zVar != 0; }

int setaxrangeDlg::applyRanges() {
  const int xVar = std::abs(window_->xVar), yVar = std::abs(window_->yVar), zVar = std::abs(window_->zVar);
  float x0 = window_->xMin, x1 = window_->xMax, y0 = window_->yMin, y1 = window_->yMax;
  float z0 = window_->zMin, z1 = window_->zMax;
  readFloat(LineEdit1, x0);
  readFloat(LineEdit2, x1);
  readFloat(LineEdit3, y0);
  readFloat(LineEdit4, y1);
  const bool withZ = zShown();
  if (withZ) {
    readFloat(LineEdit5, z0);
    readFloat(LineEdit6, z1);
  }
  const bool targetZ = viewMode_ > kViewStation;
  const bool all = CheckBox1->isChecked();
  return updateTargetWindows(model_, viewMode_, index_, all, changedWindows_, [&](WindowSettings& w, int) {
    int changes = setRangeOfVariable(w, xVar, x0, x1, targetZ);
    changes += setRangeOfVariable(w, yVar, y0, y1, targetZ);
    if (withZ && w.zVar != 0) changes += setRangeOfVariable(w, zVar, z0, z1, true);
    return changes;
  });
}

void setaxrangeDlg::processOK() { DlgParamBlock.result = applyRanges() != 0 ? 1 : 0; }

}  // namespace qel
