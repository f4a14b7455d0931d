/*
 * Plays the user for code that prompts: a script queued in advance answers, and messages and file
 * requests are recorded before an answer is picked. Questions, file dialogs and modal dialogs draw
 * on separate queues, each first in, first out, so their order relative to one another is not
 * checked. The constructor registers the object with the platform and the destructor resets the
 * prompter to null, not to an earlier one.
 */
#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qel::test {

ScriptedPrompter::ScriptedPrompter() { platform::setPrompter(this); }

ScriptedPrompter::~ScriptedPrompter() { platform::setPrompter(nullptr); }

void ScriptedPrompter::answer(const std::string& buttonText) { answers_.push_back({buttonText, -1}); }

void ScriptedPrompter::answerIndex(int index) { answers_.push_back({"", index}); }

void ScriptedPrompter::chooseFileResult(const std::string& path, int filterIndex) {
  files_.push_back({!path.empty(), path, filterIndex});
}

void ScriptedPrompter::onDialog(std::function<int(QDialog&)> action) { dialogs_.push_back(std::move(action)); }

void ScriptedPrompter::onEveryDialog(std::function<int(QDialog&)> action) { everyDialog_ = std::move(action); }

void ScriptedPrompter::onEveryFile(
    std::function<platform::FileDialogResult(const platform::FileDialogRequest&)> answer) {
  everyFile_ = std::move(answer);
}

void ScriptedPrompter::onAsk(std::function<void(const RecordedPrompt&)> look) { looks_.push_back(std::move(look)); }

void ScriptedPrompter::onEveryAsk(std::function<void(const RecordedPrompt&)> look) { everyLook_ = std::move(look); }

int ScriptedPrompter::captionCount(const std::string& caption) const {
  return static_cast<int>(
      std::count_if(prompts_.begin(), prompts_.end(), [&](const RecordedPrompt& p) { return p.caption == caption; }));
}

int ScriptedPrompter::ask(platform::MessageIcon icon, const std::string& caption, const std::string& text,
                          const std::vector<std::string>& buttons, int defaultButton, int escapeButton) {
  prompts_.push_back({icon, caption, text, buttons});
  if (!looks_.empty()) {
    // Taken off the queue before it runs, so a question asked from inside the look gets the next
    // entry, not this one again.
    const auto look = std::move(looks_.front());
    looks_.pop_front();
    look(prompts_.back());
  }
  if (everyLook_) {
    // A copy, since a further ask() during the look can grow prompts_ and move its records.
    const RecordedPrompt shown = prompts_.back();
    everyLook_(shown);
  }
  const int closed = escapeButton >= 0 ? escapeButton : defaultButton;
  if (answers_.empty()) return closed;
  const Answer a = answers_.front();
  answers_.pop_front();
  // Answers queued by text carry index -1 and are matched exactly below: "&No" among {"&Yes",
  // "&No"} returns 1.
  if (a.index >= 0) return a.index;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] == a.text) return static_cast<int>(i);
  ADD_FAILURE() << "scripted answer '" << a.text << "' is not a button of '" << caption << "'";
  return closed;
}

platform::FileDialogResult ScriptedPrompter::chooseFile(const platform::FileDialogRequest& request) {
  fileRequests_.push_back(request);
  if (files_.empty()) return everyFile_ ? everyFile_(request) : platform::FileDialogResult{};
  auto result = files_.front();
  files_.pop_front();
  return result;
}

int ScriptedPrompter::runDialog(QDialog& dialog) {
  if (dialogs_.empty()) return everyDialog_ ? everyDialog_(dialog) : 0;
  // Removed first, so that a dialog opened by the action uses the next one.
  auto action = std::move(dialogs_.front());
  dialogs_.pop_front();
  return action(dialog);
}

}  // namespace qel::test
