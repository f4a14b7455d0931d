#pragma once
// Gridding and contour properties of a data window with a gridded field:
// colour shading, hiding of unreliable cells, outlier exclusion, and the
// list of contour levels with their line and label attributes.
#include <QDialog>
#include <QWidget>
#include <vector>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

struct ViewModel;
class RCollection;
struct WindowSettings;

class doptproperties : public QDialog {
  Q_OBJECT

 public:
  doptproperties(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                 Qt::WindowFlags flags = {});

  QGroupBox* GroupBox1;  // "General"
  QCheckBox* CheckBox3;  // "Hide Bad Estimates"
  QCheckBox* CheckBox4;  // "Do Color Shading"
  QCheckBox* CheckBox5;  // "Exclude Outliers"
  QLabel* TextLabel1;
  QLineEdit* LineEdit5;  // error limit
  QGroupBox* GroupBox2;  // "Contour Lines"
  QCheckBox* CheckBox2;  // "Do Contour Lines"
  QGroupBox* GroupBox3;  // "Already Defined"
  QListWidget* ListBox1;
  QPushButton* PushButton4;  // "<<"
  QPushButton* PushButton3;  // ">>"
  QGroupBox* GroupBox4;      // "New"
  QLabel* TextLabel2;
  QLineEdit* LineEdit2;  // Start
  QLabel* TextLabel3;
  QLineEdit* LineEdit3;  // Increment
  QLabel* TextLabel4;
  QLineEdit* LineEdit4;  // End
  QComboBox* ComboBox1;  // line width
  QComboBox* ComboBox2;  // line style
  QComboBox* ComboBox3;  // "No Labels", "Labels"
  QComboBox* ComboBox4;  // "automatic", colours 0..31
  QLabel* TextLabel5;
  QSpinBox* SpinBox1;        // label size
  QCheckBox* CheckBox1;      // "Apply to All Windows"
  QPushButton* PushButton5;  // "Help"
  QPushButton* PushButton1;  // "OK"
  QPushButton* PushButton2;  // "Cancel"

 public slots:
  virtual void lbAlready();
  virtual void processAdd();
  virtual void processCancel();
  virtual void processDelete();
  virtual void processHelp();
  virtual void processOK();
};

// DlgParamBlock in: window the window number, mode the view mode (SCATTER,
// SECTION or SURFACE), ptr1 the collection, text2 the palette folder.
// Out: result 1 when a level was added, replaced or deleted or a window
// changed. Opening it for a window that is not VG gridded sets the window's
// outlier exclusion off at once.
class doptpropertiesDlg : public doptproperties {
  Q_OBJECT

 public:
  doptpropertiesDlg(ViewModel& model, QWidget* parent = nullptr);

  const std::vector<ContourLevelDef>& levels() const { return levels_; }
  // The windows OK changed, to be drawn again.
  const RedrawRequest& changedWindows() const { return changedWindows_; }

 public slots:
  void lbAlready() override;
  void processAdd() override;
  void processCancel() override;
  void processDelete() override;
  void processHelp() override;
  void processOK() override;
  void updateAlready();
  void updateNew();

 private:
  void writeLevel(float value, const ContourLevelDef& attributes);

  ViewModel& model_;
  int index_;  // 0-based
  int viewMode_;
  RCollection* collection_;
  WindowSettings* window_;
  GriddingProperties* gridding_;
  std::vector<ContourLevelDef> levels_;  // the working list
  bool changed_ = false;
  RedrawRequest changedWindows_;
};

}  // namespace qel
