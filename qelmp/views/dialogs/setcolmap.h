#pragma once
// "Color Mapping": how the Z values of a data window map onto the palette's
// colour scale, shaped with two sliders and shown in a preview colour bar.
#include <QDialog>
#include <QString>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

struct ViewModel;
class UserDrawnWidget;

class setcolmap : public QDialog {
  Q_OBJECT

 public:
  setcolmap(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QGroupBox* GroupBox2;
  QSlider* Slider1;  // "Median"
  QSlider* Slider2;  // "Nonlinearity"
  QLabel* TextLabel6;
  QLabel* TextLabel7;
  QFrame* Frame1;  // holds the preview
  QLabel* TextLabel9;  // "low"
  QLabel* TextLabel8;  // "high"
  QPushButton* PushButton3;  // "Linear Mapping"
  QCheckBox* CheckBox1;      // "Apply to all Windows"
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel
  QSlider* Slider1_2;
  QSlider* Slider1_3;
  QSlider* Slider1_4;

 public slots:
  virtual void processCancel();
  virtual void processLM();
  virtual void processMedian();
  virtual void processNonLin();
  virtual void processOK();
};

// DlgParamBlock in: caption, window the window index (0-based), index the
// view mode, ptr1 the status-bar label that shows the slider values. The
// colour map (bromlet::Vcmap) holds the window's mapping when the dialog
// opens; every slider move changes it at once. Out: result 1 when the
// mapping of some window changed (those are marked for redrawing). Cancel
// puts the map of the opening back.
class setcolmapDlg : public setcolmap {
  Q_OBJECT

 public:
  setcolmapDlg(ViewModel& model, QWidget* parent = nullptr);

  int medianValue() const { return median_; }
  int nonlinValue() const { return nonlin_; }
  UserDrawnWidget* preview() const { return preview_; }
  // The windows OK changed, to be drawn again.
  const RedrawRequest& changedWindows() const { return changedWindows_; }

 public slots:
  void processCancel() override;
  void processLM() override;
  void processMedian() override;
  void processNonLin() override;
  void processOK() override;
  void updateControls();

 private:
  // Slider positions of the colour map as it stands.
  void positionsFromMap();
  // The map's stretch interval becomes low .. low + span.
  void setStretch(float low, float span);

  ViewModel& model_;
  RedrawRequest changedWindows_;
  int median_ = 100;
  int nonlin_ = 195;
  float savedLow_;
  float savedHigh_;
  UserDrawnWidget* preview_;
  QString status_;
  QLabel* label_;
  int viewMode_;
  int index_;
};

}  // namespace qel
