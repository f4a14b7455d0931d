#pragma once
// Writes a whole file by writing a temporary file beside it and renaming it
// over the old one, so that a failure at any point leaves either the old or
// the new content, never a part.
#include <string>
#include <string_view>

namespace qel {

bool replaceFile(const std::string& path, std::string_view content);

}  // namespace qel
