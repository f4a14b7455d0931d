#pragma once
// The entry of every colour chooser: a swatch of one colour-table entry,
// optionally labelled with its index, or one of the special entries "none"
// (-1) and "automatic" (-2). A colour combo keeps the index and the label
// switch of each entry in the item roles below; ColourSwatchDelegate paints
// the popup list from them, and the closed combo shows the swatch as the
// entry's icon beside its text.
#include <QModelIndex>
#include <QSize>
#include <QString>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

class QComboBox;
class QPainter;

namespace qel {

inline constexpr int kColourIndexRole = Qt::UserRole;
inline constexpr int kShowColourLabelRole = Qt::UserRole + 1;
inline constexpr int kColourNone = -1;
inline constexpr int kColourAutomatic = -2;

class RColorListBoxItem {
 public:
  RColorListBoxItem(int colourIndex, int showLabel) : colourIndex_(colourIndex), showLabel_(showLabel) {}

  // 0.4 cm in pixels of the current y axis system.
  static int height();
  // The list's visible width less 2; 200 while the list is narrower than 10.
  static int width(int visibleWidth);
  // The swatch in a w x h box at the painter's origin.
  void paint(QPainter& painter, int w, int h) const;
  // What paint writes over the swatch: "%d" of a palette entry when the
  // label is on, "none", "automatic", or nothing.
  QString label() const;

 private:
  bool inPalette() const;

  int colourIndex_;
  int showLabel_;
};

// Paints the entries of a colour combo's list as RColorListBoxItem swatches.
class ColourSwatchDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Appends the item of a colour index to combo (its delegate made a swatch
// painter on first use).
void addColourItem(QComboBox& combo, int colourIndex, int showLabel);

}  // namespace qel
