/*
 * Lays out the variable choice form at fixed positions and connects its buttons to virtual slots.
 * The slots here only print a message; outvarselDlg overrides them with the real work, and fills
 * the list.
 */
#include "qelmp/io/export/dialogs/outvarsel.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <cstdio>

namespace qel {
namespace {

// The parent owns the button and deletes it with the form, so the pointers kept in the form need
// no cleanup.
QPushButton* button(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setGeometry(x, y, 140, 30);
  return b;
}

}  // namespace

outvarsel::outvarsel(QWidget* parent) : QDialog(parent) {
  setObjectName("outvarsel");
  setWindowTitle("Select Variables for Output");
  resize(351, 421);
  setModal(true);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setGeometry(10, 10, 331, 311);
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBox1->addItem("New Item");

  PushButton3 = button(this, "PushButton3", "Invert Selection", 10, 335);
  PushButton4 = button(this, "PushButton4", "Select All", 201, 335);
  PushButton1 = button(this, "PushButton1", "OK", 10, 377);
  PushButton2 = button(this, "PushButton2", "Cancel", 201, 377);

  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
  // Qt runs slots in the order they were connected: the choice must be stored before accept closes
  // the dialog. The call is virtual, so the override in a derived dialog is the one that runs.
  connect(PushButton1, &QPushButton::clicked, this, &outvarsel::processOK);
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton3, &QPushButton::clicked, this, &outvarsel::processInvert);
  connect(PushButton4, &QPushButton::clicked, this, &outvarsel::processAll);

  // The keyboard order starts at OK and ends at the list, unlike the order in which the widgets
  // were created.
  setTabOrder(PushButton1, PushButton2);
  setTabOrder(PushButton2, PushButton3);
  setTabOrder(PushButton3, PushButton4);
  setTabOrder(PushButton4, ListBox1);
}

void outvarsel::processOK() { std::fprintf(stderr, "outvarsel::processOK(): Not implemented yet!\n"); }
void outvarsel::processAll() { std::fprintf(stderr, "outvarsel::processAll(): Not implemented yet!\n"); }
void outvarsel::processInvert() { std::fprintf(stderr, "outvarsel::processInvert(): Not implemented yet!\n"); }

}  // namespace qel
