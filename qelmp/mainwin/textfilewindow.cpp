/*
 * Shows a text file in a plain read-only window. setTextWindowParent must have registered a parent
 * before showTextInWindow does anything; that function then creates a TextFileWindow, whose
 * constructor loads the text once through fileText. A file that cannot be read still opens a
 * window, with the reason in place of the text.
 */
#include "qelmp/mainwin/textfilewindow.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>

#include "platform/regular_file.h"
#include "qelmp/session/files/filepaths.h"

namespace qel {
namespace {

// A QPointer turns null when the widget is destroyed, so no stale parent is ever used.
QPointer<QWidget> gTextWindowParent;

// The file's text (Latin-1), at most maxBytes of it, or why there is none.
QString fileText(const std::string& path, size_t maxBytes) {
  std::string bytes;
  // One byte beyond the limit is requested so that a longer file can be told from one that just
  // fits: with a limit of 1048576, a file of that size is shown whole, one of 1048577 is cut.
  if (!platform::readRegularFile(path, bytes, maxBytes + 1))
    return "The text is in the file\n" + toQPath(path) + "\nwhich cannot be read: " +
           QString::fromStdString(platform::fileErrorText(errno)) + ".";
  const bool cut = bytes.size() > maxBytes;
  // Latin-1 has one byte per character, so the cut cannot split a character.
  QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(std::min(bytes.size(), maxBytes)));
  if (cut) text += "\n\n[The rest of the text is in the file " + toQPath(path) + ".]";
  return text;
}

}  // namespace

TextFileWindow::TextFileWindow(const std::string& path, const std::string& title, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  // The window deletes itself on closing, so showTextInWindow keeps no pointer to it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(toQPath(title.empty() ? path : title));
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_->setPlainText(fileText(path, kMaxShownBytes));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The Close button has the reject role, so a click on it arrives as rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
  resize(720, 480);
}

QString TextFileWindow::shownText() const { return text_->toPlainText(); }

void setTextWindowParent(QWidget* parent) { gTextWindowParent = parent; }

void showTextInWindow(const std::string& path, const std::string& title) {
  if (!gTextWindowParent) return;
  auto* window = new TextFileWindow(path, title, gTextWindowParent);
  window->show();
  window->raise();
}

}  // namespace qel
