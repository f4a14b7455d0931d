/*
 * Turns prompts into modal Qt message boxes and file dialogs and their outcome into plain values:
 * a button index, a dialog code or a path with a filter index. Texts go in as Latin-1 through
 * toQString, while paths take their own conversions from qt_paths.h. Each modal call made by a
 * QtPrompter method runs while a NestedEvents object lives. Boxes and file dialogs take parent_, a
 * QPointer that turns null once its widget is destroyed, so a later prompt simply has no parent.
 */
#include "platform/gui/qt_prompter.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gui/address_file_dialog.h"
#include "platform/latin1.h"
#include "platform/nested_events.h"
#include "platform/network_address.h"
#include "platform/qt_paths.h"

namespace qel::platform {
namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// "Text files" with "*.txt;*.dat" becomes "Text files (*.txt *.dat)", since Qt separates patterns
// by spaces.
QString filterText(const FileFilter& f) {
  QString description = toQString(f.description);
  if (description.contains('(') || f.patterns.empty()) return description;
  QString patterns = toQString(f.patterns);
  patterns.replace(';', ' ');
  return description + " (" + patterns + ")";
}

// The open dialog that also takes a network address; empty when cancelled.
QString chooseFileOrAddress(QWidget* parent, const QString& caption, const QString& start, const QString& filters,
                            QString* selected) {
  // An address is no local place to start in, so the dialog gets an empty start and the address as
  // its selected file.
  const bool startsAtAddress = isNetworkAddress(start.toStdString());
  AddressFileDialog dialog(parent, caption, startsAtAddress ? QString() : start, filters);
  if (startsAtAddress) dialog.selectFile(start);
  if (!selected->isEmpty()) dialog.selectNameFilter(*selected);
  // On cancel *selected keeps the caller's filter.
  if (dialog.exec() != QDialog::Accepted) return {};
  *selected = dialog.selectedNameFilter();
  return dialog.chosen();
}

}  // namespace

QString qtFilterString(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const FileFilter& f : filters) parts << filterText(f);
  return parts.join(";;");
}

int QtPrompter::ask(MessageIcon icon, const std::string& caption, const std::string& text,
                    const std::vector<std::string>& buttons, int defaultButton, int escapeButton) {
  QMessageBox box(qtIcon(icon), toQString(caption), toQString(text), QMessageBox::NoButton, parent_);
  std::vector<QPushButton*> pushButtons;
  for (const std::string& b : buttons) pushButtons.push_back(box.addButton(toQString(b), QMessageBox::AcceptRole));
  // An index outside the list, such as -1, gives null, and the choice of default or escape button
  // is then left to Qt.
  auto button = [&](int i) { return i >= 0 && i < static_cast<int>(pushButtons.size()) ? pushButtons[i] : nullptr; };
  if (QPushButton* d = button(defaultButton)) box.setDefaultButton(d);
  if (QPushButton* e = button(escapeButton)) box.setEscapeButton(e);
  {
    const NestedEvents nested;
    box.exec();
  }
  // pushButtons runs parallel to buttons, so the position found is the caller's index.
  for (size_t i = 0; i < pushButtons.size(); ++i)
    if (box.clickedButton() == pushButtons[i]) return static_cast<int>(i);
  // No added button was clicked: the escape index answers, or the default index when that is
  // negative, neither checked against the list.
  return escapeButton >= 0 ? escapeButton : defaultButton;
}

FileDialogResult QtPrompter::chooseFile(const FileDialogRequest& request) {
  const QString caption = toQString(request.caption);
  QString start = pathToQString(request.directory);
  if (!request.fileName.empty()) {
    const QString name = pathToQString(request.fileName);
    // "/data" and "a.txt" start at "/data/a.txt"; an absolute name overrides the directory.
    start = QFileInfo(name).isAbsolute() || start.isEmpty() ? name : QDir(start).filePath(name);
  }
  QStringList filters;
  for (const FileFilter& f : request.filters) filters << filterText(f);
  QString selected = request.filterIndex >= 0 && request.filterIndex < filters.size()
                         ? filters[request.filterIndex]
                         : QString();
  QString path;
  // Lives until the return, so it spans whichever dialog the mode opens.
  const NestedEvents nested;
  switch (request.mode) {
    case FileDialogRequest::Mode::Open:
      path = request.acceptsAddress
                 ? chooseFileOrAddress(parent_, caption, start, filters.join(";;"), &selected)
                 : QFileDialog::getOpenFileName(parent_, caption, start, filters.join(";;"), &selected);
      break;
    case FileDialogRequest::Mode::Save:
      // With DontConfirmOverwrite an existing file is returned without a question, so asking is
      // left to the caller.
      path = QFileDialog::getSaveFileName(parent_, caption, start, filters.join(";;"), &selected,
                                          QFileDialog::DontConfirmOverwrite);
      break;
    case FileDialogRequest::Mode::Directory:
      path = QFileDialog::getExistingDirectory(parent_, caption, start);
      break;
  }
  FileDialogResult result;
  result.accepted = !path.isEmpty();
  result.path = pathFromQString(path);
  // indexOf gives -1 for a filter not in the list, which becomes 0; of equal filter texts the
  // first one's index is returned.
  result.filterIndex = std::max(0, static_cast<int>(filters.indexOf(selected)));
  return result;
}

int QtPrompter::runDialog(QDialog& dialog) {
  const NestedEvents nested;
  return dialog.exec();
}

}  // namespace qel::platform
