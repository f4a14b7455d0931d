/*
 * Composes a list of x/y points from cruises, stations and samples, entry by entry, in arrays that
 * belong to the caller. The constructor takes its arguments from DlgParamBlock and fills the
 * cruise list; a change of selection at one level then refills the lists below it, from selCruises
 * down to selSamples. While a list is being filled, updating_ is false and the selection slots
 * return at once. processAdd appends points behind those already held, and addEntry notes where
 * the entry ends, which processRemove needs to close the gap.
 */
#include "qelmp/views/objects/dialogs/selsymbsetdlg.h"

#include <QListWidget>
#include <QListWidgetItem>
#include <QStringList>
#include <QWidget>
#include <cstring>
#include <string>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_selector.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr int kSampleListing = 25000;

QString latin1(const char* text) { return QString::fromLatin1(text); }

}  // namespace

selsymbsetDlg::selsymbsetDlg(const ViewModel& model, PickedStations& picked, int viewMode, QWidget* parent)
    : selsymbset(parent),
      model_(model),
      viewMode_(viewMode),
      window_(DlgParamBlock.window),
      collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)),
      station_(static_cast<RStation*>(DlgParamBlock.ptr4)) {
  points_.x = static_cast<float*>(DlgParamBlock.ptr2);
  points_.y = static_cast<float*>(DlgParamBlock.ptr3);
  points_.capacity = points_.x && points_.y ? DlgParamBlock.mode : 0;
  // Stays 0 unless processOK runs, so a cancelled dialog reports no points even when entries were
  // added.
  DlgParamBlock.result = 0;
  DlgParamBlock.setText("");
  LBSelected->clear();
  if (!collection_ || !station_ || collection_->selection.validCruises.empty()) {
    // Nothing to choose from.
    LBCruises->clear();
    LBStations->clear();
    LBSamples->clear();
    return;
  }
  lookup_ = makeSymbolSetLookup(*collection_, picked);
  // Selecting items below may call selCruises for every row; the flag holds it back until the list
  // is complete.
  updating_ = false;
  LBCruises->clear();
  for (const CRUISEINFO& cruise : collection_->selection.validCruises) {
    auto* item = new QListWidgetItem(latin1(cruise.label), LBCruises);
    item->setSelected(true);
  }
  updating_ = true;
  selCruises();
}

// When count is 1, last is the selected row, and the callers use it in that case alone. Rows 2 and
// 5 selected give count 2 and last 5.
selsymbsetDlg::Choice selsymbsetDlg::choiceOf(const QListWidget* list) const {
  Choice choice;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) {
      ++choice.count;
      choice.last = i;
    }
  return choice;
}

void selsymbsetDlg::selCruises() {
  if (!updating_) return;
  cruises_ = choiceOf(LBCruises);
  updateGeneral();
}

// Overwrites the scratch station's header, so after a true result the caller can take label and
// type from station_. The longitude is shifted before the criteria are tested, since they see the
// station as it then stands.
bool selsymbsetDlg::stationOffered(StationHeaderScan& headers, int n, const char* cruise, bool intoMapDomain) {
  if (headers.read(n, station_->header, station_->count) != 0) return false;
  station_->number = n;
  const MapSettings& m = model_.map;
  if (intoMapDomain) station_->header.lon = intoLongitudeDomain(station_->header.lon, m.lonMin, m.lonMax);
  return std::strcmp(station_->header.cruise, cruise) == 0 &&
         stationHasWindowValues(*collection_, lookup_, model_, viewMode_, *station_, window_) &&
         stationMatchesCriteria(n, *station_, collection_->selection.criteria, collection_->selection.polygon, 1);
}

void selsymbsetDlg::updateGeneral() {
  LBStations->clear();
  stations_ = samples_ = Choice{};
  if (cruises_.count != 1) {
    LBStations->addItem("All Stations");
    updateNew();
    return;
  }
  const CRUISEINFO& cruise = collection_->selection.validCruises[static_cast<size_t>(cruises_.last)];
  stationItems_ = 0;
  updating_ = false;
  StationHeaderScan headers(*collection_, cruise.lastStation);
  for (int n = cruise.firstStation; n <= cruise.lastStation; ++n) {
    if (!stationOffered(headers, n, cruise.label, false)) continue;
    // stationOfEntry splits this text at the tabs again: station A7 of type B with number 42 gives
    // 42 back from the third field. A change of layout has to reach stationOfEntry and the label
    // made in processAdd.
    const std::string entry =
        platform::cformat("%s\t<%s>\t%d", station_->header.station, station_->header.type, n);
    auto* item = new QListWidgetItem(latin1(entry.c_str()), LBStations);
    item->setSelected(true);
    ++stationItems_;
  }
  updating_ = true;
  selStations();
  updateNew();
}

void selsymbsetDlg::selStations() {
  if (!updating_) return;
  stations_ = stationItems_ > 0 ? choiceOf(LBStations) : Choice{};
  updateNew();
}

int selsymbsetDlg::stationOfEntry(int row) const {
  const QStringList fields = LBStations->item(row)->text().split('\t');
  return fields.size() >= 3 ? fields[2].toInt() : 0;
}

void selsymbsetDlg::updateNew() {
  LBSamples->clear();
  samples_ = Choice{};
  if (stations_.count != 1) {
    LBSamples->addItem("All Samples");
    return;
  }
  sampleItems_ = 0;
  updating_ = false;
  std::vector<float> x(kSampleListing), y(kSampleListing);
  SymbolSetPoints listed{x.data(), y.data(), kSampleListing, 0};
  getStationWindowValues(*collection_, lookup_, model_, viewMode_, *station_, stationOfEntry(stations_.last), window_,
                         listed);
  for (int i = 0; i < listed.count; ++i) {
    // processAdd scans the two numbers back out of this row, so a point taken from the sample list
    // has the precision that %g prints, six significant digits.
    const std::string entry = platform::cformat("%g \t %g", x[static_cast<size_t>(i)], y[static_cast<size_t>(i)]);
    auto* item = new QListWidgetItem(latin1(entry.c_str()), LBSamples);
    item->setSelected(true);
  }
  sampleItems_ = listed.count;
  updating_ = true;
  selSamples();
}

void selsymbsetDlg::selSamples() {
  if (!updating_) return;
  samples_ = sampleItems_ > 0 ? choiceOf(LBSamples) : Choice{};
}

void selsymbsetDlg::appendStation(int n) {
  getStationWindowValues(*collection_, lookup_, model_, viewMode_, *station_, n, window_, points_);
}

// The depth of the choice decides the source: the selected sample rows for one station, whole
// stations for several of one cruise, and for several cruises a fresh walk over their station
// numbers, since the station list then holds just a placeholder.
void selsymbsetDlg::processAdd() {
  if (!collection_ || cruises_.count == 0) return;
  QString label;
  if (cruises_.count == 1) {
    const CRUISEINFO& cruise = collection_->selection.validCruises[static_cast<size_t>(cruises_.last)];
    if (stations_.count == 0) return;
    if (stations_.count == 1) {
      for (int i = 0; i < sampleItems_; ++i) {
        if (!LBSamples->item(i)->isSelected()) continue;
        float x = 0, y = 0;
        if (platform::csscanf(LBSamples->item(i)->text().toLatin1().constData(), "%g\t%g", &x, &y) == 2)
          appendPoint(points_, x, y);
      }
      // Keeps the entry up to the closing bracket, which drops the station number. The tab left
      // between station and type becomes a space when the label is added.
      const QString entry = LBStations->item(stations_.last)->text();
      label = latin1(cruise.label) + ": " + entry.left(entry.indexOf('>') + 1);
    } else {
      for (int i = 0; i < stationItems_; ++i)
        if (LBStations->item(i)->isSelected()) appendStation(stationOfEntry(i));
      label = latin1(cruise.label);
    }
  } else {
    for (int k = 0; k < LBCruises->count(); ++k) {
      if (!LBCruises->item(k)->isSelected()) continue;
      const CRUISEINFO& cruise = collection_->selection.validCruises[static_cast<size_t>(k)];
      StationHeaderScan headers(*collection_, cruise.lastStation);
      for (int n = cruise.firstStation; n <= cruise.lastStation; ++n)
        if (stationOffered(headers, n, cruise.label, true)) appendStation(n);
    }
    label = "Multiple Cruises";
  }
  addEntry(label.replace('\t', ' '));
}

void selsymbsetDlg::addEntry(const QString& label) {
  LBSelected->addItem(label);
  DlgParamBlock.setText(label.toLatin1().toStdString());
  // Index of the entry's last point. Entries of 3 and 2 points turn {-1} into {-1, 2, 4}; an entry
  // without points repeats the end before it.
  entryEnds_.push_back(points_.count - 1);
}

// Runs from the last entry down so that rows and ends still to be visited keep their indices. With
// ends {-1, 2, 4} and the first entry selected, end is 2 and owned 3: points 3 and 4 move to 0 and
// 1, the ends become {-1, 1} and the count 2.
void selsymbsetDlg::processRemove() {
  for (int k = static_cast<int>(entryEnds_.size()) - 1; k >= 1; --k) {
    if (!LBSelected->item(k - 1)->isSelected()) continue;
    const int end = entryEnds_[static_cast<size_t>(k)];
    const int owned = end - entryEnds_[static_cast<size_t>(k - 1)];
    for (int i = end + 1; i < points_.count; ++i) {
      points_.x[i - owned] = points_.x[i];
      points_.y[i - owned] = points_.y[i];
    }
    for (size_t j = static_cast<size_t>(k); j + 1 < entryEnds_.size(); ++j) entryEnds_[j] = entryEnds_[j + 1] - owned;
    entryEnds_.pop_back();
    points_.count -= owned;
    delete LBSelected->takeItem(k - 1);
  }
}

void selsymbsetDlg::processOK() { DlgParamBlock.result = points_.count; }

}  // namespace qel
