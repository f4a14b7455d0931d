/*
 * Shows and stores the profile symbol size and line width of a station window. The constructor
 * fills the widgets from the window's settings, and processOK() turns them back and stores them
 * through common_, which also handles the general options.
 */
#include "qelmp/views/dialogs/dopt3.h"

#include <QSpinBox>

#include "qelmp/draw/combo_fillers.h"
#include "qelmp/views/dialogs/display_option_protocol.h"
#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

constexpr int kDefaultProfileSymbolTenths = 20;
constexpr int kDefaultLineWidth = 2;  // "Medium"
constexpr int kProfilePreviewColour = 1;

}  // namespace

dopt3::dopt3(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DisplayOptionsForm(parent, name ? name : "dopt3", modal, flags, 413, "Symbol Size", "Line") {}

dopt3Dlg::dopt3Dlg(ViewModel& model, QWidget* parent) : DisplayOptionsFormDlg(model, parent) {
  const WindowSettings& w = common_.window();
  common_.showGeneral();
  // Width w sits at index w + 1, so the default width 2 is entry 3, and processOK() subtracts the
  // 1 again.
  fillLineWidthCombo(ComboBox4, 1, w.profileLineWidth + 1);
  SpinBox1->setValue(tenths(w.symbolSize));
}

void dopt3Dlg::processDotSize() { common_.showPreview(kProfilePreviewColour, SpinBox1->value()); }

void dopt3Dlg::setDefaults() {
  ComboBox4->setCurrentIndex(kDefaultLineWidth + 1);
  SpinBox1->setValue(kDefaultProfileSymbolTenths);
  common_.setGeneralDefaults();
  processDotSize();
}

void dopt3Dlg::processOK() {
  const float symbolSize = fromTenths(SpinBox1->value());
  const int lineWidth = ComboBox4->currentIndex() - 1;
  common_.store([&](WindowSettings& w, int, bool) {
    // The sum makes both calls run; || would skip the width once the size differs.
    return storeIfDiffers(w.symbolSize, symbolSize) + storeIfDiffers(w.profileLineWidth, lineWidth);
  });
}

}  // namespace qel
