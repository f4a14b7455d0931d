#pragma once
// The statistics of data window N. DlgParamBlock in: window N (1..20), mode
// the view mode, ptr1 the collection, ptr2 the window record. In the STATION
// mode the statistics are computed now; otherwise those of the window's last
// plot are shown, as model keeps them.
#include <QWidget>

#include "qelmp/views/dialogs/showstatistics.h"

namespace qel {

struct ViewModel;

class showstatisticsDlg : public showstatistics {
  Q_OBJECT

 public:
  explicit showstatisticsDlg(const ViewModel& model, QWidget* parent = nullptr);
};

}  // namespace qel
