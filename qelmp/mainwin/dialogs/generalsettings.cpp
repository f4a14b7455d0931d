/*
 * Builds the tabbed settings dialog in its constructor: fonts, printing, coverage criteria and
 * program locations, with Help, OK and Cancel below. Small helpers create and name the widgets,
 * layouts place them, and the connections come last, once the buttons exist. The form puts no
 * values into its fields, so whoever opens it has to fill them and read them back.
 */
#include "qelmp/mainwin/dialogs/generalsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>

namespace qel {
namespace {

// Hands back the widget with its own type, so one expression can create it, name it and assign it
// to a member.
template <class W>
W* named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// The text is translated in the context of QDialog, as a free function has no tr of its own,
// whereas the constructor's direct tr calls belong to the dialog class.
QLabel* label(const char* name, const char* text, QWidget* parent) {
  return named(new QLabel(QDialog::tr(text), parent), name);
}

QLineEdit* entry(const char* name, QWidget* parent) { return named(new QLineEdit(parent), name); }

QPushButton* button(const char* name, const char* text, QWidget* parent) {
  auto* b = named(new QPushButton(QDialog::tr(text), parent), name);
  // With auto-default on, Enter presses the button that has the focus instead of the dialog's
  // default one.
  b->setAutoDefault(true);
  return b;
}

// Lays the widgets out in one row of the grid, a column each from the first.
void addGridRow(QGridLayout* grid, int row, std::initializer_list<QWidget*> widgets) {
  // Columns follow the order of the list, so inserting a widget shifts the ones after it to the
  // right.
  int column = 0;
  for (QWidget* widget : widgets) grid->addWidget(widget, row, column++);
}

}  // namespace

// Widgets and layouts are owned through their Qt parents, so the raw pointers kept in members must
// not be deleted separately. The dialog's own layout is made near the end, when the tab widget and
// the buttons it holds exist.
generalsettings::generalsettings(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(name ? name : "generalsettings");
  setModal(modal);
  resize(460, 311);
  setWindowTitle(tr("General Settings"));
  setSizeGripEnabled(true);

  tabWidget = named(new QTabWidget(this), "tabWidget");

  // Font
  auto* fontTab = new QWidget(tabWidget);
  // The group box is the parent of the controls made for it, and the grid constructed on it below
  // becomes its layout.
  GroupBox8 = named(new QGroupBox(tr("Graphic Window"), fontTab), "GroupBox8");
  ComboBox1 = named(new QComboBox(GroupBox8), "ComboBox1");
  TextLabel3 = label("TextLabel3", "f=", GroupBox8);
  TextLabel3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LineEdit1 = entry("LineEdit1", GroupBox8);
  ComboBox2 = named(new QComboBox(GroupBox8), "ComboBox2");
  CheckBox1 = named(new QCheckBox(tr("Italics"), GroupBox8), "CheckBox1");
  TextLabel1 = label("TextLabel1", "f is a global font-size scaling factor.", GroupBox8);
  CheckBox2 = named(new QCheckBox(tr("Underline"), GroupBox8), "CheckBox2");
  TextLabel2 = label("TextLabel2", "Some fonts may not be supported in PostScript.", GroupBox8);
  auto* graphicGrid = new QGridLayout(GroupBox8);
  addGridRow(graphicGrid, 0, {ComboBox1, TextLabel3, LineEdit1, ComboBox2});
  graphicGrid->addWidget(CheckBox1, 1, 0);
  // The note starts beside the check box and spans columns 1 to 3, the width that the label,
  // factor and second combo box take up in row 0.
  graphicGrid->addWidget(TextLabel1, 1, 1, 1, 3);
  graphicGrid->addWidget(CheckBox2, 2, 0);
  graphicGrid->addWidget(TextLabel2, 2, 1, 1, 3);

  GroupBox10 = named(new QGroupBox(tr("Text Window"), fontTab), "GroupBox10");
  TextLabel12 = label("TextLabel12", "Font Size:", GroupBox10);
  LineEdit2 = entry("LineEdit2", GroupBox10);
  TextLabel11 = label("TextLabel11", "pt", GroupBox10);
  auto* textRow = new QHBoxLayout(GroupBox10);
  textRow->addWidget(TextLabel12);
  textRow->addWidget(LineEdit2);
  textRow->addWidget(TextLabel11);
  // Takes up the spare width, which keeps the size entry next to its label at the left.
  textRow->addStretch();

  PushButton1 = button("PushButton1", "Default Settings", fontTab);
  auto* fontColumn = new QVBoxLayout(fontTab);
  fontColumn->addWidget(GroupBox8);
  fontColumn->addWidget(GroupBox10);
  fontColumn->addWidget(PushButton1, 0, Qt::AlignRight);
  tabWidget->addTab(fontTab, tr("Font"));

  // Print
  auto* printTab = new QWidget(tabWidget);
  CheckBox3 = named(new QCheckBox(tr("Show Collection Info"), printTab), "CheckBox3");
  auto* printColumn = new QVBoxLayout(printTab);
  printColumn->addWidget(CheckBox3);
  // Keeps the single check box at the top of the page.
  printColumn->addStretch();
  tabWidget->addTab(printTab, tr("Print"));

  // Good Coverage Criteria
  auto* coverageTab = new QWidget(tabWidget);
  GroupBox9 = named(new QGroupBox(QString(), coverageTab), "GroupBox9");
  TextLabel6 = label("TextLabel6", "# Levels >", GroupBox9);
  LineEdit3 = entry("LineEdit3", GroupBox9);
  TextLabel6_2 = label("TextLabel6_2", "Fraction >", GroupBox9);
  LineEdit4 = entry("LineEdit4", GroupBox9);
  // From here to the closing bracket, labels and entries alternate to read as one formula: the
  // spacing at Z must be below min(a + b * Z, c), with a, b and c from LineEdit5, LineEdit6 and
  // LineEdit7. If 50, 0.1 and 200 were entered, the limit would be 150 at Z = 1000 and 200 at Z =
  // 2000, where the third entry caps it.
  TextLabel10 = label("TextLabel10", "delta-Z (Z) < min (", GroupBox9);
  LineEdit5 = entry("LineEdit5", GroupBox9);
  TextLabel7 = label("TextLabel7", "+", GroupBox9);
  LineEdit6 = entry("LineEdit6", GroupBox9);
  TextLabel8 = label("TextLabel8", "* Z ,", GroupBox9);
  LineEdit7 = entry("LineEdit7", GroupBox9);
  TextLabel9 = label("TextLabel9", ")", GroupBox9);
  auto* coverageGrid = new QGridLayout(GroupBox9);
  addGridRow(coverageGrid, 0, {TextLabel6, LineEdit3, TextLabel6_2, LineEdit4});
  // The creation order above does not matter for the layout; the order in this list is what makes
  // the formula readable. The row needs seven columns, while the one above fills only the first
  // four.
  addGridRow(coverageGrid, 1, {TextLabel10, LineEdit5, TextLabel7, LineEdit6, TextLabel8, LineEdit7, TextLabel9});
  TextLabel4 = label("TextLabel4", "Calculation of dyn. height, geostr. vel. and the vert. integral", coverageTab);
  TextLabel5 = label("TextLabel5", "requires 'sufficient' input data. Specify good coverage criteria.", coverageTab);
  PushButton2 = button("PushButton2", "Default Settings", coverageTab);
  auto* coverageColumn = new QVBoxLayout(coverageTab);
  coverageColumn->addWidget(GroupBox9);
  coverageColumn->addWidget(TextLabel4);
  coverageColumn->addWidget(TextLabel5);
  coverageColumn->addWidget(PushButton2, 0, Qt::AlignRight);
  tabWidget->addTab(coverageTab, tr("Good Coverage Criteria"));

  // Program Locations
  auto* programTab = new QWidget(tabWidget);
  TextLabel1_2 = label("TextLabel1_2", "Browser", programTab);
  LEBrowser = entry("LEBrowser", programTab);
  TextLabel1_2_2 = label("TextLabel1_2_2", "Viewer/Editor", programTab);
  LEViewer = entry("LEViewer", programTab);
  auto* programGrid = new QGridLayout(programTab);
  addGridRow(programGrid, 0, {TextLabel1_2, LEBrowser});
  addGridRow(programGrid, 1, {TextLabel1_2_2, LEViewer});
  // The empty third row takes the spare height, so the two entries stay together at the top.
  programGrid->setRowStretch(2, 1);
  tabWidget->addTab(programTab, tr("Program Locations"));

  buttonHelp = button("buttonHelp", "Help", this);
  buttonHelp->setShortcut(QKeySequence(Qt::Key_F1));
  buttonOk = button("buttonOk", "OK", this);
  // Enter triggers OK as long as no other auto-default button has the focus.
  buttonOk->setDefault(true);
  buttonCancel = button("buttonCancel", "Cancel", this);
  // Created without a parent; addLayout below hands it to the column, which then owns it.
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(buttonHelp);
  buttons->addStretch();
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonCancel);
  auto* column = new QVBoxLayout(this);
  column->addWidget(tabWidget);
  column->addLayout(buttons);

  connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(buttonHelp, &QPushButton::clicked, this, &generalsettings::processHelp);
  // Slots run in the order they were connected, so accept comes before processOK. A modal exec
  // still returns only after both, because the click has to be handled completely before its event
  // loop ends.
  connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttonOk, &QPushButton::clicked, this, &generalsettings::processOK);
  // The two "Default Settings" buttons carry the same text, so the member decides which one is
  // meant: PushButton1 is on the font page and PushButton2 on the coverage page.
  connect(PushButton1, &QPushButton::clicked, this, &generalsettings::dfltFont);
  connect(PushButton2, &QPushButton::clicked, this, &generalsettings::dfltGCP);
}

void generalsettings::dfltFont() { qWarning("generalsettings::dfltFont(): Not implemented yet!"); }
void generalsettings::dfltGCP() { qWarning("generalsettings::dfltGCP(): Not implemented yet!"); }
void generalsettings::processHelp() { qWarning("generalsettings::processHelp(): Not implemented yet!"); }
void generalsettings::processOK() { qWarning("generalsettings::processOK(): Not implemented yet!"); }

}  // namespace qel
