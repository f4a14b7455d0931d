#pragma once
// The "General" controls every display-options dialog of a data window
// shares: the palette combo, and the colour combos filled with the colours
// of the chosen palette. Choosing another palette refills those combos,
// each keeping the position it had.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;

namespace qel {

struct WindowSettings;

// Path of a palette file name in the palette folder (".pal" added when missing).
std::string paletteFileIn(const std::string& folder, const std::string& name);

class PaletteControls {
 public:
  // axis and background: "none", then colours 0..31.
  PaletteControls(QComboBox* palette, QComboBox* axis, QComboBox* background, std::string folder);

  // A further colour combo of the palette: colours first..last, "none" first when withNone.
  void addColourCombo(QComboBox* combo, int first, int last, int withNone);

  // The palette combo from the folder with the window's palette; the colour
  // combos at the positions given (axis and background from the window).
  void show(const WindowSettings& w);
  // The same for any record with a palette, an axis and a background colour.
  void show(const char* palette, int axisColor, int backgroundColor);
  void selectColour(QComboBox* combo, int position);
  // The palette of the combo: name and path rebuilt, colour combos refilled.
  void paletteChosen();
  // The default palette, axis colour 0 and background 31 (then paletteChosen).
  void setDefaults();

  std::string paletteName() const { return name_; }
  std::string palettePath() const { return paletteFileIn(folder_, name_); }
  int axisColor() const;
  int backgroundColor() const;
  // Compares and writes palette, axis colour and background of w; the
  // number of differences. paletteChanged tells whether the palette was one.
  int store(WindowSettings& w, bool& paletteChanged) const;
  int store(char* palette, size_t paletteSize, int32_t& axisColor, int32_t& backgroundColor,
            bool& paletteChanged) const;

 private:
  struct ColourCombo {
    QComboBox* combo;
    int first, last, withNone;
  };
  void fillColours();
  std::string chosenName() const;

  QComboBox* palette_;
  std::vector<ColourCombo> colours_;
  std::string folder_;
  std::string name_;
  int defaultIndex_ = 0;
};

}  // namespace qel
