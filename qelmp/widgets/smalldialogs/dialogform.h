#pragma once
// What the forms of the program's dialogs set up the same way: object
// name, modality, initial size and caption; push buttons; and panes of a
// titled list with one button under it.
#include <QDialog>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace qel {

void initDialogForm(QDialog& dialog, const char* name, bool modal, int width, int height, const char* caption);

// A push button of the standard size (w x 28) at (x, y).
QPushButton* makeButton(QWidget* parent, const char* name, const char* text, int x, int y, int w = 90);

// A group box titled `title` at (x, y), w x 290, holding a list and a
// button (`buttonText`) under it.
struct ListPane {
  QGroupBox* group;
  QListWidget* list;
  QPushButton* button;
};
ListPane makeListPane(QWidget* parent, const char* title, const char* buttonText, int x, int y, int w);

}  // namespace qel
