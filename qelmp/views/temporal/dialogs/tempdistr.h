#pragma once
// "Temporal Distribution": the page of the two histograms on the screen,
// with Print and PostScript.
#include <QDialog>
#include <QWidget>
#include <memory>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/temporal/temporal_distribution.h"
#include "qelmp/views/utility_services.h"

class QPrinter;

namespace qel {

class UserDrawnWidget;

class tempdistr : public QDialog {
  Q_OBJECT

 public:
  tempdistr(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QFrame* Frame1;
  QPushButton* PBOK;
  QPushButton* PBPrint;
  QPushButton* PBPostScript;

 public slots:
  virtual void processOK();
  virtual void processPrint();
  virtual void processPS();
};

// Inputs: DlgParamBlock.ptr1 the collection. The dialog builds the counts
// once and leaves them in .ptr2 with the screen font scale in .fval1 while
// it lives: 0.75, or what makes the labels as large as the dialog's text.
class tempdistrDlg : public tempdistr {
  Q_OBJECT

 public:
  tempdistrDlg(const UtilityServices& services, int viewMode, QWidget* parent = nullptr, const char* name = nullptr,
               bool modal = true, Qt::WindowFlags flags = {});
  ~tempdistrDlg() override;

  const TemporalDistribution& distribution() const { return *distribution_; }
  UserDrawnWidget* picture() const { return picture_; }

 public slots:
  void processOK() override;
  void processPrint() override;
  void processPS() override;

 private:
  RCollection* collection_;
  const UtilityServices& services_;
  std::unique_ptr<TemporalDistribution> distribution_;
  TemporalPageTexts texts_;
  UserDrawnWidget* picture_;
};

}  // namespace qel
