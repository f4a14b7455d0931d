#include "bromlet/text_output.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/regular_file.h"

namespace bromlet {

namespace fs = std::filesystem;

TextOutput::TextOutput(const std::string& target) : target_(target) {
  const fs::path path(target);
  temp_ = qel::platform::createUniqueFile(path.has_parent_path() ? path.parent_path().string() : ".", "QELtmp",
                                          ".txt");
  if (!temp_.empty()) file_ = qel::platform::openRegularStream(temp_, "wb");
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
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !closed) return false;
  std::error_code ec;
  fs::rename(temp_, target_, ec);
  if (ec) return false;
  temp_.clear();
  return true;
}

}  // namespace bromlet
