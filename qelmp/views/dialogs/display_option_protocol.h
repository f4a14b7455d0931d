#pragma once
// How the display-option dialogs write back: each field compared with the
// control's value and written only when it differs, over the target windows
// (the dialog's own window, or every window of the view mode), a window with
// a difference counted as changed and named for its redraw.
#include <cstddef>
#include <functional>
#include <string>

namespace qel {

struct RedrawRequest;
struct ViewModel;
struct WindowSettings;

// Plot modes of a window as the display options set them (3, old dots, is read as 0).
inline constexpr int kPlotDots = 0;
inline constexpr int kPlotQuickGridding = 1;
inline constexpr int kPlotVGGridding = 2;
inline constexpr int kPlotOldDots = 3;
inline constexpr int kPlotNumbers = 4;
inline constexpr int kPlotArrows = 6;

// Writes value into slot when they differ; 1 for a write.
template <class T, class V>
int storeIfDiffers(T& slot, V value) {
  if (slot == static_cast<T>(value)) return 0;
  slot = static_cast<T>(value);
  return 1;
}

// Writes text, cut to the field of size bytes, into a text field that
// differs from it; 1 for a write.
int storeTextIfDiffers(char* field, size_t size, const std::string& text);

// Visits window index + 1 of the mode in model, or with all every window 1..count;
// visit returns the number of differences it wrote into window n (or a
// positive number for a window changed otherwise). Returns the number of
// windows changed, which are added to changedWindows.
int updateTargetWindows(ViewModel& model, int mode, int index, bool all, RedrawRequest& changedWindows,
                        const std::function<int(WindowSettings&, int n)>& visit);

}  // namespace qel
