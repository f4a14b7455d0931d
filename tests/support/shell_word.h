#pragma once
// A path or other text as one word of a shell line or of a command setting
// (a viewer, a browser): single-quoted, so that the spaces and other signs
// of the folders a test is given stay inside it.
#include <string>

namespace qel::test {

inline std::string shellWord(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace qel::test
