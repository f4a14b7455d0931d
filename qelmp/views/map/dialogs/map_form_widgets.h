#pragma once
// The widgets of the map dialogs' forms, each with its object name at a
// fixed place.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace qel::mapform {

QLabel* label(QWidget* parent, const char* name, const char* text, int x, int y, int w);
QLineEdit* lineEdit(QWidget* parent, const char* name, int x, int y, int w);
QCheckBox* checkBox(QWidget* parent, const char* name, const char* text, int x, int y, int w);
QRadioButton* radioButton(QWidget* parent, const char* name, const char* text, int x, int y, int w);
QComboBox* comboBox(QWidget* parent, const char* name, int x, int y, int w);
QSpinBox* spinBox(QWidget* parent, const char* name, int min, int max, int x, int y, int w);
QGroupBox* groupBox(QWidget* parent, const char* name, const char* title, int x, int y, int w, int h);
// A list of extended (or single) selection.
QListWidget* listBox(QWidget* parent, const char* name, int x, int y, int w, int h, bool extended);

}  // namespace qel::mapform
