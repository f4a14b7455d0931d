/*
 * Lets the user pick one of the reference sets found in a folder. selref builds the widgets and
 * connects the list and Help to virtual slots; selrefDlg fills the list from the folder of the
 * path in DlgParamBlock.text2. A change of selection leads through processLB() to
 * updateControls(), which loads the layout of the chosen set and shows its titles. processOK()
 * writes the folder plus the chosen name back to DlgParamBlock.
 */
#include "qelmp/collection/dialogs/selref.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <tuple>

#include "bromlet/oa_files.h"
#include "bromlet/objective_analysis.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/dialogs/reference_sets.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"

namespace qel {
namespace {

constexpr char kCaption[] = "Select Reference Data";

// The field ends at 40 + 371 = 411, level with the right edge of the list at 10 + 401. It is
// read-only because it only displays titles from the layout.
QLineEdit* titleField(QWidget* parent, const char* caption, int y) {
  auto* label = new QLabel(caption, parent);
  label->setGeometry(10, y, 25, 24);
  auto* field = new QLineEdit(parent);
  field->setGeometry(40, y, 371, 24);
  field->setReadOnly(true);
  return field;
}

}  // namespace

selref::selref(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "selref", true, 421, 381, kCaption);
  ListBox1 = makeWidget<QListWidget>(this, "ListBox1", 10, 10, 401, 220);
  XTitle = titleField(this, "X:", 240);
  YTitle = titleField(this, "Y:", 270);
  ZTitle = titleField(this, "Z:", 300);
  std::tie(OKButton, CancelButton) = makeOkCancelButtons(this, {"OK", 55}, {"Cancel", 165}, 342);
  HelpButton = makeButton(this, "Help", "Help", 275, 342);
  connect(HelpButton, &QPushButton::clicked, this, &selref::processHelp);
  // The connected slots are virtual, so the signal reaches the override in selrefDlg although the
  // connection is made in the base class.
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &selref::processLB);
}

void selref::processLB() { qWarning("selref::processLB(): Not implemented yet!"); }
void selref::processHelp() { qWarning("selref::processHelp(): Not implemented yet!"); }
void selref::processOK() { qWarning("selref::processOK(): Not implemented yet!"); }

// DlgParamBlock.text holds the bare folder from here on, also after a cancel; only processOK()
// appends a name.
selrefDlg::selrefDlg(QWidget* parent) : selref(parent) {
  DlgParamBlock.result = 0;
  const std::string exportId = DlgParamBlock.text2;
  std::string caption = kCaption;
  if (const std::string id = readExportId(exportId); !id.empty()) caption += " from " + id + " Set";
  setWindowTitle(platform::toQString(caption));
  // For "a/b/ExportID.txt" this gives "a/b/". The final slash lets set names be appended directly.
  folder_ = std::filesystem::path(exportId).parent_path().string() + "/";
  DlgParamBlock.setText(folder_);
  for (const std::string& name : listReferenceSets(folder_)) ListBox1->addItem(platform::toQString(name));
  enableWhileChosen(*ListBox1, *OKButton);
  // The message appears while the dialog is still being constructed. No row is chosen then, so the
  // titles stay blank and processOK() would return without a result.
  if (ListBox1->count() == 0) {
    platform::showMessage(platform::MessageIcon::Information, caption, "No Reference Data Files Found!");
    return;
  }
  // updateControls() does nothing without a chosen row, so the row is set first.
  ListBox1->setCurrentRow(0);
  updateControls();
}

int selrefDlg::setCount() const { return ListBox1->count(); }

// The titles are written only after the layout has loaded; a nonzero return from OALoadLayout()
// counts as failure.
void selrefDlg::updateControls() {
  const int k = chosenRow(*ListBox1);
  if (k < 0) return;
  bromlet::OASet layout;
  const std::string base = folder_ + platform::fromQString(ListBox1->item(k)->text());
  if (bromlet::OALoadLayout(base.c_str(), &layout) != 0) return;
  XTitle->setText(platform::toQString(layout.xtitle));
  YTitle->setText(platform::toQString(layout.ytitle));
  ZTitle->setText(platform::toQString(layout.title));
}

void selrefDlg::processLB() { updateControls(); }

void selrefDlg::processHelp() { openHelpTopic("IDH_COMPAREWITHREF"); }

// Without a chosen row the result stays 0. Otherwise folder "a/b/" and row "set1" give the text
// "a/b/set1".
void selrefDlg::processOK() {
  const int k = chosenRow(*ListBox1);
  if (k < 0) return;
  DlgParamBlock.setText(folder_ + platform::fromQString(ListBox1->item(k)->text()));
  DlgParamBlock.result = 1;
}

}  // namespace qel
