/*
 * Writes through an OutputFile and commits only once the content is written and the rename step is
 * allowed; failures with an error code are noted.
 */
#include "qelmp/collection/user_file.h"

#include "platform/output_file.h"
#include "qelmp/collection/file_steps.h"

namespace qel {

bool writeUserFile(const std::string& path, std::string_view content) {
  if (!fileStep("write", path)) return false;
  platform::OutputFile out(path);
  const bool written = out.open() && out.write(content) && fileStep("rename", path) && out.commit();
  if (!written && out.error() != 0) noteFileFailure("write", path, out.error());
  return written;
}

}  // namespace qel
