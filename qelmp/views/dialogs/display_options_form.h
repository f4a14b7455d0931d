#pragma once
// The layout the display options of data windows without colour mapping
// share (forms dopt1 and dopt3): "General" with palette, axis colour and
// background, "Style" with the preview, a size spin box and one combo, the
// three check boxes and the four buttons, with the slots both forms have.
// DisplayOptionsCommon is what their implementations hold and do alike.
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace qel {

class PaletteControls;
class UserDrawnWidget;
struct WindowSettings;

class DisplayOptionsForm : public QDialog {
  Q_OBJECT

 public:
  QGroupBox* GroupBox1;  // "General"
  QLabel* TextLabel1;
  QComboBox* ComboBox1;  // palette
  QLabel* TextLabel2;
  QComboBox* ComboBox2;  // axis colour
  QLabel* TextLabel3;
  QComboBox* ComboBox3;    // background
  QGroupBox* GroupBox1_2;  // "Style"
  QFrame* Frame1;          // preview
  QLabel* TextLabel4;
  QSpinBox* SpinBox1;
  QLabel* TextLabel5;
  QComboBox* ComboBox4;
  QCheckBox* CheckBox2;  // "Apply to All Windows"
  QCheckBox* CheckBox3;  // "Draw Grid"
  QCheckBox* CheckBox4;  // "Automatic Axis Labels"
  QPushButton* PushButton5;  // "Default Settings"
  QPushButton* PushButton6;  // "Help"
  QPushButton* PushButton8;  // "OK"
  QPushButton* PushButton7;  // "Cancel"

 public slots:
  virtual void newPalette();
  virtual void processDotSize();
  virtual void processHelp();
  virtual void processOK();
  virtual void setDefaults();

 protected:
  DisplayOptionsForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, int width,
                     const char* sizeLabel, const char* comboLabel);

 private:
  void notImplemented(const char* slot) const;
};

// DlgParamBlock in: window the window number, mode the view mode, ptr1 the
// collection, text2 the palette folder.
class DisplayOptionsCommon {
 public:
  explicit DisplayOptionsCommon(DisplayOptionsForm& form);
  ~DisplayOptionsCommon();

  WindowSettings& window() { return *window_; }
  PaletteControls& palette() { return *palette_; }
  UserDrawnWidget* preview() const { return preview_; }

  // The palette, colours and check boxes from the window.
  void showGeneral();
  // "Default Settings" of the palette, colours and check boxes.
  void setGeneralDefaults();
  void showPreview(int colour, int size);
  // Writes the general fields and, by style, the form's own fields into the
  // target windows; result 1 when one changed.
  void store(const std::function<int(WindowSettings&)>& style);

 private:
  DisplayOptionsForm& form_;
  int index_;  // 0-based
  int viewMode_;
  WindowSettings* window_;
  std::unique_ptr<PaletteControls> palette_;
  UserDrawnWidget* preview_;
};

}  // namespace qel
