/*
 * Declares a dialog whose widgets are public pointers and whose reactions are virtual slots, so
 * that a derived class can fill the fields, read them back and decide what a control does. The
 * constructor makes the widgets in the private build methods and then connects them to the slots.
 * The widgets belong to the dialog through Qt's parent relation and are deleted with it.
 */
#pragma once
// Form of the selection criteria dialog: the station-level criteria (names
// and ranges, date and time, domain, required variables) and the
// sample-level ones (validation variable and range, data-quality filter) on
// five tab pages.
#include <QDialog>
#include <array>

#include "qelmp/common/widget_fwd.h"

class QListWidgetItem;
class QWidget;

namespace qel {

class selcriteria : public QDialog {
  Q_OBJECT

 public:
  explicit selcriteria(QWidget* parent = nullptr);

  // All widget pointers are set by the time the body of a derived constructor runs, so it can
  // already fill the fields.
  QTabWidget* tabWidget;
  QWidget* SelCritName;
  QWidget* SelCritDate;
  QWidget* SelCritDomain;
  QWidget* SelCritAvailability;
  QWidget* SelCritSample;
  // Name/Range
  QComboBox* cruiseCombo;
  QLineEdit* labelFromEdit;
  QLineEdit* labelToEdit;
  QRadioButton* bottleButton;
  QRadioButton* ctdButton;
  QRadioButton* xbtButton;
  QRadioButton* anyTypeButton;
  QLineEdit* numberFromEdit;
  QLineEdit* numberToEdit;
  QLineEdit* bottomFromEdit;
  QLineEdit* bottomToEdit;
  QLineEdit* deepestFromEdit;
  QLineEdit* deepestToEdit;
  QPushButton* relaxNamesButton;
  // Date/Time
  QLineEdit* dayFromEdit;
  QLineEdit* dayToEdit;
  // Index 0 is January and 11 December, one less than the calendar month.
  std::array<QCheckBox*, 12> monthBoxes{};
  QPushButton* springButton;
  QPushButton* summerButton;
  QPushButton* fallButton;
  QPushButton* winterButton;
  QPushButton* allSeasonsButton;
  QLineEdit* yearFromEdit;
  QLineEdit* yearToEdit;
  QPushButton* relaxDateButton;
  // Domain
  QPushButton* zoomButton;
  QPushButton* mapDomainButton;
  QPushButton* polygonButton;
  QLineEdit* lonMinEdit;
  QLineEdit* lonMaxEdit;
  QLineEdit* latMinEdit;
  QLineEdit* latMaxEdit;
  // Availability
  QListWidget* requiredList;
  QPushButton* noneRequiredButton;
  // Sample Selection
  QListWidget* validateList;
  QLineEdit* validateFromEdit;
  QLineEdit* validateToEdit;
  QCheckBox* cbGood;
  QCheckBox* cbUnknown;
  QCheckBox* cbQuestionable;
  QCheckBox* cbAll;
  QPushButton* relaxSampleButton;

  QPushButton* buttonHelp;
  QPushButton* buttonOk;
  QPushButton* buttonCancel;

 public slots:
  virtual void domainMap();
  virtual void domainPolygon();
  virtual void domainZoom();
  virtual void lbValidateVar(QListWidgetItem* item);
  virtual void cruiseChange(int index);
  virtual void processCancel();
  virtual void processHelp();
  // Runs before the dialog accepts and returns nothing, so it cannot refuse the closing.
  virtual void processOK();
  virtual void qfAll();
  virtual void qfGood();
  virtual void qfQuestionable();
  virtual void qfUnknown();
  virtual void rbAnyType();
  virtual void rbBottle();
  virtual void rbCTD();
  virtual void rbXBT();
  virtual void relaxAvailability();
  virtual void relaxDate();
  virtual void relaxNames();
  virtual void relaxSampleSel();
  virtual void setAllSeasons();
  virtual void setFall();
  virtual void setSpring();
  virtual void setSummer();
  virtual void setWinter();

 private:
  // Each is called once by the constructor, after tabWidget exists; another call would add a
  // second page and overwrite the pointers to the first.
  void buildNamePage();
  void buildDatePage();
  void buildDomainPage();
  void buildAvailabilityPage();
  void buildSamplePage();
  void connectControls();
};

}  // namespace qel
