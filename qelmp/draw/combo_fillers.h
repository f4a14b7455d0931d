#pragma once
// The drawing vocabulary of the property dialogs in combo boxes: colours of
// a palette, line styles, line widths and text alignments. Each filler
// clears the combo, inserts its entries and selects current, so that an
// entry's position is the value a dialog stores (after the optional leading
// entries, which the dialog accounts for).
class QComboBox;

namespace qel {

// "automatic" (withAutomatic), "none" (withNone), then a swatch of each
// colour index first..last of paletteFile, labelled with its number when
// showNumbers is set. The palette is loaded unless it is the one loaded.
void fillColorCombo(QComboBox* combo, const char* paletteFile, int first, int last, int withNone, int withAutomatic,
                    int showNumbers, int current);
// "none" (withNone), then "Solid" .. "DashDotDot".
void fillLineStyleCombo(QComboBox* combo, int withNone, int current);
// "none" (withNone), then "very Thin" .. "extra Thick".
void fillLineWidthCombo(QComboBox* combo, int withNone, int current);
// "left", "center", "right".
void fillHAlignCombo(QComboBox* combo, int current);
// "top", "center", "bottom".
void fillVAlignCombo(QComboBox* combo, int current);

}  // namespace qel
