#pragma once
// A collection with planted outliers for the quality tools: depth,
// temperature and salinity at five stations, selected in the order 4, 1, 3,
// 2 (station 5 is not selected). The tools' services record what they were
// asked to do.
#include <string>
#include <vector>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/views/utility_services.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/collection/collection_fixture.h"

namespace qel::test {

// A headless host that keeps every progress value.
class ProgressRecordingHost : public HeadlessCollectionHost {
 public:
  using HeadlessCollectionHost::HeadlessCollectionHost;
  void progressMoved(int percent) override {
    HeadlessCollectionHost::progressMoved(percent);
    progressValues.push_back(percent);
  }
  void progressStarted(const std::string& message) override {
    HeadlessCollectionHost::progressStarted(message);
    progressValues.clear();
  }
  std::vector<int> progressValues;
};

class QualityTest : public CollectionTest {
 protected:
  QualityTest();

  bool installRecordingHost();
  ProgressRecordingHost& recordingHost() { return static_cast<ProgressRecordingHost&>(*host); }
  // The station as stored now.
  RStation stored(int n);
  std::vector<std::string> logLines() const;
  // Selects the stations (valid-station list) in this order.
  void select(const std::vector<int>& stations);

  bool recordingHostInstalled_ = installRecordingHost();  // before the collection takes the host
  RCollection c{*host, host->currentStation()};
  RStation work;
  UtilityServices services;
  std::vector<std::string> shownFiles;
  int runState = 1;
  std::vector<int> runStates;
};

}  // namespace qel::test
