/*
 * Shapes the shared colour map Vcmap while two sliders move, and stores its stretch interval in
 * window records on OK. Slider positions and interval are two forms of one state:
 * positionsFromMap() goes from map to sliders, while processMedian() and processNonLin() go back
 * through setStretch(). updateControls() then brings sliders, status text and preview into line.
 * The interval found at opening is kept so that processCancel() can put it back.
 */
#include "qelmp/views/dialogs/setcolmap.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "bromlet/colormap.h"
#include "platform/latin1.h"
#include "qelmp/views/dialogs/display_option_protocol.h"
#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"

namespace qel {
namespace {

// The sliders run 0..196 on a scale of 200.
constexpr int kSliderEnd = 196;
// Ending the sliders at 196 keeps the span above zero: (200 - 196) * 0.05 = 0.2, where 200 would
// give an empty interval.
constexpr double kScale = 200.0;

QSlider* verticalSlider(QWidget* parent, const char* name, int x, int y, int h) {
  auto* slider = new QSlider(Qt::Vertical, parent);
  slider->setObjectName(name);
  slider->setGeometry(x, y, 24, h);
  slider->setRange(0, kSliderEnd);
  slider->setPageStep(25);
  return slider;
}

// A position held inside the slider, also for a map the sliders cannot
// have made (an empty stretch interval).
int sliderPosition(double value) {
  // A span of 0 makes the quotient in positionsFromMap() infinite or not a number, which cannot be
  // cast to int, so the middle, 98, is used. Finite values are clamped, then truncated.
  if (!std::isfinite(value)) return kSliderEnd / 2;
  return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(kSliderEnd)));
}

float mapSpan() { return bromlet::Vcmap.stretchMax - bromlet::Vcmap.stretchMin; }

}  // namespace

setcolmap::setcolmap(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "setcolmap", modal, 330, 330, "setColorMap");
  GroupBox2 = formGroupBox(this, "GroupBox2", "", 10, 10, 150, 250);
  Slider1 = verticalSlider(GroupBox2, "Slider1", 25, 20, 190);
  Slider2 = verticalSlider(GroupBox2, "Slider2", 100, 20, 190);
  TextLabel6 = formLabel(GroupBox2, "TextLabel6", "Median", 5, 215, 70);
  TextLabel7 = formLabel(GroupBox2, "TextLabel7", "Nonlinearity", 70, 215, 80);
  Slider1_2 = verticalSlider(this, "Slider1_2", 60, 262, 0);
  Slider1_3 = verticalSlider(this, "Slider1_3", 60, 262, 0);
  Slider1_4 = verticalSlider(this, "Slider1_4", 60, 262, 0);
  Frame1 = makeWidget<QFrame>(this, "Frame1", 170, 30, 150, 200);
  TextLabel8 = formLabel(this, "TextLabel8", "high", 170, 10, 60);
  TextLabel9 = formLabel(this, "TextLabel9", "low", 170, 232, 60);
  PushButton3 = makeButton(this, "PushButton3", "Linear Mapping", 180, 256, 130);
  CheckBox1 = formCheckBox(this, "CheckBox1", "Apply to all Windows", 10, 266, 160);
  PushButton1 = makeOkButton(this, "PushButton1", 60, 296);
  PushButton2 = makeButton(this, "PushButton2", "Cancel", 180, 296);
  // Every change of a slider, by dragging, keys or page clicks, shapes the map.
  connect(Slider1, &QSlider::valueChanged, this, &setcolmap::processMedian);
  connect(Slider2, &QSlider::valueChanged, this, &setcolmap::processNonLin);
  connect(PushButton3, &QPushButton::clicked, this, &setcolmap::processLM);
  // The process slots are connected before accept() and reject(), so they finish before the dialog
  // closes.
  connect(PushButton1, &QPushButton::clicked, this, &setcolmap::processOK);
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton2, &QPushButton::clicked, this, &setcolmap::processCancel);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void setcolmap::processCancel() { qWarning("setcolmap::processCancel(): Not implemented yet!"); }
void setcolmap::processLM() { qWarning("setcolmap::processLM(): Not implemented yet!"); }
void setcolmap::processMedian() { qWarning("setcolmap::processMedian(): Not implemented yet!"); }
void setcolmap::processNonLin() { qWarning("setcolmap::processNonLin(): Not implemented yet!"); }
void setcolmap::processOK() { qWarning("setcolmap::processOK(): Not implemented yet!"); }

setcolmapDlg::setcolmapDlg(ViewModel& model, QWidget* parent)
    : setcolmap(parent),
      model_(model),
      savedLow_(bromlet::Vcmap.stretchMin),
      savedHigh_(bromlet::Vcmap.stretchMax),
      preview_(nullptr),
      label_(static_cast<QLabel*>(DlgParamBlock.ptr1)),
      viewMode_(DlgParamBlock.index),
      index_(DlgParamBlock.window) {
  DlgParamBlock.result = 0;
  positionsFromMap();
  // Has to exist before updateControls(), which repaints it.
  preview_ = new UserDrawnWidget(Frame1, kUserDrawnColourBar);
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  updateControls();
}

void setcolmapDlg::positionsFromMap() {
  const double span = mapSpan();
  // Inverts the formulas of processNonLin() and processMedian(). A stretch from -2.5 to 2.5 has
  // span 5, so nonlin_ is 200 - 20 * 5 = 100 and median_ is (-2.5 / 5 + 1) * 200 = 100.
  nonlin_ = sliderPosition(kScale - 20.0 * span);
  median_ = sliderPosition((static_cast<double>(bromlet::Vcmap.stretchMin) / span + 1.0) * kScale);
}

void setcolmapDlg::setStretch(float low, float span) {
  bromlet::CMapInitialize(bromlet::Vcmap.zMin, bromlet::Vcmap.zMax, low, low + span);
}

void setcolmapDlg::updateControls() {
  {
    // Without the blockers setValue() would emit valueChanged, and the slots would recompute the
    // map from truncated positions and call back in here.
    const QSignalBlocker blockMedian(Slider1);
    const QSignalBlocker blockNonlin(Slider2);
    Slider1->setValue(median_);
    Slider2->setValue(nonlin_);
  }
  // The text counts down from the slider's upper end: position 196 reads 0 and 100 reads 96.
  status_ = QString::asprintf("Median: %d  -  Nonlinearity: %d", kSliderEnd - median_, kSliderEnd - nonlin_);
  if (label_) label_->setText(status_);
  preview_->update();
}

void setcolmapDlg::processMedian() {
  median_ = Slider1->value();
  // The span is taken from the map, so moving the median leaves the nonlinearity alone. The factor
  // 0.005 is 1 / 200: median 100 with span 5 gives a low end of (0.5 - 1) * 5 = -2.5.
  const float span = mapSpan();
  setStretch((static_cast<float>(median_) * 0.005f - 1.0f) * span, span);
  updateControls();
}

void setcolmapDlg::processNonLin() {
  nonlin_ = Slider2->value();
  // Position 0 gives span 10, 100 gives 5 and 196 gives 0.2. The low end is worked out again from
  // median_, so it keeps its share of the new span.
  const float span = static_cast<float>(kScale - nonlin_) * 0.05f;
  setStretch((static_cast<float>(median_) * 0.005f - 1.0f) * span, span);
  updateControls();
}

void setcolmapDlg::processLM() {
  bromlet::CMapInitialize(bromlet::Vcmap.zMin, bromlet::Vcmap.zMax, -0.1f, 0.1f);
  // The sliders follow the map here, so the interval is set first. Being symmetric about zero, it
  // puts the median at 100.
  positionsFromMap();
  updateControls();
}

void setcolmapDlg::processCancel() {
  if (label_) label_->clear();
  // Slider moves have already altered the shared map, so closing alone would not undo them.
  bromlet::CMapInitialize(bromlet::Vcmap.zMin, bromlet::Vcmap.zMax, savedLow_, savedHigh_);
}

void setcolmapDlg::processOK() {
  // The map already has the chosen stretch; OK only copies it into the record of this window, or
  // of all when the box is checked.
  const float low = bromlet::Vcmap.stretchMin, high = bromlet::Vcmap.stretchMax;
  const int changed = updateTargetWindows(
      model_, viewMode_, index_, CheckBox1->isChecked(), changedWindows_, [&](WindowSettings& w, int) {
        return storeIfDiffers(w.colorStretchLow, low) + storeIfDiffers(w.colorStretchHigh, high);
      });
  if (label_) label_->clear();
  DlgParamBlock.result = changed != 0 ? 1 : 0;
}

}  // namespace qel
