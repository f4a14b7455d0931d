#pragma once
// The section of the SECTION view mode: whether it is set up with the
// stations of its band, whether its definition changed since it was saved,
// its set-up from the definition, the quiet reload after a full map pass,
// the question to save a changed one and its undefinition. The definition
// itself lives in the view model.
#include <functional>

namespace qel {

class CurrentStation;
class RCollection;
class RunStatus;
class ViewHost;
struct ViewModel;

class SectionController {
 public:
  // Clears the canvas and marks every window for redrawing; redrawNow 1
  // draws the map again at once.
  using ResetWindows = std::function<void(int redrawNow)>;

  SectionController(ViewHost& host, RunStatus& run, RCollection& collection, ViewModel& model, CurrentStation& current,
                    ResetWindows resetWindows);
  SectionController(const SectionController&) = delete;
  SectionController& operator=(const SectionController&) = delete;

  // Whether the section is set up: its stations are the picked stations.
  bool ready() const { return ready_; }
  void setReady(bool ready) { ready_ = ready; }
  // Whether the definition changed since it was saved or loaded.
  bool changed() const { return changed_; }
  void setChanged(bool changed) { changed_ = changed; }
  // Neither set up nor changed: the collection it belonged to is gone.
  void forget() { ready_ = changed_ = false; }

  // Offers to save a changed, set-up section of the SECTION mode (ask 0:
  // straight to the file choice); 1 when the user cancelled the question.
  int askSave(int ask);
  // Finds the stations of the section's band, writes them sorted along the
  // section as the picked stations, builds the bottom and fits variable 0
  // and the section windows' x ranges; interactive 1 reports a failure in
  // a message box and undefines the section, 0 (the quiet reload after a
  // full map pass) keeps the definition for the next pass.
  void setup(int interactive);
  // Sets the section up again from its file (or from its unsaved definition);
  // 1 when it is set up.
  int reload();
  // Loads the definition from the section's file; true when a spine point
  // lies in the map domain. Set up only when true.
  bool loadFile();
  // Offers to save a changed section, then clears the definition, the
  // section's stations and the windows; false when the user cancelled.
  bool undefine();
  // Samples of the section's stations, as the set-up counted them.
  int sampleCount() const;

 private:
  ViewHost& host_;
  RunStatus& run_;
  RCollection& collection_;
  ViewModel& model_;
  CurrentStation& current_;
  ResetWindows resetWindows_;
  bool ready_ = false;
  bool changed_ = false;
};

}  // namespace qel
