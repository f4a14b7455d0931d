#pragma once
// Buttons and button rows of the collection store's dialog forms.
#include <initializer_list>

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

// A row: the left buttons, a stretch, the right buttons.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> left, std::initializer_list<QPushButton*> right);

}  // namespace qel
