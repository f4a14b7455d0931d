/*
 * Creates the widgets of the dialog forms at fixed positions and converts between stored floats
 * and what the fields show. Each form function makes a widget under its parent, which deletes it
 * under Qt's ownership rules, and passes it through placed() for its name and geometry.
 */
#include "qelmp/views/dialogs/form_widgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>

#include "platform/cnumeric.h"

namespace qel {
namespace {

// Returns the concrete widget type, so that callers can go on to set ranges or modes without a
// cast.
template <class W>
W* placed(W* widget, const char* name, int x, int y, int w, int h) {
  widget->setObjectName(name);
  widget->setGeometry(x, y, w, h);
  return widget;
}

}  // namespace

QLabel* formLabel(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h) {
  return placed(new QLabel(QString::fromLatin1(text), parent), name, x, y, w, h);
}

QLineEdit* formLineEdit(QWidget* parent, const char* name, int x, int y, int w) {
  return placed(new QLineEdit(parent), name, x, y, w, 24);
}

QCheckBox* formCheckBox(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  return placed(new QCheckBox(QString::fromLatin1(text), parent), name, x, y, w, 24);
}

QRadioButton* formRadioButton(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  auto* button = placed(new QRadioButton(QString::fromLatin1(text), parent), name, x, y, w, 24);
  // The dialogs keep exactly one of their radio buttons checked themselves,
  // across group boxes.
  button->setAutoExclusive(false);
  return button;
}

QComboBox* formComboBox(QWidget* parent, const char* name, int x, int y, int w) {
  return placed(new QComboBox(parent), name, x, y, w, 24);
}

QSpinBox* formSpinBox(QWidget* parent, const char* name, int min, int max, int x, int y, int w) {
  auto* spin = placed(new QSpinBox(parent), name, x, y, w, 24);
  // Qt moves the value into the new range, so a box with a minimum of 1 starts at 1, not 0.
  spin->setRange(min, max);
  return spin;
}

QGroupBox* formGroupBox(QWidget* parent, const char* name, const char* title, int x, int y, int w, int h) {
  return placed(new QGroupBox(QString::fromLatin1(title), parent), name, x, y, w, h);
}

QListWidget* formListBox(QWidget* parent, const char* name, int x, int y, int w, int h, bool extended) {
  auto* list = placed(new QListWidget(parent), name, x, y, w, h);
  list->setSelectionMode(extended ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  return list;
}

// Links neighbours in pairs: a, b, c gives a to b and b to c. The last widget starts no pair, and
// an empty list does nothing.
void setTabChain(std::initializer_list<QWidget*> widgets) {
  QWidget* const* next = widgets.begin();
  for (QWidget* from : widgets)
    if (++next != widgets.end()) QWidget::setTabOrder(from, *next);
}

// %g keeps six significant digits, so 0.1f shows as 0.1.
QString gText(float value) { return QString::fromStdString(platform::cformat("%g", static_cast<double>(value))); }

// Changes value only on success, so callers can preset a fallback.
bool readFloat(const QLineEdit* field, float& value) {
  bool ok = false;
  const float read = field->text().toFloat(&ok);
  if (ok) value = read;
  return ok;
}

// The cast cuts off further decimals: 1.6 gives 16, but 0.25 gives 2.
int tenths(float value) { return static_cast<int>(value * 10.0f); }

// Divided in double precision, so that 9 gives the float nearest 0.9 (as
// stored defaults are) and an unchanged spin box compares equal.
float fromTenths(int shown) { return static_cast<float>(shown / 10.0); }

}  // namespace qel
