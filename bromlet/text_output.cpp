#include "bromlet/text_output.h"

#include <unistd.h>

#include <cstdio>

namespace bromlet {

TextOutput::TextOutput(const std::string& target) : replaced_(qel::platform::replacedFile(target)) {
  const int fd = qel::platform::openReplacement(replaced_, temp_);
  if (fd < 0) return;
  file_ = ::fdopen(fd, "wb");
  if (!file_) ::close(fd);
}

TextOutput::~TextOutput() {
  if (file_) std::fclose(file_);
  if (!temp_.empty()) std::remove(temp_.c_str());
}

void TextOutput::write(std::string_view text) {
  if (!file_ || failed_) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

bool TextOutput::commit() {
  if (!file_) return false;
  const bool flushed = std::fflush(file_) == 0 && qel::platform::takeOverAttributes(::fileno(file_), replaced_);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !flushed || !closed) return false;
  if (std::rename(temp_.c_str(), replaced_.path.c_str()) != 0) return false;
  temp_.clear();
  return true;
}

}  // namespace bromlet
