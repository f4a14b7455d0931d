// The standard and Qt headers most sources of a Qt-using target include,
// precompiled once per target. Each Qt module's part is taken only by the
// targets that use the module. Qt's keyword macros (slots, signals, emit)
// come with it, so a target whose own code does not use Qt takes std.h.
#pragma once
#include "std.h"

#ifdef QT_CORE_LIB
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#endif

#ifdef QT_GUI_LIB
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#endif

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#endif

#ifdef QT_TESTLIB_LIB
#include <QTest>
#endif
