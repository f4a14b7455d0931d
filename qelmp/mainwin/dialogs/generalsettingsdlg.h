#pragma once
// The general settings dialog. Inputs: ptr1 the open collection (RCollection)
// whose good-coverage criteria are edited; index the main window's print
// flag (1: printouts carry the collection information); mode is handed
// through untouched. OK writes each changed value at once: the font fields
// into the font settings, the criteria into the collection, index the new
// print flag; result is 1 when at least one of them changed. The browser and
// viewer commands are always taken over and never count as a change.
#include <QStringList>
#include <QWidget>

#include "qelmp/mainwin/dialogs/generalsettings.h"
#include "qelmp/session/programsettings.h"

namespace qel {

class RCollection;

// The good-coverage criteria of a collection, in their order.
struct CoverageCriteria {
  int levels = 4;
  int percent = 60;
  float gapConstant = 175.0f;
  float gapFactor = 0.5f;
  float gapCap = 700.0f;
};

class generalsettingsDlg : public generalsettings {
  Q_OBJECT

 public:
  // fonts: the program's font settings, edited on OK.
  generalsettingsDlg(FontSettings& fonts, QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                     Qt::WindowFlags flags = {});

 public slots:
  void dfltFont() override;
  void dfltGCP() override;
  void processHelp() override;
  void processOK() override;
  void retrieve() {}
  void updateControls();

 private:
  FontSettings& fonts_;
  int printFlag_ = 0;
  RCollection* collection_ = nullptr;
  CoverageCriteria limits_;
  FontSettings fontCopy_;
  QStringList families_;
};

}  // namespace qel
