#include "qelmp/mainwin/textfilewindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "qelmp/mainwin/filepaths.h"
#include "qelmp/mainwin/rappwindow.h"

namespace qel {
namespace {

// The file's text (Latin-1), at most maxBytes of it, or why there is none.
QString fileText(const QString& path, qint64 maxBytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return "The text is in the file\n" + path + "\nwhich cannot be read: " + file.errorString() + ".";
  const QByteArray bytes = file.read(maxBytes);
  QString text = QString::fromLatin1(bytes);
  if (!file.atEnd()) text += "\n\n[The rest of the text is in the file " + path + ".]";
  return text;
}

}  // namespace

TextFileWindow::TextFileWindow(const std::string& path, QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(toQPath(path));
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_->setPlainText(fileText(toQPath(path), kMaxShownBytes));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
  resize(720, 480);
}

QString TextFileWindow::shownText() const { return text_->toPlainText(); }

void showTextInWindow(const std::string& path) {
  if (!gAppWindow) return;
  auto* window = new TextFileWindow(path, gAppWindow);
  window->show();
  window->raise();
}

}  // namespace qel
