/*
 * Cuts before it trims, so leading blanks count towards n: "  abcd" with n = 4 gives "ab", and a
 * text of blanks gives an empty one.
 */
#include "qelmp/collection/dialogs/field_text.h"

namespace qel {

std::string cutAndTrimmed(std::string text, size_t n) {
  text = text.substr(0, n);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace qel
