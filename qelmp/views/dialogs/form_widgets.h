#pragma once
// The widgets of the window dialogs' forms, each with its object name at a
// fixed place, and the number texts their fields show and read.
#include <QString>
#include <initializer_list>

#include "qelmp/common/widget_fwd.h"

class QWidget;

namespace qel {

QLabel* formLabel(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h = 24);
QLineEdit* formLineEdit(QWidget* parent, const char* name, int x, int y, int w);
QCheckBox* formCheckBox(QWidget* parent, const char* name, const char* text, int x, int y, int w);
QRadioButton* formRadioButton(QWidget* parent, const char* name, const char* text, int x, int y, int w);
QComboBox* formComboBox(QWidget* parent, const char* name, int x, int y, int w);
QSpinBox* formSpinBox(QWidget* parent, const char* name, int min, int max, int x, int y, int w);
QGroupBox* formGroupBox(QWidget* parent, const char* name, const char* title, int x, int y, int w, int h);
// A list of extended selection (several entries at once) or single selection.
QListWidget* formListBox(QWidget* parent, const char* name, int x, int y, int w, int h, bool extended);

// The keyboard focus passes through widgets in this order.
void setTabChain(std::initializer_list<QWidget*> widgets);

// A value as "%g" in the C numeric conventions.
QString gText(float value);
// The field's text as a float; false (value untouched) when it is not a number.
bool readFloat(const QLineEdit* field, float& value);

// Stored sizes shown in spin boxes: the float times 10, truncated; and back.
int tenths(float value);
float fromTenths(int shown);

}  // namespace qel
