#pragma once
// The prompter of a running command file: nothing waits for the user. A
// question is answered "No" where it offers that (do not save, replace or go
// on), otherwise as by closing the box; file dialogs and dialogs are
// cancelled. What the program tried to say is kept, so that a failing line
// can be reported with it.
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace qel {

class BatchPrompter : public platform::Prompter {
 public:
  int ask(platform::MessageIcon icon, const std::string& caption, const std::string& text,
          const std::vector<std::string>& buttons, int defaultButton, int escapeButton) override;
  platform::FileDialogResult chooseFile(const platform::FileDialogRequest& request) override;
  int runDialog(QDialog& dialog) override;

  // What was said or asked since the last clear(), in order, each on one line.
  const std::vector<std::string>& said() const { return said_; }
  void clear() { said_.clear(); }

 private:
  void keep(const std::string& text);
  std::vector<std::string> said_;
};

// text on one line: line ends and runs of blanks become one blank, control
// characters are shown as '?', and the result is cut to a readable length.
std::string oneLine(const std::string& text);

// text as a terminal can show it: printable ASCII and well-formed UTF-8 as
// they are, every other byte (control characters, stray Latin-1 bytes, raw
// bytes of a file) as "\xNN".
std::string terminalText(const std::string& text);

// Installs a BatchPrompter for the lifetime of the object and puts the
// previous prompter back afterwards.
class ScopedBatchPrompter {
 public:
  ScopedBatchPrompter();
  ~ScopedBatchPrompter();
  ScopedBatchPrompter(const ScopedBatchPrompter&) = delete;
  ScopedBatchPrompter& operator=(const ScopedBatchPrompter&) = delete;
  BatchPrompter& prompter() { return batch_; }

 private:
  BatchPrompter batch_;
  platform::Prompter* previous_;
};

}  // namespace qel
