/*
 * Carries the part of a display-options dialog that does not depend on its kind. It looks up the
 * window named in DlgParamBlock, fills the general controls from it, and in store writes them back
 * together with the fields a dialog adds through its style callback. Until store runs, changed
 * check boxes exist only in the form. Redraw marks collect in changed_ over several calls and are
 * not cleared here.
 */
#include "qelmp/views/dialogs/display_options_common.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QString>

#include "platform/cnumeric.h"
#include "qelmp/views/dialogs/display_option_protocol.h"
#include "qelmp/views/dialogs/palette_controls.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"

namespace qel {

// Members are initialised in the order the class declares them, so index_ and viewMode_ must stay
// declared before window_, which is looked up with them.
DisplayOptionsCommon::DisplayOptionsCommon(ViewModel& model, const GeneralControls& controls)
    : model_(model),
      controls_(controls),
      index_(DlgParamBlock.window - 1),
      viewMode_(DlgParamBlock.mode),
      window_(&model.window(viewMode_, index_ + 1)),
      palette_(std::make_unique<PaletteControls>(controls.palette, controls.axisColour, controls.background,
                                                 DlgParamBlock.text2)),
      preview_(new UserDrawnWidget(controls.previewFrame, kUserDrawnSymbol)) {
  controls.dialog->setWindowTitle(QString::fromStdString(platform::cformat("Display Options Window %d", index_ + 1)));
}

// Defined here because destroying the unique_ptr needs the complete PaletteControls, which the
// header only forward-declares.
DisplayOptionsCommon::~DisplayOptionsCommon() = default;

void DisplayOptionsCommon::showGeneral() {
  palette_->show(*window_);
  controls_.applyToAll->setChecked(false);
  controls_.grid->setChecked(window_->gridOn != 0);
  controls_.automaticLabels->setChecked(window_->manualAxisLabels == 0);
}

void DisplayOptionsCommon::setGeneralDefaults() {
  controls_.applyToAll->setChecked(false);
  controls_.grid->setChecked(true);
  controls_.automaticLabels->setChecked(true);
  palette_->setDefaults();
}

void DisplayOptionsCommon::showPreview(int colour, int size) {
  preview_->colorIndex = colour;
  preview_->symbolSize = size;
  preview_->update();
}

int DisplayOptionsCommon::store(const std::function<int(WindowSettings& w, int n, bool paletteChanged)>& style,
                                const std::function<bool(const WindowSettings&)>& accepts) {
  const int gridOn = controls_.grid->isChecked() ? 1 : 0;
  const int manualLabels = controls_.automaticLabels->isChecked() ? 0 : 1;
  const bool all = controls_.applyToAll->isChecked();
  const int changed = updateTargetWindows(model_, viewMode_, index_, all, changed_, [&](WindowSettings& w, int n) {
    // A refused window returns 0 before any write, so it is neither altered nor marked.
    if (accepts && !accepts(w)) return 0;
    bool paletteChanged = false;
    // The palette goes first because style is told whether it changed. The count style returns
    // must not be negative, or it could cancel other differences to 0 and hide the change.
    int differences = palette_->store(w, paletteChanged);
    differences += style(w, n, paletteChanged);
    differences += storeIfDiffers(w.gridOn, gridOn);
    differences += storeIfDiffers(w.manualAxisLabels, manualLabels);
    return differences;
  });
  DlgParamBlock.result = changed != 0 ? 1 : 0;
  return changed;
}

}  // namespace qel
