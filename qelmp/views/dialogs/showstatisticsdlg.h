#pragma once
// The statistics of data window N. DlgParamBlock in: window N (1..20), mode
// the view mode, ptr1 the collection, ptr2 the window record. In the STATION
// mode the statistics are computed now; otherwise those of the window's last
// plot are shown, as model keeps them.
#include <QWidget>

#include "qelmp/views/dialogs/showstatistics.h"

namespace qel {

class PickedStations;
struct ViewModel;

class showstatisticsDlg : public showstatistics {
  Q_OBJECT

 public:
  // picked: the stations a STATION window's statistics are taken over.
  showstatisticsDlg(const ViewModel& model, PickedStations& picked, QWidget* parent = nullptr);
};

}  // namespace qel
