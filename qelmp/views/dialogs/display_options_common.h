#pragma once
// What the display-options dialogs of data windows (dopt1, dopt2, dopt3)
// show and do alike: the caption, the palette with the axis and background
// colours, the dot preview, and the check boxes "Apply to All Windows",
// "Draw Grid" and "Automatic Axis Labels", written back over the target
// windows together with each dialog's own fields.
#include <functional>
#include <memory>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/redraw/redraw_request.h"

class QDialog;

namespace qel {

class PaletteControls;
class UserDrawnWidget;
struct ViewModel;
struct WindowSettings;

// The widgets of those controls in one dialog's form.
struct GeneralControls {
  QDialog* dialog;
  QComboBox* palette;
  QComboBox* axisColour;
  QComboBox* background;
  QFrame* previewFrame;
  QCheckBox* applyToAll;
  QCheckBox* grid;
  QCheckBox* automaticLabels;
};

// DlgParamBlock in: window the window number, mode the view mode, text2 the
// palette folder.
class DisplayOptionsCommon {
 public:
  DisplayOptionsCommon(ViewModel& model, const GeneralControls& controls);
  ~DisplayOptionsCommon();

  ViewModel& model() { return model_; }
  WindowSettings& window() { return *window_; }
  int windowNumber() const { return index_ + 1; }
  int viewMode() const { return viewMode_; }
  PaletteControls& palette() { return *palette_; }
  UserDrawnWidget* preview() const { return preview_; }

  // The palette, colours and check boxes from the window.
  void showGeneral();
  // "Default Settings" of the palette, colours and check boxes.
  void setGeneralDefaults();
  void showPreview(int colour, int size);
  // Writes the general fields and, by style, the dialog's own fields into
  // the target windows that accepts admits (all when it is empty); style
  // gets window n and whether its palette changed, and returns the
  // differences it wrote. Sets the block's result to 1 when a window
  // changed (else 0) and returns the number of windows changed.
  int store(const std::function<int(WindowSettings& w, int n, bool paletteChanged)>& style,
            const std::function<bool(const WindowSettings&)>& accepts = {});
  // The windows the dialog changed, to be drawn again; a sub-dialog's
  // changes are added.
  const RedrawRequest& changedWindows() const { return changed_; }
  void addChanged(const RedrawRequest& changed) { changed_ |= changed; }

 private:
  ViewModel& model_;
  GeneralControls controls_;
  int index_;  // 0-based
  int viewMode_;
  WindowSettings* window_;
  std::unique_ptr<PaletteControls> palette_;
  UserDrawnWidget* preview_;
  RedrawRequest changed_;
};

}  // namespace qel
