#pragma once
// The wizard that defines how an open netCDF file is read as a collection:
// step 1 the dimensions taking part and their subsets, step 2 the variables
// filling the station header (with conversions and default values), step 3
// the primary coordinate of a station's samples. Its whole result is what it
// leaves in the emulation description; it writes no file.
//
// DlgParamBlock in: ptr1 the collection, ptr2 the NetCdfCollection being set
// up, text3 the help topic. Accepted (Finish) means the description is
// complete.
#include <QWidget>
#include <QWizard>
#include <QWizardPage>
#include <array>
#include <string>
#include <vector>

#include "qelmp/collection/meta_conversions.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/common/widget_fwd.h"

namespace qel {

class NetCdfCollection;
class RCollection;

// A wizard page whose Next or Finish the wizard opens and closes.
class ncemulationPage : public QWizardPage {
 public:
  using QWizardPage::QWizardPage;
  bool isComplete() const override { return complete_; }
  void setComplete(bool on);

 private:
  bool complete_ = false;
};

class ncemulation : public QWizard {
  Q_OBJECT

 public:
  explicit ncemulation(QWidget* parent = nullptr);
  ~ncemulation() override;

  enum Page { kDimensionsPage = 0, kHeaderPage = 1, kCoordinatePage = 2 };

  ncemulationPage* page1;
  QLabel* TextLabel1;
  QListWidget* LB_ncdim;
  QPushButton* PB_subset;
  QPushButton* PB_viewinfo;
  QLabel* TextLabel2;
  QListWidget* LB_ncvar;

  ncemulationPage* page2;
  QLabel* TextLabel3;
  QListWidget* LB_srcvar;
  QLabel* TextLabel4;
  QListWidget* LB_trgvar;
  QPushButton* PB_assoc;
  QPushButton* PB_convert;
  QPushButton* PB_setdflt;
  QPushButton* PB_undo;

  ncemulationPage* page3;
  QLabel* TextLabel5;
  QRadioButton* RB_coords;
  QRadioButton* RB_decimaltime;
  QRadioButton* RB_dmyvar;
  QListWidget* LB_coords;

  // The header associations as made on step 2 (source positions).
  const HeaderAssociation& association() const { return assoc_; }
  // Variable index of each line of the source list.
  const std::vector<int>& sources() const { return sourceVars_; }

  // Leaving the header step asks first when the file gives the stations no
  // date or no position.
  bool validateCurrentPage() override;

 public slots:
  virtual void ncemulation_helpClicked();
  virtual void init();
  virtual void destroy();
  virtual void updateControls1();
  virtual void lbDimension();
  virtual void showInfo();
  virtual void processSubset();
  virtual void ncemulation_selected(int page);
  virtual void updateControls3();
  virtual void updateControls2();
  virtual void initControls2();
  virtual void lbSource();
  virtual void lbTarget();
  virtual void processUndo();
  virtual void processAssociate();
  virtual void processConvert();
  virtual void processDefault();
  virtual void initControls1();
  virtual void initControls3();
  virtual void useCoordinateLV();
  virtual void useDummyLV();
  virtual void useTimeLV();
  virtual void lbCoordinates();

 private:
  void buildPage1();
  void buildPage2();
  void buildPage3();
  void setAssociationButtons(bool associate, bool undo, bool convert, bool setDefault);
  void updateAssociationButtons();
  // Marks dimensions of variable v as profile dimensions; samples per station.
  void markProfileDimensions(int v);
  void clearProfileDimensions();
  // A text asked with the one-line entry; false when cancelled.
  bool askText(const std::string& prompt, std::string& text);
  // True when every station gets its date and position from the file or
  // from a default the user set, or when the user agrees to the defaults
  // it gets instead.
  bool acceptHeaderDefaults();

  RCollection* collection_ = nullptr;
  NetCdfCollection* source_ = nullptr;
  NetCdfEmulation* e_ = nullptr;
  bool needInit2_ = true;
  bool needInit3_ = true;
  std::vector<int> sourceVars_;  // variable index per source position
  std::vector<std::string> sourceLabels_;
  HeaderAssociation assoc_;
  int currentSource_ = -1;
  int currentTarget_ = -1;
  bool associated_ = false;
  bool both_ = false;
  int lastConversion_ = 0;
  std::array<bool, kMetaVariables> defaultSet_{};  // a target's default typed by the user
  int selectedDims_ = 0;
  int lastSelectedDim_ = -1;
  std::vector<int> coordCandidates_;
};

}  // namespace qel
