/*
 * Hands each prompt to the installed Prompter, or to a fallback that needs no display. The helpers
 * look the prompter up on each call, so a newly installed one takes effect at once.
 */
#include "platform/prompter.h"

#include <cstdio>

namespace qel::platform {
namespace {

class HeadlessPrompter final : public Prompter {
 public:
  int ask(MessageIcon, const std::string& caption, const std::string& text, const std::vector<std::string>&,
          int defaultButton, int escapeButton) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return escapeButton >= 0 ? escapeButton : defaultButton;
  }
  FileDialogResult chooseFile(const FileDialogRequest&) override { return {}; }
  int runDialog(QDialog&) override { return 0; }
};

HeadlessPrompter headless;
Prompter* installed = nullptr;

}  // namespace

Prompter& prompter() { return installed ? *installed : headless; }

void setPrompter(Prompter* p) { installed = p; }

void showMessage(MessageIcon icon, const std::string& caption, const std::string& text) {
  prompter().ask(icon, caption, text, {"OK"}, 0, 0);
}

bool askYesNo(MessageIcon icon, const std::string& caption, const std::string& text) {
  // Yes is index 0 and the default, No is the escape button, so the headless prompter answers No.
  return prompter().ask(icon, caption, text, {"&Yes", "&No"}, 0, 1) == 0;
}

}  // namespace qel::platform
