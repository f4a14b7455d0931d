/*
 * Fills the station form from the current station and hands the chosen cruise, label and type to
 * the collection on OK. While the dialog is open, markCruise() keeps the stations of the listed
 * cruise marked on the map; both OK and Cancel end this by passing -1.
 */
#include "qelmp/collection/dialogs/selstatnamedlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <cstring>
#include <string>

#include "platform/latin1.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

selstatnameDlg::selstatnameDlg(QWidget* parent)
    : selstatname(parent),
      collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)),
      station_(static_cast<RStation*>(DlgParamBlock.ptr2)) {
  // Without a collection, a station or any cruise the form stays empty and nothing is marked.
  if (!collection_ || !station_ || collection_->cruises.empty()) return;
  ComboBox1->clear();
  const auto& cruises = collection_->cruises;
  for (size_t i = 0; i < cruises.size(); ++i) {
    ComboBox1->addItem(platform::toQString(cruises[i].label));
    // Of several equal labels the last one wins. Without a match selectedCruise_ stays 0, the
    // first cruise.
    if (std::strcmp(cruises[i].label, station_->header.cruise) == 0) selectedCruise_ = static_cast<int>(i);
  }
  LineEdit1->setText(platform::toQString(station_->header.station));
  LineEdit2->setText(platform::toQString(station_->header.type));
  ComboBox1->setCurrentIndex(selectedCruise_);
  markCruise(selectedCruise_);
}

void selstatnameDlg::markCruise(int k) {
  if (!collection_) return;
  // A collection may have no views, and then there is nothing to mark.
  if (CollectionViews* views = collection_->views()) views->markCruiseStations(k);
}

void selstatnameDlg::processLBSelChange() {
  selectedCruise_ = ComboBox1->currentIndex();
  markCruise(selectedCruise_);
}

void selstatnameDlg::processCancel() { markCruise(-1); }

// The mark is removed before the collection makes another station current. The three strings are
// locals, so their c_str() pointers hold only for the duration of the call.
void selstatnameDlg::processOK() {
  markCruise(-1);
  if (!collection_) return;
  const std::string cruise = platform::fromQString(ComboBox1->currentText());
  const std::string station = platform::fromQString(LineEdit1->text());
  const std::string type = platform::fromQString(LineEdit2->text());
  collection_->selectStationByName(cruise.c_str(), station.c_str(), type.c_str());
}

void selstatnameDlg::processHelp() { showDialogHelp("IDH_QEL_CURRENT"); }

}  // namespace qel
