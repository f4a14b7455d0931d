/*
 * Opens the target during construction; out_ must be declared before opened_, whose initialiser
 * uses it.
 */
#include "bromlet/text_output.h"

namespace bromlet {

TextOutput::TextOutput(const std::string& target) : out_(target), opened_(out_.open()) {}

}  // namespace bromlet
