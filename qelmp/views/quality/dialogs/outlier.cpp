/*
 * Lets the user pick one variable and a value range, and passes both back through the shared
 * DlgParamBlock. The base class builds the widgets and wires the list selection to a virtual slot;
 * the derived class fills the list from the collection, shows the stored range of the chosen
 * variable, and in processOK writes index and range to the block. The collection pointer must be
 * in ptr1 before the dialog is constructed, and the caller reads the outcome from result.
 */
#include "qelmp/views/quality/dialogs/outlier.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringLiteral>
#include <QWidget>
#include <algorithm>
#include <tuple>

#include "bromlet/rounding.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"

namespace qel {
namespace {

// A variable range minimum of this value means no range is set.
constexpr float kUnsetRangeMinimum = 1.0e10f;

QLabel* makeOutlierLabel(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(name);
  label->setGeometry(x, y, w, 24);
  return label;
}

}  // namespace

outlier::outlier(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "outlier", modal, 320, 390, "Find Outliers");
  GroupBox1 = new QGroupBox(QStringLiteral("Scan Variable"), this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(10, 10, 300, 260);
  ListBox1 = makeWidget<QListWidget>(GroupBox1, "ListBox1", 10, 25, 280, 225);
  TextLabel1 = makeOutlierLabel(this, "TextLabel1", "Accepted", 10, 280, 80);
  TextLabel2 = makeOutlierLabel(this, "TextLabel2", "Range:", 10, 304, 80);
  LineEdit1 = makeWidget<QLineEdit>(this, "LineEdit1", 90, 300, 95, 24);
  TextLabel3 = makeOutlierLabel(this, "TextLabel3", "-", 192, 300, 10);
  LineEdit2 = makeWidget<QLineEdit>(this, "LineEdit2", 210, 300, 95, 24);
  std::tie(PushButton1, PushButton2) = makeOkCancelButtons(this, {"PushButton1", 60}, {"PushButton2", 170}, 345);
  // processLB is virtual, so the override in outlierDlg runs although the base class makes the
  // connection.
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &outlier::processLB);
}

void outlier::processOK() { qWarning("outlier::processOK(): Not implemented yet!"); }
void outlier::processLB() { qWarning("outlier::processLB(): Not implemented yet!"); }

outlierDlg::outlierDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : outlier(parent, name, modal, flags), collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)) {
  // Cleared first, so a dialog left without OK, or opened without a collection, reports 0.
  DlgParamBlock.result = 0;
  ListBox1->clear();
  enableWhileChosen(*ListBox1, *PushButton1);
  if (!collection_) return;
  // Variables count from 1 and list rows from 0, so row 0 is vars[1]; the slots turn the chosen
  // row back with + 1.
  for (int v = 1; v <= std::min<int>(collection_->variables().varCount, kMaxVariables); ++v)
    ListBox1->addItem(platform::toQString(collection_->variables().vars[static_cast<size_t>(v)].plainLabel));
}

void outlierDlg::processLB() {
  const int v = chosenRow(*ListBox1) + 1;
  if (!collection_ || v < 1) return;
  const VariableDef& def = collection_->variables().vars[static_cast<size_t>(v)];
  // The marker itself is not shown: an unset range appears as the wide -1.e10 to 1.e10.
  if (def.rangeMin != kUnsetRangeMinimum) {
    LineEdit1->setText(QString::fromStdString(platform::cformat("%g", bromlet::roundf(def.rangeMin, def.decimals))));
    LineEdit2->setText(QString::fromStdString(platform::cformat("%g", bromlet::roundf(def.rangeMax, def.decimals))));
  } else {
    LineEdit1->setText(QStringLiteral("-1.e10"));
    LineEdit2->setText(QStringLiteral("1.e10"));
  }
}

void outlierDlg::processOK() {
  const int v = chosenRow(*ListBox1) + 1;
  if (!collection_ || v < 1) return;
  const VariableDef& def = collection_->variables().vars[static_cast<size_t>(v)];
  DlgParamBlock.result = 1;
  DlgParamBlock.index = v;
  // The stored range goes in first, and each edit replaces its own bound only if it reads as a
  // number: with 0 to 40 stored, the texts abc and 35 give 0 and 35.
  DlgParamBlock.fval1 = def.rangeMin;
  DlgParamBlock.fval2 = def.rangeMax;
  bool ok = false;
  const float min = LineEdit1->text().toFloat(&ok);
  if (ok) DlgParamBlock.fval1 = min;
  const float max = LineEdit2->text().toFloat(&ok);
  if (ok) DlgParamBlock.fval2 = max;
}

}  // namespace qel
