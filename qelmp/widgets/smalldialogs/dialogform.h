#pragma once
// What the forms of the program's dialogs set up the same way: object
// name, modality, initial size and caption; named widgets at fixed places,
// push buttons; and panes of a titled list with one button under it.
#include <QDialog>
#include <QObject>
#include <QPushButton>
#include <QWidget>
#include <utility>

#include "qelmp/common/widget_fwd.h"

namespace qel {

void initDialogForm(QDialog& dialog, const char* name, bool modal, int width, int height, const char* caption);
// A modal form laid out by layouts, which size it.
void initDialogForm(QDialog& dialog, const char* name, const char* caption);

// The program-wide warning of a form slot its Dlg class does not override:
// "<form>::<slot>(): Not implemented yet!", the form named by its object name.
void warnNotImplemented(const QObject& form, const char* slot);

// A widget of type W with its object name, for a form laid out by layouts.
template <class W>
W* makeNamedWidget(QWidget* parent, const char* name) {
  auto* widget = new W(parent);
  widget->setObjectName(name);
  return widget;
}

// A widget of type W with its object name at (x, y), w x h.
template <class W>
W* makeWidget(QWidget* parent, const char* name, int x, int y, int w, int h) {
  W* widget = makeNamedWidget<W>(parent, name);
  widget->setGeometry(x, y, w, h);
  return widget;
}

// A push button of the standard size (w x 28) at (x, y).
QPushButton* makeButton(QWidget* parent, const char* name, const char* text, int x, int y, int w = 90);
// The form's "OK" button made that way, its default button (Enter presses it).
QPushButton* makeOkButton(QWidget* parent, const char* name, int x, int y, int w = 90);

// Where a button of a row goes: its object name and left edge.
struct ButtonAt {
  const char* name;
  int x;
};
// The form's OK (default) and Cancel buttons at height y: OK runs the
// form's processOK and then accepts, Cancel rejects.
template <class Form>
std::pair<QPushButton*, QPushButton*> makeOkCancelButtons(Form* form, ButtonAt ok, ButtonAt cancel, int y) {
  QPushButton* okButton = makeOkButton(form, ok.name, ok.x, y);
  QPushButton* cancelButton = makeButton(form, cancel.name, "Cancel", cancel.x, y);
  QObject::connect(okButton, &QPushButton::clicked, form, &Form::processOK);
  QObject::connect(okButton, &QPushButton::clicked, form, &QDialog::accept);
  QObject::connect(cancelButton, &QPushButton::clicked, form, &QDialog::reject);
  return {okButton, cancelButton};
}

// A group box titled `title` at (x, y), w x 290, holding a list and a
// button (`buttonText`) under it.
struct ListPane {
  QGroupBox* group;
  QListWidget* list;
  QPushButton* button;
};
ListPane makeListPane(QWidget* parent, const char* title, const char* buttonText, int x, int y, int w);

}  // namespace qel
