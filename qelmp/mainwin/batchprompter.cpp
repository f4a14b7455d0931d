#include "qelmp/mainwin/batchprompter.h"

#include <QDialog>
#include <algorithm>

#include "platform/latin1.h"

namespace qel {

namespace {

constexpr size_t kLongestReason = 400;

}  // namespace

std::string oneLine(const std::string& text) {
  std::string line;
  bool blank = false;
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      blank = !line.empty();
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    line += c < 0x20 || c == 0x7F ? '?' : ch;
  }
  if (line.size() > kLongestReason) line = line.substr(0, kLongestReason - 3) + "...";
  return line;
}

void BatchPrompter::keep(const std::string& text) { said_.push_back(oneLine(text)); }

int BatchPrompter::ask(platform::MessageIcon, const std::string& caption, const std::string& text,
                       const std::vector<std::string>& buttons, int defaultButton, int escapeButton) {
  keep(text.empty() ? caption : text);
  const auto no = std::find(buttons.begin(), buttons.end(), "&No");
  if (no != buttons.end()) return static_cast<int>(no - buttons.begin());
  return escapeButton >= 0 ? escapeButton : defaultButton;
}

platform::FileDialogResult BatchPrompter::chooseFile(const platform::FileDialogRequest& request) {
  keep("it asks for a file (\"" + request.caption + "\"), which a command file cannot answer");
  return {};
}

int BatchPrompter::runDialog(QDialog& dialog) {
  keep("it needs the dialog \"" + platform::fromQString(dialog.windowTitle()) +
       "\", which a command file cannot answer");
  return 0;
}

ScopedBatchPrompter::ScopedBatchPrompter() : previous_(&platform::prompter()) { platform::setPrompter(&batch_); }

ScopedBatchPrompter::~ScopedBatchPrompter() { platform::setPrompter(previous_); }

}  // namespace qel
