#pragma once
// Display options of a STATION window: palette, axis and background
// colours, grid, automatic axis labels, and the symbol size and line width
// of the profiles.
#include <QWidget>
#include <QtGlobal>

#include "qelmp/views/dialogs/display_options_form.h"
#include "qelmp/views/model/view_model.h"

namespace qel {

class dopt3 : public DisplayOptionsForm {
  Q_OBJECT

 public:
  dopt3(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});
};

// DlgParamBlock as DisplayOptionsCommon reads it (the view mode STATION).
// Out: result 1 when a window changed.
class dopt3Dlg : public DisplayOptionsFormDlg<dopt3> {
  Q_OBJECT

 public:
  dopt3Dlg(ViewModel& model, QWidget* parent = nullptr);

 public slots:
  void processDotSize() override;
  void processOK() override;
  void setDefaults() override;
};

}  // namespace qel
