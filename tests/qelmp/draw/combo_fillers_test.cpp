// The combo fillers of the property dialogs and the colour swatches their
// colour combos paint.
#include "qelmp/draw/combo_fillers.h"

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QRgb>
#include <QStringList>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "qelmp/draw/colour_list_item.h"
#include "qelmp/draw/drawing_state.h"
#include "tests/qelmp/draw/canvas_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// One combo box serves all fill calls of a test. The tests refill it without clearing it and
// expect exact entry counts, so a filler has to replace the old entries instead of appending to
// them.
class ComboFillerTest : public CanvasTest {
 protected:
  QComboBox combo;
  QStringList texts() const {
    QStringList list;
    for (int i = 0; i < combo.count(); ++i) list << combo.itemText(i);
    return list;
  }
  // Reads the colour index stored behind the entry, not its position or text. An entry without
  // such a value would also read as 0, which is a real colour index.
  int colourAt(int position) const { return combo.itemData(position, kColourIndexRole).toInt(); }
};

// The flags stand in the order of the filler's arguments, none before automatic, while the
// finished list shows automatic first.
struct ColourComboCase {
  int first, last, withNone, withAutomatic, current;
  // Length of the colour range plus the special entries: 0..31 with both flags gives 32 + 2 = 34.
  int entries;
  std::vector<int> leading;  // colour indices of the first entries
  int selected;
};

TEST_F(ComboFillerTest, ColourComboListsSpecialEntriesThenTheColours) {
  // The current value is a position in the finished list, not a colour index: with automatic in
  // front, 1 selects colour 0, and 33 in the list of 34 selects colour 31.
  const ColourComboCase cases[] = {
      {0, 15, 0, 1, 1, 17, {kColourAutomatic, 0, 1}, 1},
      {0, 31, 1, 0, 0, 33, {kColourNone, 0, 1}, 0},
      {0, 31, 1, 1, 33, 34, {kColourAutomatic, kColourNone, 0}, 33},
      {5, 3, 1, 1, 0, 2, {kColourAutomatic, kColourNone}, 0},  // first > last: the special entries only
      {0, 15, 0, 0, 8, 16, {0, 1, 2}, 8},
  };
  for (const ColourComboCase& c : cases) {
    fillColorCombo(&combo, "none.pal", c.first, c.last, c.withNone, c.withAutomatic, 0, c.current);
    ASSERT_EQ(combo.count(), c.entries) << c.first << ".." << c.last;
    for (size_t i = 0; i < c.leading.size(); ++i) EXPECT_EQ(colourAt(static_cast<int>(i)), c.leading[i]) << i;
    EXPECT_EQ(combo.currentIndex(), c.selected);
  }
  // The seventh argument puts numbers on the colours. The special entries carry their words even
  // when it is 0.
  fillColorCombo(&combo, "none.pal", 0, 3, 1, 1, 0, 0);
  EXPECT_EQ(texts(), QStringList({"automatic", "none", "", "", "", ""})) << "swatches without numbers";
  fillColorCombo(&combo, "none.pal", 0, 3, 0, 0, 1, 2);
  EXPECT_EQ(texts(), QStringList({"0", "1", "2", "3"}));
  EXPECT_EQ(combo.currentText(), "2");
}

TEST_F(ComboFillerTest, ColourComboLoadsThePaletteOnlyWhenItIsNotTheCurrentOne) {
  TempDir dir;
  const std::string palette = dir.file("red.pal");
  std::string entries;
  for (int i = 0; i < 20; ++i) entries += std::to_string(i) + " 1.0 0.0 0.0\n";
  writeFile(palette, entries);
  fillColorCombo(&combo, palette.c_str(), 0, 15, 0, 0, 0, 0);
  EXPECT_EQ(mCGS.nPalEntries, 20);
  EXPECT_EQ(entry(7), qRgb(255, 0, 0));
  // Changing the table in memory makes a reload visible: reading the file again would put green
  // back to 0, so a surviving 200 shows that the second fill left the palette alone.
  Vcolor[7][1] = 200;  // not read again for the same file
  fillColorCombo(&combo, palette.c_str(), 0, 15, 0, 0, 0, 0);
  EXPECT_EQ(entry(7), qRgb(255, 200, 0));
}

TEST_F(ComboFillerTest, NameCombosListTheDrawingVocabulary) {
  // The second argument puts "none" in front and so shifts the positions: 3 is Medium here and
  // would be Thick without it.
  fillLineWidthCombo(&combo, 1, 3);
  EXPECT_EQ(texts(), QStringList({"none", "very Thin", "Thin", "Medium", "Thick", "very Thick", "extra Thick"}));
  EXPECT_EQ(combo.itemText(1), "very Thin");
  EXPECT_EQ(combo.currentIndex(), 3);
  fillLineWidthCombo(&combo, 0, 0);
  EXPECT_EQ(combo.count(), 6);
  fillLineStyleCombo(&combo, 0, 4);
  EXPECT_EQ(texts(), QStringList({"Solid", "Dashed", "Dotted", "DashDot", "DashDotDot"}));
  EXPECT_EQ(combo.currentText(), "DashDotDot");
  fillLineStyleCombo(&combo, 1, 0);
  EXPECT_EQ(combo.itemText(0), "none");
  fillHAlignCombo(&combo, 1);
  EXPECT_EQ(texts(), QStringList({"left", "center", "right"}));
  EXPECT_EQ(combo.currentIndex(), 1);
  fillVAlignCombo(&combo, 2);
  EXPECT_EQ(texts(), QStringList({"top", "center", "bottom"}));
  EXPECT_EQ(combo.currentIndex(), 2);
}

// The swatch painted on white.
class SwatchTest : public CanvasTest {
 protected:
  static constexpr int kW = 80;
  static constexpr int kH = 16;
  QImage swatch(int index, int showLabel) {
    QImage picture(kW, kH, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    RColorListBoxItem(index, showLabel).paint(painter, kW, kH);
    return picture;
  }
  // Writes straight into the global colour table that the swatch and entry() draw on, so it has to
  // run before the swatch is painted.
  void setEntry(int index, int r, int g, int b) {
    Vcolor[index][0] = static_cast<uint8_t>(r);
    Vcolor[index][1] = static_cast<uint8_t>(g);
    Vcolor[index][2] = static_cast<uint8_t>(b);
  }
};

TEST_F(SwatchTest, SizeFollowsTheYScaleAndTheListWidth) {
  EXPECT_EQ(RColorListBoxItem::height(), 16) << "0.4 cm at 40 pixels per cm";
  EXPECT_EQ(RColorListBoxItem::width(150), 148);
  EXPECT_EQ(RColorListBoxItem::width(9), 200) << "a list not yet shown";
}

TEST_F(SwatchTest, FilledWithItsEntryAndFramedInBlack) {
  setEntry(40, 10, 120, 230);
  const QImage picture = swatch(40, 0);
  // The mask drops the top byte, which is 0xFF in pixels read from an RGB32 image; without it
  // black would not compare equal to 0.
  EXPECT_EQ(picture.pixel(kW / 2, kH / 2) & 0xFFFFFF, entry(40) & 0xFFFFFF);
  EXPECT_EQ(picture.pixel(1, kH / 2) & 0xFFFFFF, 0u) << "frame from (1, 1)";
  // A rectangle starting at column 1 and 80 - 2 = 78 wide has its right line at 1 + 78 = 79, the
  // last column.
  EXPECT_EQ(picture.pixel(kW - 1, kH / 2) & 0xFFFFFF, 0u) << "frame w - 2 wide";
  EXPECT_EQ(picture.pixel(0, kH / 2) & 0xFFFFFF, 0xFFFFFFu);
}

// Text pixels blend the ink into the grey swatch: magenta ink (entry 15)
// lifts red over green, green ink (entry 0) green over red.
TEST_F(SwatchTest, LabelInkDependsOnHowDarkTheSwatchIs) {
  setEntry(15, 255, 0, 255);
  setEntry(0, 0, 255, 0);
  setEntry(3, 100, 100, 100);  // sum 300: dark
  setEntry(4, 100, 100, 101);
  // Counts pixels inside the frame that lean to one ink. A plain grey gives a difference of about
  // 0, while ink covering a share a of the pixel gives about 255 * a, so the limit of 30 ignores
  // coverage below roughly 12 %.
  const auto leaning = [](const QImage& picture, int towardsRed) {
    int n = 0;
    for (int y = 2; y < kH - 2; ++y)
      for (int x = 2; x < kW - 2; ++x) {
        const QRgb c = picture.pixel(x, y);
        n += (towardsRed ? qRed(c) - qGreen(c) : qGreen(c) - qRed(c)) > 30;
      }
    return n;
  };
  const QImage dark = swatch(3, 1);
  EXPECT_GT(leaning(dark, 1), 0);
  EXPECT_EQ(leaning(dark, 0), 0);
  const QImage light = swatch(4, 1);
  EXPECT_GT(leaning(light, 0), 0);
  EXPECT_EQ(leaning(light, 1), 0);
  EXPECT_EQ(leaning(swatch(3, 0), 1), 0) << "no label";
}

TEST_F(SwatchTest, EntriesOutsideThePaletteAreWhite) {
  // Indices start at 0, so the entry count itself is the first index past the end.
  const int beyond = mCGS.nPalEntries;
  const QImage picture = swatch(beyond, 1);
  EXPECT_EQ(picture.pixel(kW / 2, kH / 2) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(picture, swatch(beyond, 0)) << "no text although the label is on";
  EXPECT_TRUE(RColorListBoxItem(beyond, 1).label().isEmpty());
  EXPECT_EQ(RColorListBoxItem(kColourNone, 0).label(), "none") << "special entries always show their word";
  EXPECT_EQ(RColorListBoxItem(kColourAutomatic, 0).label(), "automatic");
  // The outline of a 78 by 14 rectangle takes 2 * 78 + 2 * 14 = 184 pixels; black beyond that has
  // to come from the letters.
  EXPECT_GT(countColour(swatch(kColourNone, 0), qRgb(0, 0, 0)), 2 * (kW - 2) + 2 * (kH - 2)) << "the word in black";
}

}  // namespace
}  // namespace qel::test
