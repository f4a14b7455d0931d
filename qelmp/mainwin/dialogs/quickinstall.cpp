/*
 * Builds the quick-installation form at fixed pixel positions and wires its two buttons. Small
 * helpers create each named widget as a child of the form or of a label column, so Qt deletes them
 * together with their parent. Cancel rejects the dialog directly, while OK goes to the virtual
 * processOK. The versions of processOK and processHelp here only log a warning; a derived dialog
 * supplies the behaviour by overriding them.
 */
#include "qelmp/mainwin/dialogs/quickinstall.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>

namespace qel {
namespace {

// Sets no geometry: a label outside a column must be placed by the caller, one inside a column is
// placed by its layout.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

// x and y are relative to parent; the height is 20 pixels for every field.
QLineEdit* lineEdit(QWidget* parent, const char* name, int x, int y, int w) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, w, 20);
  return edit;
}

// One label of a column: the member that receives it, its name and text.
struct ColumnLabel {
  // Address of the form's pointer, not the label itself: labelColumn creates the label and stores
  // it through this.
  QLabel** member;
  const char* name;
  const char* text;
};

// A column of labels at the given place.
QWidget* labelColumn(QWidget* parent, const char* name, int y, std::initializer_list<ColumnLabel> labels) {
  // The box is the parent of its labels and of the layout, so moving, hiding or deleting it takes
  // the whole column along. The labels stack in list order and share the 54 pixels of height.
  auto* box = new QWidget(parent);
  box->setObjectName(name);
  box->setGeometry(10, y, 520, 54);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const ColumnLabel& l : labels) {
    *l.member = label(box, l.name, l.text);
    layout->addWidget(*l.member);
  }
  return box;
}

}  // namespace

quickinstall::quickinstall(QWidget* parent) : QDialog(parent) {
  setObjectName("quickinstall");
  setWindowTitle("QEL Quick Installation");
  // Leaves a margin around the fixed positions: the fields end at x = 10 + 520 = 530 of 543, the
  // buttons at y = 310 + 25 = 335 of 346.
  resize(543, 346);

  TextLabel1 = label(this, "TextLabel1", "Installation Directory");
  TextLabel1->setGeometry(10, 10, 250, 20);
  LineEdit1 = lineEdit(this, "LineEdit1", 10, 30, 520);
  // Starts just below the field, which ends at y = 30 + 20 = 50, and ends at 54 + 54 = 108, ahead
  // of the next heading at 120. Changing a height here means moving everything beneath it.
  Layout3 = labelColumn(
      this, "Layout3", 54,
      {{&TextLabel2_2_2, "TextLabel2_2_2",
        "Base directory of QEL run-time environment, e.g., the directory that contains"},
       {&TextLabel2_2_2_2, "TextLabel2_2_2_2", "the bin_... directory. (hint: use \"/cdrom/qelmp\" if, for instance,"},
       {&TextLabel1_3, "TextLabel1_3", "the qelmp executable is in \"/cdrom/qelmp/bin_linux-i386\")"},
       {&TextLabel1_3_2, "TextLabel1_3_2", ""}});

  TextLabel1_2 = label(this, "TextLabel1_2", "Temp Directory");
  TextLabel1_2->setGeometry(10, 120, 250, 20);
  LineEdit1_2 = lineEdit(this, "LineEdit1_2", 10, 140, 520);
  Layout5 = labelColumn(
      this, "Layout5", 162,
      {{&TextLabel2_2, "TextLabel2_2", "QEL uses this directory for temporary storage. Leave blank to use the system"},
       {&TextLabel3_2, "TextLabel3_2", "default tmp directory. Otherwise choose a directory on a local disk and"},
       {&TextLabel1_4, "TextLabel1_4", "make sure you have write permission for it."},
       {&TextLabel1_3_2_2, "TextLabel1_3_2_2", ""}});

  TextLabel2 = label(this, "TextLabel2", "Computer Name");
  TextLabel2->setGeometry(10, 240, 160, 20);
  LineEdit3 = lineEdit(this, "LineEdit3", 10, 260, 230);
  TextLabel3 = label(this, "TextLabel3", "User Name");
  TextLabel3->setGeometry(300, 240, 100, 20);
  LineEdit3_2 = lineEdit(this, "LineEdit3_2", 300, 260, 230);

  PushButton1_2 = new QPushButton("OK", this);
  PushButton1_2->setObjectName("PushButton1_2");
  PushButton1_2->setGeometry(300, 310, 100, 25);
  PushButton1_3 = new QPushButton("Cancel", this);
  PushButton1_3->setObjectName("PushButton1_3");
  PushButton1_3->setGeometry(430, 310, 100, 25);

  // OK does not accept by itself: processOK closes the dialog only when the
  // entries pass the installation check.
  connect(PushButton1_3, &QPushButton::clicked, this, &QDialog::reject);
  // A call through a pointer to a virtual member is dispatched at the click, so an override in a
  // derived dialog runs without a connection of its own.
  connect(PushButton1_2, &QPushButton::clicked, this, &quickinstall::processOK);

  // Each call puts its second widget right after its first, so the calls form a chain and must
  // stay in this order: the directories, the names, then OK and Cancel.
  setTabOrder(LineEdit1, LineEdit1_2);
  setTabOrder(LineEdit1_2, LineEdit3);
  setTabOrder(LineEdit3, LineEdit3_2);
  setTabOrder(LineEdit3_2, PushButton1_2);
  setTabOrder(PushButton1_2, PushButton1_3);
}

void quickinstall::processOK() { qWarning("quickinstall::processOK(): Not implemented yet!"); }

void quickinstall::processHelp() { qWarning("quickinstall::processHelp(): Not implemented yet!"); }

}  // namespace qel
