#pragma once
// Text files that replace their target only when complete: the text goes to
// a temporary file beside the target, which is renamed over it at the end.
// An existing target is never left half written, and a failed write leaves
// it as it was; a link to it stays a link, and the new file keeps the old
// one's mode and owner (platform/files.h).
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace bromlet {

class TextOutput {
 public:
  explicit TextOutput(const std::string& target);
  ~TextOutput();  // removes the temporary file unless committed
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  // False when the temporary file could not be created.
  bool good() const { return file_ != nullptr; }
  void write(std::string_view text);
  // Closes the file and renames it over the target; false (the target left
  // as it was) when anything failed.
  bool commit();

 private:
  qel::platform::ReplacedFile replaced_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace bromlet
