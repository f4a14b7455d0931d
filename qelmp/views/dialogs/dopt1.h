#pragma once
// Display options of a SCATTER, SECTION or SURFACE window without a Z
// variable: palette, axis and background colours, grid, automatic axis
// labels, and the size and colour of its dots.
#include <QWidget>
#include <QtGlobal>

#include "qelmp/views/dialogs/display_options_form.h"
#include "qelmp/views/model/view_model.h"

namespace qel {

class dopt1 : public DisplayOptionsForm {
  Q_OBJECT

 public:
  dopt1(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

 public slots:
  virtual void newColor();
};

// DlgParamBlock as DisplayOptionsCommon reads it. Out: result 1 when a
// window changed.
class dopt1Dlg : public DisplayOptionsFormDlg<dopt1> {
  Q_OBJECT

 public:
  dopt1Dlg(ViewModel& model, QWidget* parent = nullptr);

 public slots:
  void newColor() override;
  void processDotSize() override;
  void processOK() override;
  void setDefaults() override;
};

}  // namespace qel
