#pragma once
// What the user chose in a list of a dialog. Qt makes the first item of a
// list current when the keyboard focus enters it (Tab), without selecting
// it: that chooses nothing. A choice is a selected item: one the user
// clicked or reached with the keys that select (arrows, Space), or the one
// a dialog starts with.
class QListWidget;
class QPushButton;

namespace qel {

// The row of the selected item of a single-selection list; -1 when no item
// is selected.
int chosenRow(const QListWidget& list);

// Keeps ok disabled while nothing of list is chosen, for a dialog whose OK
// takes the chosen row: an OK that could choose nothing is not offered,
// however the focus frame lies.
void enableWhileChosen(QListWidget& list, QPushButton& ok);

}  // namespace qel
