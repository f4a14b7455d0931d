#include "qelmp/collection/dialogs/ncsubsetdimdlg.h"

#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

namespace {

constexpr int kMaxListedValues = 32000;

// A decimal integer as the user typed it; text that is not a number is 0.
int32_t fieldValue(const QLineEdit* edit) {
  int value = 0;
  platform::csscanf(platform::fromQString(edit->text()).c_str(), "%d", &value);
  return value;
}

}  // namespace

ncsubsetdimDlg::ncsubsetdimDlg(QWidget* parent)
    : ncsubsetdim(parent),
      emulation_(static_cast<NetCdfEmulation*>(DlgParamBlock.ptr2)) {
  DlgParamBlock.result = 0;
  const int d = DlgParamBlock.index;
  if (!emulation_ || d < 0 || d >= emulation_->ndims()) return;
  dimension_ = &emulation_->dimensions[static_cast<size_t>(d)];
  coordVar_ = dimension_->coordVar;
  setWindowTitle(platform::toQString("Subset Dimension " + dimension_->name));
  if (coordVar_ >= 0 && coordVar_ < emulation_->nvars()) {
    // A text coordinate has no values to show; a made-up one counts.
    const EmulatedVariable& coordinate = emulation_->variables[static_cast<size_t>(coordVar_)];
    const std::vector<double>& values = coordinate.coordValues;
    const int known = coordinate.isDummy ? dimension_->length : static_cast<int>(values.size());
    const int n = std::min({dimension_->length, kMaxListedValues, known});
    for (int i = 0; i < n; ++i) {
      const double value = coordinate.isDummy ? i : values[static_cast<size_t>(i)];
      ListBox1->addItem(platform::toQString(platform::cformat("%d: %g", i, value)));
    }
  }
  LineEdit1->setText(QString::number(dimension_->start));
  LineEdit2->setText(QString::number(dimension_->increment));
  LineEdit3->setText(QString::number(dimension_->end));
}

// Indices outside the dimension and steps that would never reach the end are
// corrected to the nearest sound value rather than stored.
void ncsubsetdimDlg::processOK() {
  if (!dimension_) return;
  EmulatedDimension& dim = *dimension_;
  const int32_t last = std::max(dim.length - 1, 0);
  const int32_t start = std::clamp(fieldValue(LineEdit1), 0, last);
  const int32_t increment = std::max(fieldValue(LineEdit2), 1);
  const int32_t end = std::clamp(fieldValue(LineEdit3), 0, last);
  if (start == dim.start && increment == dim.increment && end == dim.end) return;
  dim.start = start;
  dim.increment = increment;
  dim.end = end;
  dim.count = subsetCount(start, increment, end);
  DlgParamBlock.result = 1;
}

void ncsubsetdimDlg::processHelp() { showDialogHelp("IDH_USENETCDFFILES"); }

}  // namespace qel
