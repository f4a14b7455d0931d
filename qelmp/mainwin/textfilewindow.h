#pragma once
// The program's own window for a text file, for when no text viewer can be
// started: the user still gets the text (a problem report, an outlier
// list, a collection's log), and the window's title names the file, or
// says what the text is where the file is one of the program's own.
#include <QString>
#include <QWidget>
#include <string>

class QPlainTextEdit;

namespace qel {

class TextFileWindow : public QWidget {
 public:
  // How much of a file the window shows; the rest is left to the file.
  static constexpr size_t kMaxShownBytes = 1024 * 1024;

  // A window of parent (closed with it), not modal, deleted when closed,
  // titled title (the path when empty).
  TextFileWindow(const std::string& path, const std::string& title, QWidget* parent);

  // What the window shows: the file's text, or why it cannot.
  QString shownText() const;

 private:
  QPlainTextEdit* text_ = nullptr;
};

// The main window installs itself as the parent of the text windows; the
// parent is forgotten when it goes.
void setTextWindowParent(QWidget* parent);
// Opens a TextFileWindow on path in the main window; nothing without one.
void showTextInWindow(const std::string& path, const std::string& title = {});

}  // namespace qel
