/*
 * Offers the names from an array of raw records in a combo box and hands the chosen row back
 * through the shared parameter block. The constructor reads the block and processOK writes it, so
 * the caller fills it before construction.
 */
#include "qelmp/widgets/smalldialogs/selconversion.h"

#include <QComboBox>
#include <QPushButton>
#include <QWidget>
#include <cstring>
#include <string_view>
#include <tuple>

#include "platform/latin1.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

selconversion::selconversion(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "selconversion", modal, 420, 169, "");
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(false);
  ComboBox1->setGeometry(10, 30, 400, 26);
  std::tie(PushButton1, PushButton2) = makeOkCancelButtons(this, {"PushButton1", 110}, {"PushButton2", 220}, 120);
}

void selconversion::processOK() { qWarning("selconversion::processOK(): Not implemented yet!"); }

selconversionDlg::selconversionDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : selconversion(parent, name, modal, flags) {
  // Stays 0 unless processOK runs, which tells the caller that nothing was chosen.
  DlgParamBlock.result = 0;
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  ComboBox1->clear();
  list_ = static_cast<const unsigned char*>(DlgParamBlock.ptr1);
  for (entry_ = 0; list_ && entry_ < DlgParamBlock.mode; ++entry_) {
    // Record 2, for example, has its name at byte 2 * 96 + 4 = 196.
    const auto* name = reinterpret_cast<const char*>(list_ + entry_ * kConversionRecordSize + kConversionNameOffset);
    // The length stops at 92 bytes, the rest of the record, so a name that fills it without a NUL
    // does not run on into the next record.
    ComboBox1->addItem(platform::toQString(std::string_view(
        name, strnlen(name, kConversionRecordSize - kConversionNameOffset))));
  }
  ComboBox1->setCurrentIndex(DlgParamBlock.index);
}

void selconversionDlg::processOK() {
  DlgParamBlock.result = 1;
  DlgParamBlock.index = ComboBox1->currentIndex();
}

}  // namespace qel
