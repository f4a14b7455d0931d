/*
 * Creates the standard Qt widgets for the map dialogs' forms, each under a given parent with an
 * object name and a fixed rectangle. The functions construct the widget and pass it through
 * placed(), then set the few properties that differ by kind. The parent owns the result, so
 * callers keep the pointer only for access and must not delete it.
 */
#include "qelmp/views/map/dialogs/map_form_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

namespace qel::mapform {
namespace {

constexpr int kRowHeight = 24;

// Hands back the pointer in its own type, so a caller can create, place and return a widget in one
// expression.
template <class W>
W* placed(W* widget, const char* name, int x, int y, int w, int h) {
  widget->setObjectName(name);
  widget->setGeometry(x, y, w, h);
  return widget;
}

}  // namespace

QLabel* label(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  return placed(new QLabel(QString::fromLatin1(text), parent), name, x, y, w, kRowHeight);
}

QLineEdit* lineEdit(QWidget* parent, const char* name, int x, int y, int w) {
  return placed(new QLineEdit(parent), name, x, y, w, kRowHeight);
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  return placed(new QCheckBox(QString::fromLatin1(text), parent), name, x, y, w, kRowHeight);
}

// The dialogs keep exactly one of their radio buttons checked themselves.
QRadioButton* radioButton(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  auto* button = placed(new QRadioButton(QString::fromLatin1(text), parent), name, x, y, w, kRowHeight);
  // Qt would otherwise keep one button checked among those sharing a parent. With this off, a
  // click on a checked button unchecks it, so the dialog has to set it again.
  button->setAutoExclusive(false);
  return button;
}

QComboBox* comboBox(QWidget* parent, const char* name, int x, int y, int w) {
  return placed(new QComboBox(parent), name, x, y, w, kRowHeight);
}

QSpinBox* spinBox(QWidget* parent, const char* name, int min, int max, int x, int y, int w) {
  auto* spin = placed(new QSpinBox(parent), name, x, y, w, kRowHeight);
  // Qt moves the value into the new range: a fresh box starts at 0, and a range of 5 to 50 raises
  // it to 5.
  spin->setRange(min, max);
  return spin;
}

QGroupBox* groupBox(QWidget* parent, const char* name, const char* title, int x, int y, int w, int h) {
  return placed(new QGroupBox(QString::fromLatin1(title), parent), name, x, y, w, h);
}

QListWidget* listBox(QWidget* parent, const char* name, int x, int y, int w, int h, bool extended) {
  auto* list = placed(new QListWidget(parent), name, x, y, w, h);
  list->setSelectionMode(extended ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  return list;
}

}  // namespace qel::mapform
