#pragma once
// Writes a whole file by writing a temporary file beside it and renaming it
// over the old one, so that a failure at any point leaves either the old or
// the new content, never a part.
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// The new content is written first to ".<file name>.<number>.qelnew" beside the file.
inline constexpr char kReplacementSuffix[] = ".qelnew";

// A new, empty file beside path under that name, for its next content;
// empty, with the failure noted, when none could be made.
std::string createReplacementFile(const std::string& path);

// false when the old content stays (the failure is noted). Without durable
// the new content may still be lost in a power failure (never torn).
bool replaceFile(const std::string& path, std::string_view content, bool durable = true);

// A file and the content that replaces it.
struct FileReplacement {
  std::string path;
  std::string_view content;
};

// Replaces the files as replaceFile does, their new contents (when durable)
// put on the disk together, one wait for the disk and not one per file, and
// then renamed in the order given. Stops at the first failure (noted): the
// number of files replaced; none when a content could not be written.
size_t replaceFiles(const std::vector<FileReplacement>& files, bool durable = true);

}  // namespace qel
