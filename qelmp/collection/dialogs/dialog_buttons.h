#pragma once
// Buttons and button rows of the collection store's dialog forms.
#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace qel {

// A push button with its object name.
QPushButton* namedButton(QWidget* parent, const char* name, const char* text);

// A row: the left buttons, a stretch, the right buttons.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> left, std::initializer_list<QPushButton*> right);

}  // namespace qel
