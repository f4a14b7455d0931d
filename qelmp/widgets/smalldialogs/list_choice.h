#pragma once
// What the user chose in a list of a dialog. Qt makes the first item of a
// list current when the keyboard focus enters it (Tab), without selecting
// it: that chooses nothing. A choice is a selected item: one the user
// clicked or reached with the keys that select (arrows, Space), or the one
// a dialog starts with.
class QListWidget;

namespace qel {

// The row of the selected item of a single-selection list; -1 when no item
// is selected.
int chosenRow(const QListWidget& list);

}  // namespace qel
