/*
 * Edits a unit arrow through the shared boxed-text helpers: fields() bundles the body's members by
 * position, showBoxedText displays them at construction, and storeBoxedText takes the same bundle
 * on OK.
 */
#include "qelmp/views/objects/dialogs/gopuarrowdlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "qelmp/views/objects/dialogs/boxed_text_form.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

gopuarrowDlg::gopuarrowDlg(QWidget* parent) : gopuarrow(parent) { showBoxedText(*this, in_.palette.c_str(), fields()); }

BoxedText gopuarrowDlg::fields() {
  GOUnitArrow& b = *in_.body;
  return {b.TextSize, b.TextColor, b.BackgroundColor, b.BorderColor, b.BorderWidth, b.iOrder, b.clip, b.isFixed};
}

void gopuarrowDlg::processOK() {
  storeBoxedText(*this, fields());
  DlgParamBlock.result = 1;
}

}  // namespace qel
