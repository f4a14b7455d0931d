/*
 * Reads, edits and writes macro files: a magic line, free comments, a ruler, a line with label and
 * print format, up to nine "#n" input lines, a blank line and the formula. The dialog asks for a
 * file while it is constructed and loads it into record_, or starts a new macro when there is
 * nothing readable. Adding and deleting inputs changes record_ at once, whereas label, format,
 * formula and comments are taken from the widgets in processOK, which then asks where to save.
 */
#include "qelmp/collection/dialogs/macroeditor.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <filesystem>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/blank_trim.h"
#include "qelmp/collection/dialogs/formula_form.h"
#include "qelmp/collection/user_file.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"

namespace qel {
namespace {

constexpr char kMagic[] = "QEL4.0";
// The line that holds this text ends the comments; the ruler written by writeMacroRecord begins
// with it.
constexpr char kRuler[] = ">|--->";
constexpr size_t kCommentsLimit = 1000;
constexpr size_t kFormulaLimit = 500;
// Columns count from 0. The label line starts with five blanks and an input line with "#1" and
// three blanks, so both texts begin at column 5. A label field of 60 then puts the print format at
// column 65.
constexpr size_t kLabelColumn = 5;
constexpr size_t kLabelWidth = 60;
constexpr size_t kFormatColumn = 65;
constexpr char kFilterText[] = "QEL Macro Files (*.mac)";

// substr throws when the start lies beyond the end, so a line too short for the column gives an
// empty text instead.
std::string from(const std::string& line, size_t column, size_t width = std::string::npos) {
  return column < line.size() ? line.substr(column, width) : std::string();
}

// Appends a line while the running total of line lengths, each with its
// line break, stays below the limit; a longer line is left out.
void appendLine(std::string& text, size_t& total, const std::string& line, size_t limit) {
  // With a limit of 500 and 490 used, a line of 8 characters still fits (499), while one of 9
  // reaches 500 and is dropped.
  if (total + line.size() + 1 >= limit) return;
  // The total, not the text, tells whether a line came before, so a blank first line keeps its
  // place.
  if (total > 0) text += '\n';
  text += line;
  total += line.size() + 1;
}

// Line ends as the editor gives them: no carriage returns, none at the end.
std::string asLines(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Serves both opening and saving. openMacro copes with a chosen name that cannot be read, so a new
// macro can be started by naming it there.
platform::FileDialogRequest macroFileRequest(const char* caption, const std::string& directory,
                                             const std::string& proposed) {
  platform::FileDialogRequest request;
  request.mode = platform::FileDialogRequest::Mode::Save;
  request.caption = caption;
  request.directory = directory;
  request.fileName = proposed;
  request.filters = {{kFilterText, "*.mac"}};
  return request;
}

}  // namespace

bool readMacroRecord(const std::string& path, MacroRecord& record) {
  platform::LineReader reader(path);
  if (!reader.good()) return false;
  std::string line;
  // sizeof counts the terminating zero, hence the minus one: the first six characters are
  // compared, and whatever follows them is free. An empty file gets the same message.
  if (!reader.next(line) || line.compare(0, sizeof kMagic - 1, kMagic) != 0) {
    platform::showMessage(platform::MessageIcon::Information, platform::cformat("Opening %s ...", path.c_str()),
                          "Not a valid QEL4.0 macro file!");
    return false;
  }
  // Everything is collected in a local record and copied out at the very end, so a file that fails
  // halfway leaves the caller's record as it was.
  MacroRecord read;
  size_t total = 0;
  for (;;) {
    if (!reader.next(line)) return false;
    if (line.find(kRuler) != std::string::npos) break;
    appendLine(read.comments, total, line, kCommentsLimit);
  }
  if (!reader.next(line)) return false;
  const std::string format = from(line, kFormatColumn);
  // Both numbers are needed: " 8.2" gives width 8 and 2 decimals, while a lone "8" fails the whole
  // read.
  if (platform::csscanf(format.c_str(), "%d.%d", &read.width, &read.decimals) != 2) return false;
  read.label = trimBlanks(from(line, kLabelColumn, kLabelWidth));
  bool more = reader.next(line);
  for (; more && !line.empty() && line[0] == '#'; more = reader.next(line)) {
    int number = 0;
    // The number after "#" must be readable but does not choose the slot; inputs are stored in the
    // order of their lines. A tenth input line fails the read.
    if (platform::csscanf(line.c_str() + 1, "%d", &number) != 1 || read.inputCount >= kMacroInputs) return false;
    read.inputs[static_cast<size_t>(read.inputCount++)] = trimBlanks(from(line, kLabelColumn));
  }
  // The line after the inputs (blank in written files) is skipped.
  total = 0;
  while (more && reader.next(line)) appendLine(read.formula, total, line, kFormulaLimit);
  record = read;
  return true;
}

bool writeMacroRecord(const std::string& path, const MacroRecord& record) {
  std::string text = "QEL4.0 Macro\n";
  const std::string comments = asLines(record.comments);
  if (!comments.empty()) text += comments + "\n";
  text += ">|--->----------------------------------------------------------|>--|\n";
  // %-60s pads a shorter label but does not cut a longer one, so the format lands on column 65
  // only while the label has at most 60 characters.
  text += platform::cformat("     %-60s%2d.%1d\n", record.label.c_str(), record.width, record.decimals);
  for (int i = 0; i < std::clamp(record.inputCount, 0, kMacroInputs); ++i)
    text += platform::cformat("#%1d   %-60s\n", i + 1, record.inputs[static_cast<size_t>(i)].c_str());
  // The reader skips one line after the inputs, so the blank line must be written or the formula
  // would lose its first line.
  text += "\n" + asLines(record.formula) + "\n";
  return writeUserFile(path, text);
}

macroeditor::macroeditor(QWidget* parent) : FormulaForm(parent) {
  initDialogForm(*this, "macroeditor", true, 531, 581, "Macro Editor");
  makeLabelAndInputs(QString(), QString(), QString(), 40, 170, 260, 60);
  // A child of the inputs group, so makeLabelAndInputs must have made that group first; the
  // position counts from the group's corner.
  New = new QLineEdit(InputVariables);
  New->setGeometry(340, 60, 160, 24);

  makeFormula(215, 190);

  CommentsGroup = new QGroupBox("Comments", this);
  CommentsGroup->setGeometry(10, 410, 511, 120);
  Comments = new QPlainTextEdit(CommentsGroup);
  Comments->setGeometry(10, 25, 491, 85);

  SaveAsButton = makeButton(this, "Save As", "Save As", 110, 540);
  SaveAsButton->setDefault(true);
  makeCancelAndHelp();

  // Comes after all five buttons exist, Cancel and Help being made just above by
  // makeCancelAndHelp.
  connectButtons(SaveAsButton, CancelButton, HelpButton, AddButton, RemoveButton);
  connectDefined(Defined);
  connect(New, &QLineEdit::textChanged, this, &macroeditor::processLBChoices);
}

macroeditorDlg::macroeditorDlg(QWidget* parent) : macroeditor(parent), startDir_(DlgParamBlock.text2) {
  openMacro();
}

void macroeditorDlg::openMacro() {
  const platform::FileDialogResult chosen =
      platform::prompter().chooseFile(macroFileRequest("Select QEL macro ...", startDir_, std::string()));
  const bool named = chosen.accepted && !chosen.path.empty();
  if (named) {
    path_ = chosen.path;
    // "flux" becomes "flux.mac"; a name that already has an extension is kept.
    if (std::filesystem::path(path_).extension().empty()) path_ += ".mac";
  }
  // Without a readable file a new macro begins with the default width and decimals and the
  // constant formula "1". A name the user did give is kept, and only an abandoned choice falls
  // back to NewMacro.mac.
  if (!named || !readMacroRecord(path_, record_)) {
    record_ = MacroRecord{};
    record_.label = "New Variable [units]";
    record_.formula = "1";
    if (!named) path_ = startDir_ + "NewMacro.mac";
  }
  modified_ = false;
  fillWidgets();
  setWindowTitle(platform::toQString("Macro Editor - " + std::filesystem::path(path_).filename().string()));
}

void macroeditorDlg::fillWidgets() {
  Label->setText(platform::toQString(record_.label));
  FormatWidth->setText(QString::number(record_.width));
  FormatDecimals->setText(QString::number(record_.decimals));
  Expression->setPlainText(platform::toQString(record_.formula));
  Comments->setPlainText(platform::toQString(record_.comments));
  updateInputs();
}

// Rebuilds the whole list because the numbers shown follow the positions in record_.inputs.
// Clearing it also drops the selection, so the remove button goes off.
void macroeditorDlg::updateInputs() {
  Defined->clear();
  for (int i = 0; i < record_.inputCount; ++i)
    Defined->addItem(platform::toQString(
        platform::cformat("#%1d %s", i + 1, record_.inputs[static_cast<size_t>(i)].c_str())));
  AddButton->setEnabled(!New->text().isEmpty());
  RemoveButton->setEnabled(false);
}

// Runs on any edit of the text, even one that empties it; processAdd refuses a blank label.
void macroeditorDlg::processLBChoices() { AddButton->setEnabled(true); }

void macroeditorDlg::processLBDefined() { RemoveButton->setEnabled(chosenRow(*Defined) >= 0); }

void macroeditorDlg::processAdd() {
  const std::string label = trimBlanks(platform::fromQString(New->text()));
  // A macro names at most nine inputs (#1..#9).
  if (label.empty() || record_.inputCount >= kMacroInputs) return;
  record_.inputs[static_cast<size_t>(record_.inputCount++)] = label;
  modified_ = true;
  // Clearing sends textChanged, which turns the add button on through processLBChoices.
  // updateInputs must follow to turn it off again for the empty field.
  New->clear();
  updateInputs();
}

void macroeditorDlg::processDelete() {
  const int d = chosenRow(*Defined);
  if (d < 0 || d >= record_.inputCount) return;
  // Closes the gap so that inputs stay numbered without holes: deleting the first of three moves
  // #2 to #1 and #3 to #2, then clears the third slot and leaves a count of 2.
  std::move(record_.inputs.begin() + d + 1, record_.inputs.begin() + record_.inputCount, record_.inputs.begin() + d);
  record_.inputs[static_cast<size_t>(--record_.inputCount)].clear();
  modified_ = true;
  updateInputs();
}

void macroeditorDlg::processHelp() { openHelpTopic("IDH_MACROEDITOR"); }

void macroeditorDlg::processOK() {
  const auto take = [this](std::string& field, const std::string& text) {
    if (field != text) modified_ = true;
    field = text;
  };
  take(record_.label, platform::fromQString(Label->text()));
  // asLines gives the editor's text the form a record keeps, so trailing line breaks are not
  // stored.
  take(record_.formula, asLines(platform::fromQString(Expression->toPlainText())));
  take(record_.comments, asLines(platform::fromQString(Comments->toPlainText())));
  int value = 0;
  // Text that holds no number leaves the old value and does not count as a change.
  const auto takeNumber = [&](int& field, const QLineEdit* edit) {
    if (platform::csscanf(platform::fromQString(edit->text()).c_str(), "%d", &value) != 1) return;
    if (field != value) modified_ = true;
    field = value;
  };
  takeNumber(record_.width, FormatWidth);
  takeNumber(record_.decimals, FormatDecimals);
  const platform::FileDialogResult chosen =
      platform::prompter().chooseFile(macroFileRequest("Save QEL macro ...", startDir_, path_));
  // Cancelling here keeps the edits in record_ and modified_ as it stands, since nothing was
  // written.
  if (!chosen.accepted || chosen.path.empty()) return;
  path_ = chosen.path;
  // modified_ is cleared only after the file was written.
  if (writeMacroRecord(path_, record_)) modified_ = false;
}

}  // namespace qel
