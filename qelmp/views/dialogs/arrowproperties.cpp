/*
 * Edits the arrow settings of one data window. The base class lays out the widgets; the derived
 * one finds its window through DlgParamBlock in the constructor and keeps a pointer to that
 * record, which has to outlive the dialog. Combo entries count from 0 and components from 1, so
 * loading subtracts 1 and storing adds it. Only processOK sets the block's result here, so the
 * caller must clear it beforehand to recognise a cancel.
 */
#include "qelmp/views/dialogs/arrowproperties.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <string>
#include <tuple>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/combo_fillers.h"
#include "qelmp/views/dialogs/display_option_protocol.h"
#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/views/dialogs/palette_controls.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {
namespace {

// The arrow colours: "automatic", "none", then palette colours 0..31.
constexpr int kLastArrowColour = 33;
constexpr int kLastLineWidth = 5;

// The names of the component variables: 1..n of the collection, or of the
// iso-surface variables in the SURFACE mode (whose rows the arrows read).
QStringList componentNames(const RCollection& c, int mode) {
  QStringList names;
  if (mode == kViewSurface) {
    // Index 0 is skipped, as in the other branch, so entry i stands for component i + 1; the index
    // stops at kIsoSurfaceSlots - 1 whatever the count says.
    for (int j = 1; j < std::min<int>(c.variables().isoVarCount, kIsoSurfaceSlots); ++j)
      names << platform::toQString(c.variables().isoVars[static_cast<size_t>(j)].plainLabel);
  } else {
    for (int v = 1; v <= std::min<int>(c.variables().varCount, kMaxVariables); ++v)
      names << platform::toQString(c.variables().vars[static_cast<size_t>(v)].plainLabel);
  }
  return names;
}

// A stored component shown as an entry: limited to 1..n, then one less.
int componentEntry(int component, int n) { return std::max(std::min(component, n), 1) - 1; }

}  // namespace

arrowproperties::arrowproperties(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "arrowproperties", modal, 367, 315, "arrowproperties");
  GroupBox1 = formGroupBox(this, "GroupBox1", "X/Y Components", 10, 10, 347, 100);
  TextLabel1 = formLabel(GroupBox1, "TextLabel1", "X:", 10, 28, 30);
  ComboBox1 = formComboBox(GroupBox1, "ComboBox1", 45, 28, 290);
  TextLabel2 = formLabel(GroupBox1, "TextLabel2", "Y:", 10, 62, 30);
  ComboBox2 = formComboBox(GroupBox1, "ComboBox2", 45, 62, 290);
  TextLabel3 = formLabel(this, "TextLabel3", "Scale:", 20, 125, 90);
  LineEdit1 = formLineEdit(this, "LineEdit1", 115, 125, 120);
  TextLabel4 = formLabel(this, "TextLabel4", "[ ] per cm", 245, 125, 100);
  TextLabel5 = formLabel(this, "TextLabel5", "Line Width:", 20, 165, 90);
  ComboBox3 = formComboBox(this, "ComboBox3", 115, 165, 150);
  TextLabel6 = formLabel(this, "TextLabel6", "Color:", 20, 205, 90);
  ComboBox4 = formComboBox(this, "ComboBox4", 115, 205, 150);
  std::tie(PushButton1, PushButton2) = makeOkCancelButtons(this, {"PushButton1", 70}, {"PushButton2", 200}, 265);
}

void arrowproperties::processOK() { qWarning("arrowproperties::processOK(): Not implemented yet!"); }

arrowpropertiesDlg::arrowpropertiesDlg(ViewModel& model, QWidget* parent)
    : arrowproperties(parent), model_(model), window_(&model_.window(DlgParamBlock.mode, DlgParamBlock.window)) {
  // The cast checks nothing at run time: ptr1 must point to an RCollection and must not be null.
  const auto* collection = static_cast<const RCollection*>(DlgParamBlock.ptr1);
  setWindowTitle(QString::fromStdString(platform::cformat("Arrow Properties Window %d", DlgParamBlock.window)));
  const QStringList names = componentNames(*collection, DlgParamBlock.mode);
  const int n = static_cast<int>(names.size());
  for (QComboBox* combo : {ComboBox1, ComboBox2}) {
    combo->clear();
    combo->addItems(names);
  }
  // A stored number outside the list is brought back into it: with n = 5, component 3 selects
  // entry 2, 9 selects entry 4 and 0 selects entry 0.
  ComboBox1->setCurrentIndex(componentEntry(window_->arrowXComponent, n));
  ComboBox2->setCurrentIndex(componentEntry(window_->arrowYComponent, n));
  // A scale of zero or less is shown as 1, the same substitute processOK stores.
  LineEdit1->setText(gText(window_->arrowScale > 0.0f ? window_->arrowScale : 1.0f));
  fillLineWidthCombo(ComboBox3, 0, std::min<int>(window_->arrowLineWidth, kLastLineWidth));
  const std::string palette = paletteFileIn(DlgParamBlock.text2, window_->palette);
  // Two entries precede the palette colours, so colour c sits at entry c + 2 and the last at 31 +
  // 2 = 33, where larger stored numbers end up.
  fillColorCombo(ComboBox4, palette.c_str(), 0, 31, 1, 1, 0, std::min<int>(window_->arrowColor, kLastArrowColour));
}

void arrowpropertiesDlg::processOK() {
  // The comparison is with the stored number, not with the entry first shown: with n = 5,
  // component 9 appears as entry 4, is stored as 5 and counts as a change even if the user touched
  // nothing.
  int changes = storeIfDiffers(window_->arrowXComponent, ComboBox1->currentIndex() + 1);
  changes += storeIfDiffers(window_->arrowYComponent, ComboBox2->currentIndex() + 1);
  float scale = 0.0f;
  // Text that cannot be read as a number leaves the stored scale as it is, while a number of zero
  // or less becomes 1.
  if (readFloat(LineEdit1, scale)) changes += storeIfDiffers(window_->arrowScale, scale > 0.0f ? scale : 1.0f);
  changes += storeIfDiffers(window_->arrowLineWidth, ComboBox3->currentIndex());
  changes += storeIfDiffers(window_->arrowColor, ComboBox4->currentIndex());
  DlgParamBlock.result = changes != 0 ? 1 : 0;
}

}  // namespace qel
