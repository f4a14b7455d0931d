#pragma once
// A prompter for tests: answers come from a script queued in advance, and
// every prompt is recorded so a test can check captions and texts.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace qel::test {

struct RecordedPrompt {
  platform::MessageIcon icon = platform::MessageIcon::None;
  std::string caption;
  std::string text;
  std::vector<std::string> buttons;
};

class ScriptedPrompter : public platform::Prompter {
 public:
  // Installs itself for its lifetime.
  ScriptedPrompter();
  ~ScriptedPrompter() override;

  // Queues the answer to the next ask(): a button by its text ("&Yes") ...
  void answer(const std::string& buttonText);
  // ... or by index.
  void answerIndex(int index);
  // Queues the result of the next file dialog (an empty path cancels).
  void chooseFileResult(const std::string& path, int filterIndex = 0);
  // Queues what the next modal dialog does; its result is the dialog's result.
  void onDialog(std::function<int(QDialog&)> action);
  // What every modal dialog without a queued action does (none: it is
  // closed unanswered, result 0).
  void onEveryDialog(std::function<int(QDialog&)> action);
  // What every file dialog without a queued result gives (none: cancelled).
  void onEveryFile(std::function<platform::FileDialogResult(const platform::FileDialogRequest&)> answer);
  // Queues a look at the screen while the next question is shown.
  void onAsk(std::function<void(const RecordedPrompt&)> look);
  // A look at the screen while every question is shown, after a queued one.
  void onEveryAsk(std::function<void(const RecordedPrompt&)> look);

  int ask(platform::MessageIcon icon, const std::string& caption, const std::string& text,
          const std::vector<std::string>& buttons, int defaultButton, int escapeButton) override;
  platform::FileDialogResult chooseFile(const platform::FileDialogRequest& request) override;
  int runDialog(QDialog& dialog) override;

  // Prompts seen so far; an ask() without a queued answer closes the box
  // (escape button, else default button).
  const std::vector<RecordedPrompt>& prompts() const { return prompts_; }
  // How many of them had this caption.
  int captionCount(const std::string& caption) const;
  // The text of the last one ("" before any).
  std::string lastText() const { return prompts_.empty() ? std::string() : prompts_.back().text; }
  const std::vector<platform::FileDialogRequest>& fileRequests() const { return fileRequests_; }
  // Answers queued but never used.
  size_t unusedAnswers() const { return answers_.size() + files_.size() + dialogs_.size() + looks_.size(); }

 private:
  struct Answer {
    std::string text;
    int index = -1;
  };
  std::deque<Answer> answers_;
  std::deque<platform::FileDialogResult> files_;
  std::deque<std::function<int(QDialog&)>> dialogs_;
  std::deque<std::function<void(const RecordedPrompt&)>> looks_;
  std::function<int(QDialog&)> everyDialog_;
  std::function<void(const RecordedPrompt&)> everyLook_;
  std::function<platform::FileDialogResult(const platform::FileDialogRequest&)> everyFile_;
  std::vector<RecordedPrompt> prompts_;
  std::vector<platform::FileDialogRequest> fileRequests_;
};

}  // namespace qel::test
