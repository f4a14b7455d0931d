#pragma once
// Pieces the property forms of the graphics objects share: right-aligned
// labels, named widgets, and the three check boxes every object shows
// ("pre-data plot", "clip to window", "allow dragging") with the body
// fields behind them.
#include <QString>
#include <cstdint>

#include "qelmp/common/widget_fwd.h"

class QDialog;
class QBoxLayout;
class QGridLayout;
class QWidget;

namespace qel {

QLabel* formLabel(QWidget* parent, const char* name, const char* text);
QLineEdit* formLineEdit(QWidget* parent, const char* name);
QComboBox* formCombo(QWidget* parent, const char* name);
QCheckBox* formCheckBox(QWidget* parent, const char* name, const char* text);
QGroupBox* formGroup(QWidget* parent, const char* name, const char* title);
// A label and its field in a row of a grid, from column.
void addLabelled(QGridLayout* grid, int row, int column, QLabel* label, QWidget* field);
// The "Position" box with its X and Y fields LEXPos and LEYPos.
QGroupBox* positionBox(QWidget* parent, QLineEdit** x, QLineEdit** y);
// The row of the three flag boxes CheckBox1..3 ("pre-data plot", "clip to
// window", "allow dragging") added to layout.
void addFlagRow(QWidget* parent, QBoxLayout* layout, QCheckBox** preData, QCheckBox** clip, QCheckBox** dragging);

// The combos of a line's width, style and colour (LineWidth, styleName and
// LineColor) in group, one after another in layout.
void addLineCombos(QGroupBox* group, QBoxLayout* layout, const char* styleName, QComboBox** width, QComboBox** style,
                   QComboBox** colour);

// The OK and Cancel buttons under the form, OK the default; Cancel rejects.
void addOkCancelRow(QDialog* dialog, QBoxLayout* layout, const char* okName, const char* cancelName,
                    QPushButton** ok, QPushButton** cancel);

// The check boxes of an object's drawing order, clip and drag flags.
struct ObjectFlagBoxes {
  QCheckBox* preData;   // on when iOrder is 0
  QCheckBox* clip;      // on when clip is set
  QCheckBox* dragging;  // on when isFixed is 0
};
void showObjectFlags(const ObjectFlagBoxes& boxes, int16_t iOrder, int32_t clip, int16_t isFixed);
void storeObjectFlags(const ObjectFlagBoxes& boxes, int16_t& iOrder, int32_t& clip, int16_t& isFixed);

// The last palette colour the colour choosers offer.
inline constexpr int kLastObjectColour = 31;

// The eight symbol kinds as the dialogs name them.
inline constexpr const char* kSymbolNames[8] = {"Dots", "Squares", "Diamonds", "Triangles",
                                                "InvTriangles", "Stars", "Xs", "Crosses"};
void fillSymbolCombo(QComboBox* combo, int symbolNo);

// An integer field's text ("%d"), and its number when the text reads as
// one (the old value otherwise).
QString intText(int value);
int intOf(const QLineEdit* field, int old);

}  // namespace qel
