#pragma once
// Text files that replace their target only when complete, as every file
// the user names is written (platform/output_file.h): a target that is not
// a regular file or may not be written is refused, a failed write leaves it
// as it was, links stay links.
#include <string>
#include <string_view>

#include "platform/output_file.h"

namespace bromlet {

class TextOutput {
 public:
  explicit TextOutput(const std::string& target);

  // False when the target may not be written or no temporary was made.
  bool good() const { return opened_; }
  void write(std::string_view text) { out_.write(text); }
  // Why the target that stands at its name was refused ("Is a FIFO (named
  // pipe), not a regular file"); empty when none was.
  std::string refusal() const { return out_.refusedWhatIsThere() ? out_.cause() : std::string(); }
  // Gives the target the text written; false (the target left as it was)
  // when anything failed.
  bool commit() { return opened_ && out_.commit(); }

 private:
  qel::platform::OutputFile out_;
  bool opened_ = false;
};

}  // namespace bromlet
