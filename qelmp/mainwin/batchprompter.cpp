/*
 * Answers the program's questions while a command file runs, so that nothing blocks on the user.
 * ScopedBatchPrompter puts its BatchPrompter in place of the current prompter; each box, file
 * request or dialog then goes through keep(), which folds its words into one line with oneLine()
 * before the answer is returned. terminalText() stands apart: it escapes bytes for display and
 * touches no state.
 */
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
      // A blank is only noted here and written before the next visible byte, so leading and
      // trailing blanks vanish: " a \n b " becomes "a b".
      blank = !line.empty();
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    line += c < 0x20 || c == 0x7F ? '?' : ch;
  }
  // Counted in bytes: 397 are kept and the dots bring the result to exactly 400.
  if (line.size() > kLongestReason) line = line.substr(0, kLongestReason - 3) + "...";
  return line;
}

namespace {

// The lead bytes of well-formed UTF-8 sequences of two to four bytes, with
// the range their second byte must lie in (which excludes overlong forms,
// surrogates and code points beyond U+10FFFF); every later byte is 80..BF.
struct Utf8Lead {
  unsigned first, last;  // lead bytes
  size_t length;
  unsigned low, high;  // second byte
};
constexpr Utf8Lead kUtf8Leads[] = {{0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
                                   {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},
                                   {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
                                   {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F}};

// The length of the well-formed UTF-8 sequence of two or more bytes at
// text[at], 0 when none starts there.
size_t utf8SequenceAt(const std::string& text, size_t at) {
  // Reading past the end gives 0, which no range admits, so a sequence cut off by the end of the
  // text is refused.
  const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  for (const Utf8Lead& lead : kUtf8Leads) {
    if (byte(at) < lead.first || byte(at) > lead.last) continue;
    // The lead ranges do not overlap, so a wrong second byte settles it: ED A0 fails because ED
    // allows only 80..9F.
    if (byte(at + 1) < lead.low || byte(at + 1) > lead.high) return 0;
    for (size_t i = 2; i < lead.length; ++i)
      if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return lead.length;
  }
  return 0;
}

}  // namespace

std::string terminalText(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      shown += text[i++];
    } else if (const size_t length = utf8SequenceAt(text, i); length > 0) {
      shown.append(text, i, length);
      i += length;
    } else {
      // Byte 1B becomes the four characters \x1b. Only this byte is consumed, so the next one may
      // start a valid sequence.
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 15];
      ++i;
    }
  }
  return shown;
}

void BatchPrompter::keep(const std::string& text) { said_.push_back(oneLine(text)); }

int BatchPrompter::ask(platform::MessageIcon, const std::string& caption, const std::string& text,
                       const std::vector<std::string>& buttons, int defaultButton, int escapeButton) {
  keep(text.empty() ? caption : text);
  // The label must match exactly, ampersand included: {"&Yes", "&No"} gives 1.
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
  // The value of QDialog::Rejected; the dialog itself is never run.
  return 0;
}

// The previous prompter is read before it is replaced. Nested objects must end in reverse order,
// or a prompter already destroyed could be put back.
ScopedBatchPrompter::ScopedBatchPrompter() : previous_(&platform::prompter()) { platform::setPrompter(&batch_); }

ScopedBatchPrompter::~ScopedBatchPrompter() { platform::setPrompter(previous_); }

}  // namespace qel
