/*
 * Lays out a form of result fields: a grid with one row each for X, Y and Z, and a group box in
 * which the regression reads as a formula. Tables of pointers to the member pointers let loops
 * create the fields and store them in the members. The constructor leaves the fields empty, so a
 * derived class has to write the values.
 */
#include "qelmp/views/dialogs/showstatistics.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {
namespace {

QLabel* statisticsText(QWidget* parent, const char* text) { return new QLabel(text, parent); }

}  // namespace

showstatistics::showstatistics(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "showstatistics", "Window Statistics");
  auto* layout = new QVBoxLayout(this);
  auto* table = new QGridLayout;
  table->addWidget(statisticsText(this, "Window"), 0, 2, 1, 3, Qt::AlignHCenter);
  table->addWidget(statisticsText(this, "Global"), 0, 6, 1, 2, Qt::AlignHCenter);
  const char* headings[4] = {"Mean", "SDev", "Min", "Max"};
  // Columns 3 and 5 are skipped, as they hold the "+-" and "[" signs of the rows below.
  const int headingColumns[4] = {2, 4, 6, 7};
  for (int i = 0; i < 4; ++i) table->addWidget(statisticsText(this, headings[i]), 1, headingColumns[i], Qt::AlignHCenter);
  QLineEdit** rows[3][5] = {{&XLabel, &XMean, &XSDev, &XMin, &XMax},
                            {&YLabel, &YMean, &YSDev, &YMin, &YMax},
                            {&ZLabel, &ZMean, &ZSDev, &ZMin, &ZMax}};
  // Must keep the order of rows: entry [r][f] names the widget stored through rows[r][f].
  const char* names[3][5] = {{"XLabel", "XMean", "XSDev", "XMin", "XMax"},
                             {"YLabel", "YMean", "YSDev", "YMin", "YMax"},
                             {"ZLabel", "ZMean", "ZSDev", "ZMin", "ZMax"}};
  for (int r = 0; r < 3; ++r) {
    for (int f = 0; f < 5; ++f) *rows[r][f] = makeNamedWidget<QLineEdit>(this, names[r][f]);
    // Rows 0 and 1 hold the headings, so X, Y and Z land in rows 2, 3 and 4.
    const int row = r + 2;
    table->addWidget(*rows[r][0], row, 0);
    table->addWidget(statisticsText(this, ":"), row, 1);
    table->addWidget(*rows[r][1], row, 2);
    table->addWidget(statisticsText(this, "+-"), row, 3);
    table->addWidget(*rows[r][2], row, 4);
    table->addWidget(statisticsText(this, "["), row, 5);
    table->addWidget(*rows[r][3], row, 6);
    table->addWidget(*rows[r][4], row, 7);
    table->addWidget(statisticsText(this, "]"), row, 8);
  }
  layout->addLayout(table);

  auto* regression = new QGroupBox("X/Y Linear Regression (Window Data)", this);
  auto* line = new QGridLayout(regression);
  // Kept in reading order, since the placing loop picks field 3 * r + i: r = 1 with i = 2 gives 5,
  // RegN.
  const std::pair<QLineEdit**, const char*> fields[6] = {{&RegA, "RegA"}, {&RegB, "RegB"},     {&RegX0, "RegX0"},
                                                          {&RegR, "RegR"}, {&RegRms, "RegRms"}, {&RegN, "RegN"}};
  for (const auto& [field, name] : fields) *field = makeNamedWidget<QLineEdit>(regression, name);
  // The line as it reads, row by row: a text between every two fields.
  const char* texts[2][4] = {{"Y =", "+", "* ( X -", ")"}, {"r =", "rmsY =", "nPts =", nullptr}};
  for (int r = 0; r < 2; ++r) {
    // Texts take the even columns and fields the odd ones. The null text ends the second row after
    // three pairs.
    for (int i = 0; i < 4 && texts[r][i]; ++i) {
      line->addWidget(statisticsText(regression, texts[r][i]), r, 2 * i);
      // In the first row i = 3 places just the closing bracket, in column 6. Without the test it
      // would also put field 3, RegR, beside it.
      if (i < 3) line->addWidget(*fields[3 * r + i].first, r, 2 * i + 1);
    }
  }
  layout->addWidget(regression);

  PushButton1 = namedButton(this, "PushButton1", "OK");
  PushButton1->setDefault(true);
  layout->addLayout(buttonRow({}, {PushButton1}));
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace qel
