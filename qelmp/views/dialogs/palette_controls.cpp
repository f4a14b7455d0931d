/*
 * Keeps a palette combo and a list of colour combos in step with one palette name. The name gives
 * a file path that feeds each refill of the colour combos, so it has to be up to date before they
 * are filled. show() loads the controls from a record, paletteChosen() follows a new choice, and
 * store() writes the combos' state back and counts the differences. Further colour combos have to
 * be added before show() to be filled by it.
 */
#include "qelmp/views/dialogs/palette_controls.h"

#include <QComboBox>
#include <QDir>
#include <QString>
#include <QStringList>
#include <utility>

#include "platform/latin1.h"
#include "platform/qt_paths.h"
#include "qelmp/draw/combo_fillers.h"
#include "qelmp/views/dialogs/display_option_protocol.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

constexpr int kDefaultAxisColour = 0;
constexpr int kDefaultBackground = 31;

QString withoutExtension(const QString& name) {
  // Only the last dot counts: "a.b.pal" becomes "a.b".
  const int dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.left(dot);
}

// Fills combo with the "*.pal" files of paletteDir (sorted by name, case
// ignored) and selects current, else the default palette "Qel.pal", else the
// first; stripExtension lists and compares names without ".pal".
// defaultIndex receives the default palette's position.
void fillPaletteCombo(QComboBox& combo, const std::string& paletteDir, const std::string& current,
                      bool stripExtension, int& defaultIndex) {
  const QStringList files = QDir(platform::pathToQString(paletteDir), "*.pal", QDir::Name | QDir::IgnoreCase,
                                 QDir::AllEntries)
                                .entryList();
  combo.clear();
  defaultIndex = 0;
  QString wanted = platform::toQString(current);
  if (stripExtension) wanted = withoutExtension(wanted);
  int selected = -1;
  for (int i = 0; i < files.size(); ++i) {
    const QString shown = stripExtension ? withoutExtension(files[i]) : files[i];
    combo.addItem(shown);
    // The wanted name has to match in case, while the default is found in any case. Without a
    // match selected stays -1 and the default's position is taken, or 0 when there is no default
    // either.
    if (shown == wanted) selected = i;
    if (withoutExtension(files[i]).toLower() == "qel") defaultIndex = i;
  }
  combo.setCurrentIndex(selected >= 0 ? selected : defaultIndex);
}

}  // namespace

std::string paletteFileIn(const std::string& folder, const std::string& name) {
  // The folder is joined as it is, so it has to bring its own trailing separator. An empty name
  // yields the folder alone.
  std::string path = folder + name;
  if (!name.empty() && platform::toQString(name).toLower().indexOf(".pal") < 0) path += ".pal";
  return path;
}

PaletteControls::PaletteControls(QComboBox* palette, QComboBox* axis, QComboBox* background, std::string folder)
    : palette_(palette), folder_(std::move(folder)) {
  // Axis and background take slots 0 and 1, which other methods address by number, so further
  // combos may only follow them.
  colours_.push_back({axis, 0, 31, 1});
  colours_.push_back({background, 0, 31, 1});
}

void PaletteControls::addColourCombo(QComboBox* combo, int first, int last, int withNone) {
  colours_.push_back({combo, first, last, withNone});
}

void PaletteControls::fillColours() {
  const std::string path = palettePath();
  for (const ColourCombo& c : colours_) {
    // Read before the refill replaces the entries.
    const int position = c.combo->currentIndex();
    fillColorCombo(c.combo, path.c_str(), c.first, c.last, c.withNone, 0, 0, position);
  }
}

void PaletteControls::show(const WindowSettings& w) { show(w.palette, w.axisColor, w.backgroundColor); }

void PaletteControls::show(const char* palette, int axisColor, int backgroundColor) {
  fillPaletteCombo(*palette_, folder_, palette, true, defaultIndex_);
  // Has to be set before palettePath(), which is built from it.
  name_ = palette;
  const std::string path = palettePath();
  for (const ColourCombo& c : colours_) fillColorCombo(c.combo, path.c_str(), c.first, c.last, c.withNone, 0, 0, 0);
  // Position 0 is "none", so colour n sits at n + 1: -1 selects position 0 and 31 selects 32.
  selectColour(colours_[0].combo, axisColor + 1);
  selectColour(colours_[1].combo, backgroundColor + 1);
}

void PaletteControls::selectColour(QComboBox* combo, int position) { combo->setCurrentIndex(position); }

std::string PaletteControls::chosenName() const {
  // Without any palette file in the folder the window keeps its palette.
  if (palette_->count() == 0) return name_;
  return platform::fromQString(palette_->currentText()) + ".pal";
}

void PaletteControls::paletteChosen() {
  name_ = chosenName();
  fillColours();
}

void PaletteControls::setDefaults() {
  palette_->setCurrentIndex(defaultIndex_);
  // The colour positions go in before paletteChosen(), whose refill carries them over to the
  // default palette.
  selectColour(colours_[0].combo, kDefaultAxisColour + 1);
  selectColour(colours_[1].combo, kDefaultBackground + 1);
  paletteChosen();
}

int PaletteControls::axisColor() const { return colours_[0].combo->currentIndex() - 1; }
int PaletteControls::backgroundColor() const { return colours_[1].combo->currentIndex() - 1; }

int PaletteControls::store(WindowSettings& w, bool& paletteChanged) const {
  return store(w.palette, sizeof w.palette, w.axisColor, w.backgroundColor, paletteChanged);
}

int PaletteControls::store(char* palette, size_t paletteSize, int32_t& axis, int32_t& background,
                           bool& paletteChanged) const {
  int differences = storeTextIfDiffers(palette, paletteSize, chosenName());
  // Taken before the colours add to the count, so it speaks for the palette alone.
  paletteChanged = differences != 0;
  differences += storeIfDiffers(axis, axisColor());
  differences += storeIfDiffers(background, backgroundColor());
  return differences;
}

}  // namespace qel
