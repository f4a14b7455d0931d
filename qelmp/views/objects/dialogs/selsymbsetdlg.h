#pragma once
// The points of a new symbol set, composed from the collection: cruises,
// then stations of one cruise, then samples of one station, each choice
// added to the selected entries as often as wanted. DlgParamBlock in: ptr1
// the collection, ptr2 and ptr3 the x and y arrays, ptr4 a scratch
// station, window the window (0 the map), mode the arrays' capacity. Out
// (OK): result the number of points; text the label of the last entry added.
#include <QListWidget>
#include <QString>
#include <QWidget>
#include <vector>

#include "qelmp/views/objects/dialogs/selsymbset.h"
#include "qelmp/views/objects/symbol_set_values.h"

namespace qel {

struct ViewModel;
class PickedStations;
class RCollection;
class RStation;
class StationHeaderScan;

class selsymbsetDlg : public selsymbset {
  Q_OBJECT

 public:
  // viewMode: the view mode whose windows the points belong to; picked: the
  // picked stations, whose section distances the points of a section take.
  selsymbsetDlg(const ViewModel& model, PickedStations& picked, int viewMode, QWidget* parent = nullptr);

 public slots:
  void processAdd() override;
  void processOK() override;
  void processRemove() override;
  void selCruises() override;
  void selSamples() override;
  void selStations() override;
  void updateGeneral();
  void updateNew();

 private:
  // Selected items of a list: how many and the highest index.
  struct Choice {
    int count = 0;
    int last = -1;
  };
  Choice choiceOf(const class QListWidget* list) const;
  // Whether station n (header read with headers into the scratch station,
  // its longitude brought into the map's domain when asked) may give
  // points: its cruise, its values for the window, the selection criteria.
  bool stationOffered(StationHeaderScan& headers, int n, const char* cruise, bool intoMapDomain);
  void appendStation(int n);
  void addEntry(const QString& label);
  // The station number of a station entry (its third tab-separated field).
  int stationOfEntry(int row) const;

  const ViewModel& model_;
  int viewMode_;
  int window_;
  RCollection* collection_;
  RStation* station_;
  SymbolSetLookup lookup_;
  SymbolSetPoints points_;
  std::vector<int> entryEnds_{-1};  // entry k owns points entryEnds_[k-1]+1 .. entryEnds_[k]
  Choice cruises_, stations_, samples_;
  int stationItems_ = 0;
  int sampleItems_ = 0;
  bool updating_ = true;
};

}  // namespace qel
