#pragma once
// Text fields of the collection's text files are padded with blanks and tabs.
#include <string>
#include <string_view>

namespace qel {

// The text without leading and trailing blanks and tabs.
inline std::string trimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

}  // namespace qel
