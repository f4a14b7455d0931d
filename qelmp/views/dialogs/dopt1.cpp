/*
 * Edits dot size and dot colour and leaves the other options to DisplayOptionsCommon. The size is
 * handled in whole tenths, so the default of 9 means 0.9. Edits of size or colour redraw only the
 * preview; the windows are written in processOK.
 */
#include "qelmp/views/dialogs/dopt1.h"

#include <QComboBox>
#include <QSpinBox>

#include "qelmp/views/dialogs/display_option_protocol.h"
#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/views/dialogs/palette_controls.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr int kDefaultDotTenths = 9;
constexpr int kDefaultDotColour = 1;

}  // namespace

dopt1::dopt1(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DisplayOptionsForm(parent, name ? name : "dopt1", modal, flags, 412, "Dot Size", "Color") {
  connect(ComboBox4, &QComboBox::activated, this, &dopt1::newColor);
}

void dopt1::newColor() { qWarning("dopt1::newColor(): Not implemented yet!"); }

dopt1Dlg::dopt1Dlg(ViewModel& model, QWidget* parent) : DisplayOptionsFormDlg(model, parent) {
  const WindowSettings& w = common_.window();
  common_.palette().addColourCombo(ComboBox4, 0, 15, 0);
  common_.showGeneral();
  // The colour is chosen before the size because a changed spin box runs processDotSize, which
  // reads the colour combo.
  common_.palette().selectColour(ComboBox4, w.dotColor);
  SpinBox1->setValue(tenths(w.dotSize));
}

void dopt1Dlg::newColor() { processDotSize(); }

void dopt1Dlg::processDotSize() { common_.showPreview(ComboBox4->currentIndex(), SpinBox1->value()); }

void dopt1Dlg::setDefaults() {
  common_.palette().selectColour(ComboBox4, kDefaultDotColour);
  SpinBox1->setValue(kDefaultDotTenths);
  common_.setGeneralDefaults();
  // Called explicitly because a spin box already at 9 emits no signal, and choosing a colour from
  // code does not run newColor.
  processDotSize();
}

void dopt1Dlg::processOK() {
  const float dotSize = fromTenths(SpinBox1->value());
  const int dotColor = ComboBox4->currentIndex();
  common_.store([&](WindowSettings& w, int, bool) {
    // The sum makes both calls happen; a logical or would skip the colour once the size differed.
    return storeIfDiffers(w.dotSize, dotSize) + storeIfDiffers(w.dotColor, dotColor);
  });
}

}  // namespace qel
