/*
 * Shows colour-table entries as framed swatches in colour combos. addColourItem stores an entry's
 * index and label switch under two item roles; the delegate reads them back for each row and
 * paints through a short-lived RColorListBoxItem. The popup list therefore follows the colour
 * table as it stands when painted, whereas the icon of the closed combo is a pixmap fixed when the
 * entry was added.
 */
#include "qelmp/draw/colour_list_item.h"

#include <QColor>
#include <QComboBox>
#include <QIcon>
#include <QModelIndex>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QSize>
#include <QStyleOptionViewItem>

#include "qelmp/draw/drawing_state.h"

namespace qel {
namespace {

// The swatch icon of the closed combo.
constexpr QSize kIconSize(40, 14);

// Text on a dark swatch (sum of the bytes at most 300) is entry 15, else entry 0.
constexpr int kDarkSwatchSum = 300;

}  // namespace

// The fraction is cut off: at 37 pixels per cm, 14.8 becomes 14.
int RColorListBoxItem::height() { return static_cast<int>(VY.pixPerPage * 0.4f); }

int RColorListBoxItem::width(int visibleWidth) { return visibleWidth < 10 ? 200 : visibleWidth - 2; }

// Guards the Vcolor lookup in paint; the special entries, being negative, fail it and get a white
// swatch.
bool RColorListBoxItem::inPalette() const { return colourIndex_ >= 0 && colourIndex_ < mCGS.nPalEntries; }

QString RColorListBoxItem::label() const {
  if (colourIndex_ == kColourNone) return QStringLiteral("none");
  if (colourIndex_ == kColourAutomatic) return QStringLiteral("automatic");
  if (inPalette() && showLabel_) return QString::number(colourIndex_);
  return {};
}

void RColorListBoxItem::paint(QPainter& painter, int w, int h) const {
  painter.save();
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  painter.setBrush(inPalette() ? tableColour(colourIndex_) : QColor(Qt::white));
  // A one-pixel pen draws the far edges at x + w, so a box 40 wide is framed from 1 to 39 and
  // stays inside.
  painter.drawRect(1, 1, w - 2, h - 2);
  const QString text = label();
  if (!text.isEmpty()) {
    QColor ink(Qt::black);
    if (inPalette()) {
      // Bytes 100, 100, 100 add up to 300 and still count as dark; one more and the text takes
      // entry 0.
      const int sum = Vcolor[colourIndex_][0] + Vcolor[colourIndex_][1] + Vcolor[colourIndex_][2];
      ink = tableColour(sum <= kDarkSwatchSum ? 15 : 0);
    }
    painter.setPen(QPen(ink, 1, Qt::SolidLine));
    painter.setBrush(ink);
    painter.drawText(5, h - 3, text);
  }
  painter.restore();
}

void ColourSwatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const RColorListBoxItem item(index.data(kColourIndexRole).toInt(), index.data(kShowColourLabelRole).toInt());
  painter->save();
  painter->translate(option.rect.topLeft());
  item.paint(*painter, option.rect.width(), option.rect.height());
  painter->restore();
}

QSize ColourSwatchDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // Without a widget the width counts as 0, which makes the hint 200 wide.
  const int visible = option.widget ? option.widget->width() : 0;
  return {RColorListBoxItem::width(visible), RColorListBoxItem::height()};
}

void addColourItem(QComboBox& combo, int colourIndex, int showLabel) {
  // The delegate's type marks a combo already set up, so later entries reuse it; the combo is its
  // parent and deletes it.
  if (!dynamic_cast<ColourSwatchDelegate*>(combo.itemDelegate())) {
    combo.setItemDelegate(new ColourSwatchDelegate(&combo));
    combo.setIconSize(kIconSize);
  }
  const RColorListBoxItem item(colourIndex, showLabel);
  QIcon icon;
  if (colourIndex >= 0) {
    QPixmap swatch(kIconSize);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    // The label is off here because the combo writes the entry's text beside the icon.
    RColorListBoxItem(colourIndex, 0).paint(painter, kIconSize.width(), kIconSize.height());
    painter.end();
    icon = QIcon(swatch);
  }
  combo.addItem(icon, item.label());
  const int row = combo.count() - 1;
  // The roles can be set only once the row exists, hence after addItem.
  combo.setItemData(row, colourIndex, kColourIndexRole);
  combo.setItemData(row, showLabel, kShowColourLabelRole);
}

}  // namespace qel
