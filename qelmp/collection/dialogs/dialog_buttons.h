#pragma once
// Buttons and button rows of the collection store's dialog forms.
#include <QRect>
#include <initializer_list>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QRect;
class QWidget;

namespace qel {

// A push button with its object name.
QPushButton* namedButton(QWidget* parent, const char* name, const char* text);

// The OK, Cancel and Help buttons of a form laid out by fixed geometry, by
// their object names; OK is the default button.
struct PlacedButtons {
  QPushButton* ok;
  QPushButton* cancel;
  QPushButton* help;
};
PlacedButtons placedButtons(QWidget* parent, const char* names[3], const QRect geometry[3]);

// The OK, Cancel and Help buttons of a form laid out by layouts, by their
// object names, in a row under `layout`: Help on the left, OK (the default
// button) and Cancel on the right. OK accepts the dialog before any slot
// the form connects to it afterwards.
void addOkCancelHelpRow(QDialog* dialog, QBoxLayout* layout, const char* const names[3], QPushButton** ok,
                        QPushButton** cancel, QPushButton** help);

// A row: the left buttons, a stretch, the right buttons.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> left, std::initializer_list<QPushButton*> right);

}  // namespace qel
