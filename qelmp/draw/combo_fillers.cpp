/*
 * Refills combo boxes from name tables or a range of colours, each time in the order clear,
 * append, select. The index to select is a position in the finished list, so leading entries shift
 * it: with "automatic" and "none" shown and first 0, colour 5 stands at position 7.
 */
#include "qelmp/draw/combo_fillers.h"

#include <QComboBox>
#include <QString>
#include <QStringLiteral>

#include "bromlet/constants.h"
#include "qelmp/draw/colour_list_item.h"
#include "qelmp/draw/postscript.h"

namespace qel {
namespace {

template <size_t N, size_t M>
void fillNames(QComboBox* combo, int withNone, const char (&names)[N][M], int current) {
  combo->clear();
  if (withNone) combo->addItem(QStringLiteral("none"));
  for (const char* name : names) combo->addItem(QString::fromLatin1(name));
  // Selected last, because Qt selects the first entry by itself when one is added to an empty
  // combo.
  combo->setCurrentIndex(current);
}

}  // namespace

void fillColorCombo(QComboBox* combo, const char* paletteFile, int first, int last, int withNone, int withAutomatic,
                    int showNumbers, int current) {
  // The palette must be in place first: addColourItem renders each icon at once from the colour
  // table.
  LoadPaletteFile(paletteFile);
  combo->clear();
  if (withAutomatic) addColourItem(*combo, kColourAutomatic, 1);
  if (withNone) addColourItem(*combo, kColourNone, 1);
  for (int index = first; index <= last; ++index) addColourItem(*combo, index, showNumbers);
  combo->setCurrentIndex(current);
}

void fillLineStyleCombo(QComboBox* combo, int withNone, int current) {
  fillNames(combo, withNone, bromlet::szlStyle, current);
}

void fillLineWidthCombo(QComboBox* combo, int withNone, int current) {
  fillNames(combo, withNone, bromlet::szlWidth, current);
}

void fillHAlignCombo(QComboBox* combo, int current) {
  static const char kNames[3][7] = {"left", "center", "right"};
  fillNames(combo, 0, kNames, current);
}

void fillVAlignCombo(QComboBox* combo, int current) {
  static const char kNames[3][7] = {"top", "center", "bottom"};
  fillNames(combo, 0, kNames, current);
}

}  // namespace qel
