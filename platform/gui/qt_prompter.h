#pragma once
// The prompter of the GUI programs: Qt message boxes and file dialogs, parented
// to the program's main window.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace qel::platform {

class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  int ask(MessageIcon icon, const std::string& caption, const std::string& text,
          const std::vector<std::string>& buttons, int defaultButton, int escapeButton) override;
  FileDialogResult chooseFile(const FileDialogRequest& request) override;
  int runDialog(QDialog& dialog) override;

 private:
  QPointer<QWidget> parent_;
};

// "Description (patterns);;..." as Qt's file dialogs take it; a description
// that already names its patterns in parentheses is used as it stands.
QString qtFilterString(const std::vector<FileFilter>& filters);

}  // namespace qel::platform
