#pragma once
// Every message box, question, file dialog and modal dialog run goes through
// the one installed Prompter, so that tests can answer and record them. The
// GUI installs a Qt implementation; without one, a headless prompter writes
// messages to stderr and answers every question with its escape button.
#include <string>
#include <vector>

class QDialog;

namespace qel::platform {

enum class MessageIcon { None, Information, Warning, Critical, Question };

struct FileFilter {
  std::string description;  // "Palette Files (*.pal)"
  std::string patterns;     // "*.pal", several separated by ';'
};

struct FileDialogRequest {
  enum class Mode { Open, Save, Directory };
  Mode mode = Mode::Open;
  std::string caption;
  std::string directory;  // where the dialog starts
  std::string fileName;   // proposed name (Save)
  std::vector<FileFilter> filters;
  int filterIndex = 0;  // 0-based filter shown first
  // Open: a network address (http://...) typed for the file is taken as the
  // path, as it is.
  bool acceptsAddress = false;
};

struct FileDialogResult {
  bool accepted = false;
  std::string path;
  int filterIndex = 0;  // 0-based filter in use when accepted
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A message box with the given buttons ("&Yes", "&No", ...). Result: the
  // index of the pressed button; closing the box counts as escapeButton, or
  // as defaultButton when escapeButton is -1 (a box that Escape cannot close).
  virtual int ask(MessageIcon icon, const std::string& caption, const std::string& text,
                  const std::vector<std::string>& buttons, int defaultButton, int escapeButton) = 0;

  virtual FileDialogResult chooseFile(const FileDialogRequest& request) = 0;

  // Runs a modal dialog; result as QDialog::exec (1 accepted, 0 rejected).
  virtual int runDialog(QDialog& dialog) = 0;
};

// The installed prompter (the headless one when none is installed).
Prompter& prompter();

// Installs p for the whole program; nullptr restores the headless prompter.
// The caller keeps ownership.
void setPrompter(Prompter* p);

// Convenience forms over prompter().ask.
void showMessage(MessageIcon icon, const std::string& caption, const std::string& text);
// Yes/No box; true for Yes.
bool askYesNo(MessageIcon icon, const std::string& caption, const std::string& text);

}  // namespace qel::platform
