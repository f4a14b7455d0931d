/*
 * Lists the candidate stations handed over in DlgParamBlock and returns the one chosen. The
 * constructor reads the entry and header of each candidate and adds a row for those it can read;
 * positions_ records which candidate belongs to which row. processOK uses that to write list
 * position and station number back.
 */
#include "qelmp/collection/dialogs/multistatselectdlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cstddef>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_labels.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"

namespace qel {

multistatselectDlg::multistatselectDlg(QWidget* parent)
    : multiStatSelect(parent), collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)) {
  DlgParamBlock.result = 0;
  std::vector<int32_t> candidates;
  if (const auto* given = static_cast<const std::vector<int32_t>*>(DlgParamBlock.ptr2)) {
    // A negative count is taken as 0, and a count beyond the vector's size is cut to it, so the
    // copy stays inside the vector.
    const size_t n = static_cast<size_t>(std::max(DlgParamBlock.window, 0));
    candidates.assign(given->begin(), given->begin() + static_cast<std::ptrdiff_t>(std::min(n, given->size())));
  }
  // The title shows the count handed over, which exceeds the number of rows when some candidates
  // could not be read.
  DlgParamBlock.setCaption(platform::cformat("%d Matching Stations: Select...", DlgParamBlock.window));
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  ListBox1->clear();
  // Set up before the early return, so the OK button is tied to the list even when there is no
  // collection.
  enableWhileChosen(*ListBox1, *PB_OK);
  if (!collection_) return;
  StationListEntry entry;
  StationHeader header;
  int16_t counts[kStationVarSlots] = {};
  StationHeaderScan headers(*collection_);
  // A row for each candidate that can be read; positions_ follows the rows.
  for (int32_t k : candidates) {
    if (!collection_->readValidStation(k, entry) || headers.read(entry.station, header, counts) != 0) continue;
    ListBox1->addItem(platform::toQString(platform::cformat(
        "%6d: %20s %20s %1s  %3s/%2d/%4d  %s  %d  %d", entry.station, header.cruise, header.station, header.type,
        monthLabel(header.month), header.day, header.year, positionLabel(header.lon, header.lat).c_str(),
        static_cast<int>(header.deepestDepth), counts[1])));
    // Must go together with addItem: a skipped candidate gets neither, or later rows would point
    // to the wrong station.
    positions_.push_back(k);
  }
  ListBox1->setCurrentRow(0);
}

void multistatselectDlg::processOK() {
  const int row = chosenRow(*ListBox1);
  if (row < 0 || row >= static_cast<int>(positions_.size())) return;
  StationListEntry entry;
  const int32_t k = positions_[static_cast<size_t>(row)];
  // The entry is read again because only the list position was kept, while mode has to carry the
  // station's own number.
  if (!collection_ || !collection_->readValidStation(k, entry)) return;
  DlgParamBlock.index = k;
  DlgParamBlock.mode = entry.station;
  DlgParamBlock.result = 1;
}

}  // namespace qel
