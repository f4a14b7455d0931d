#pragma once
// Texts the dialogs take from their fields into fixed-size records.
#include <string>

namespace qel {

// The text cut to n characters, then without leading and trailing blanks
// (other characters, digits and zeros included, stay as typed).
std::string cutAndTrimmed(std::string text, size_t n);

}  // namespace qel
