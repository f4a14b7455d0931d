#pragma once
// Files the user names that are not a collection's own (configurations and
// their list, sections, graphics objects, macros, plot values): written as
// every file the user names is (platform/output_file.h), its steps seen by
// the file layer's hooks (file_steps.h) and a failure noted there.
#include <string>
#include <string_view>

namespace qel {

// false, the file as it was and the failure noted, when it is not written.
bool writeUserFile(const std::string& path, std::string_view content);

}  // namespace qel
