/*
 * Builds the fixed-size form for composing a layer set: a Selected list on the left, an Available
 * list with line and fill choices on the right, and buttons to move entries between them. The
 * constructor creates the widgets and then connects their signals to virtual slots, so a subclass
 * supplies the behaviour by overriding the slots and needs no connections of its own. The slot
 * bodies here only log a warning. Leaving by any way but OK goes through reject(), which calls
 * processCancel() before the dialog closes.
 */
#include "qelmp/views/map/dialogs/composemaplayers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

composemaplayers::composemaplayers(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "composemaplayers", modal, 510, 365, "Compose Map Layers");
  GroupBox1 = formGroupBox(this, "GroupBox1", "Selected", 10, 10, 200, 305);
  ListBox1 = formListBox(GroupBox1, "ListBox1", 10, 25, 180, 230, true);
  PushButton6 = makeButton(GroupBox1, "PushButton6", "Default Setting", 10, 265, 180);
  PushButton4 = makeButton(this, "PushButton4", "<<", 220, 110, 60);
  PushButton5 = makeButton(this, "PushButton5", ">>", 220, 150, 60);
  GroupBox2 = formGroupBox(this, "GroupBox2", "Available", 290, 10, 210, 305);
  ListBox2 = formListBox(GroupBox2, "ListBox2", 10, 25, 190, 130, true);
  // Positions count from the parent's corner: GroupBox3 at (10, 160) in GroupBox2 at (290, 10)
  // lies at (300, 170) of the dialog, so moving GroupBox2 takes the line and fill choices with it.
  GroupBox3 = formGroupBox(GroupBox2, "GroupBox3", "Line", 10, 160, 190, 90);
  ComboBox1 = formComboBox(GroupBox3, "ComboBox1", 10, 20, 80);
  ComboBox2 = formComboBox(GroupBox3, "ComboBox2", 100, 20, 80);
  ComboBox3 = formComboBox(GroupBox3, "ComboBox3", 10, 55, 170);
  GroupBox4 = formGroupBox(GroupBox2, "GroupBox4", "Fill", 10, 250, 190, 50);
  ComboBox4 = formComboBox(GroupBox4, "ComboBox4", 10, 20, 170);
  PushButton1 = makeButton(this, "PushButton1", "Help", 10, 327);
  PushButton2 = makeButton(this, "PushButton2", "OK", 310, 327);
  PushButton3 = makeButton(this, "PushButton3", "Cancel", 410, 327);
  PushButton2->setDefault(true);

  // The slots are virtual, so these connections reach a subclass's overrides although they are
  // made while only the base part exists. The first click of a double click also sends
  // itemClicked, so processSelected has run before processDelete.
  connect(ListBox1, &QListWidget::itemClicked, this, &composemaplayers::processSelected);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &composemaplayers::processDelete);
  connect(ListBox2, &QListWidget::itemClicked, this, &composemaplayers::processAvailable);
  connect(ListBox2, &QListWidget::itemDoubleClicked, this, &composemaplayers::processAdd);
  connect(PushButton4, &QPushButton::clicked, this, &composemaplayers::processAdd);
  connect(PushButton5, &QPushButton::clicked, this, &composemaplayers::processDelete);
  connect(PushButton6, &QPushButton::clicked, this, &composemaplayers::setDefaults);
  connect(PushButton1, &QPushButton::clicked, this, &composemaplayers::processHelp);
  // Qt calls the slots of one signal in the order they were connected: processOK must stay ahead
  // of accept, so that the result is stored before the dialog closes.
  connect(PushButton2, &QPushButton::clicked, this, &composemaplayers::processOK);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton3, &QPushButton::clicked, this, &QDialog::reject);
  setTabChain({ListBox1, PushButton6, PushButton4, PushButton5, ListBox2, ComboBox1, ComboBox2, ComboBox3, ComboBox4,
              PushButton2, PushButton3, PushButton1});
}

// Cancel, Escape and the close button all leave through here.
void composemaplayers::reject() {
  // Undoing comes first, while the dialog is still open; a caller waiting for it to close then
  // finds the old state already back.
  processCancel();
  QDialog::reject();
}

void composemaplayers::processSelected() { qWarning("composemaplayers::processSelected(): Not implemented yet!"); }
void composemaplayers::processAvailable() { qWarning("composemaplayers::processAvailable(): Not implemented yet!"); }
void composemaplayers::processAdd() { qWarning("composemaplayers::processAdd(): Not implemented yet!"); }
void composemaplayers::processDelete() { qWarning("composemaplayers::processDelete(): Not implemented yet!"); }
void composemaplayers::setDefaults() { qWarning("composemaplayers::setDefaults(): Not implemented yet!"); }
void composemaplayers::processHelp() { qWarning("composemaplayers::processHelp(): Not implemented yet!"); }
void composemaplayers::processOK() { qWarning("composemaplayers::processOK(): Not implemented yet!"); }
void composemaplayers::processCancel() { qWarning("composemaplayers::processCancel(): Not implemented yet!"); }
void composemaplayers::updateAlready() { qWarning("composemaplayers::updateAlready(): Not implemented yet!"); }
void composemaplayers::updateAvailable() { qWarning("composemaplayers::updateAvailable(): Not implemented yet!"); }

}  // namespace qel
