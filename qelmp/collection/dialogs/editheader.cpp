/*
 * Builds the station header form: one grid row for each header entry, with a label in column 0 and
 * its input fields in column 1, and the button row below. The constructor only creates and
 * connects; editheaderDlg fills the fields from a station and overrides both slots, which here
 * only log a warning.
 */
#include "qelmp/collection/dialogs/editheader.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "platform/latin1.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

namespace {

// A row of widgets with label texts between them.
QHBoxLayout* fieldRow(std::initializer_list<QWidget*> widgets) {
  // The row gets its owner when add() puts it into the grid. The stretch at its end keeps short
  // fields together at the left.
  auto* row = new QHBoxLayout;
  for (QWidget* w : widgets) row->addWidget(w);
  row->addStretch();
  return row;
}

}  // namespace

editheader::editheader(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "editheader", "Edit Station Header");
  auto* layout = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(GroupBox1);
  QWidget* box = GroupBox1;
  auto text = [box](const char* t) { return new QLabel(platform::toQString(t), box); };
  LE_cruise = makeNamedWidget<QLineEdit>(box, "LE_cruise");
  LE_station = makeNamedWidget<QLineEdit>(box, "LE_station");
  CB_type = new QComboBox(box);
  CB_type->setObjectName("CB_type");
  // The order matters: editheaderDlg selects index 0 for type "B" and index 1 for any other type,
  // and stores the text of the chosen item.
  CB_type->addItems({"B", "C"});
  LE_lon = makeNamedWidget<QLineEdit>(box, "LE_lon");
  LE_lat = makeNamedWidget<QLineEdit>(box, "LE_lat");
  LE_month = makeNamedWidget<QLineEdit>(box, "LE_month");
  LE_day = makeNamedWidget<QLineEdit>(box, "LE_day");
  LE_year = makeNamedWidget<QLineEdit>(box, "LE_year");
  LE_hour = makeNamedWidget<QLineEdit>(box, "LE_hour");
  LE_minute = makeNamedWidget<QLineEdit>(box, "LE_minute");
  LE_depth = makeNamedWidget<QLineEdit>(box, "LE_depth");
  int r = 0;
  auto add = [&](const char* label, QLayout* fields) {
    grid->addWidget(text(label), r, 0);
    // r advances only here, after the label has been placed, so label and fields share a row.
    grid->addLayout(fields, r++, 1);
  };
  add("Cruise Label:", fieldRow({LE_cruise}));
  add("Station Label:", fieldRow({LE_station}));
  add("Station Type:", fieldRow({CB_type}));
  // 0xB0 is the degree sign in Latin-1, which text() converts. The literal is split because E is a
  // hexadecimal digit and would otherwise be read as part of the escape.
  add("Longitude:", fieldRow({LE_lon, text("\xB0" "E")}));
  add("Latitude:", fieldRow({LE_lat, text("\xB0" "N")}));
  add("Date (m/d/y):", fieldRow({LE_month, text("/"), LE_day, text("/"), LE_year}));
  add("Time [h:m]:", fieldRow({LE_hour, text(":"), LE_minute}));
  add("Bottom Depth:", fieldRow({LE_depth, text("m")}));
  layout->addWidget(GroupBox1);
  const char* const buttonNames[3] = {"PB_ok", "PB_cancel", "PB_help"};
  addOkCancelHelpRow(this, layout, buttonNames, &PB_ok, &PB_cancel, &PB_help);

  // addOkCancelHelpRow() has already connected PB_ok to accept(), so processOK() runs after it
  // within the same click.
  connect(PB_ok, &QPushButton::clicked, this, &editheader::processOK);
  connect(PB_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(PB_help, &QPushButton::clicked, this, &editheader::processHelp);
}

void editheader::processOK() { qWarning("editheader::processOK(): Not implemented yet!"); }
void editheader::processHelp() { qWarning("editheader::processHelp(): Not implemented yet!"); }

}  // namespace qel
