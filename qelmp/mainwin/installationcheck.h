#pragma once
// Whether a folder holds an installation of the program and a temporary
// directory can be written: the check of the set-up and of the
// quick-installation dialog.
#include <string>

namespace qel {

// The program the installation check looks for in the program folder.
inline constexpr char kMainProgramName[] = "qelmp";

// What checkInstallation adds when the temporary directory failed.
inline constexpr int kTempDirFailed = 2;

// 0 when installDir holds bin_lx/qelmp and tempDir is writable; 1 when the
// program is missing, plus kTempDirFailed when tempDir cannot be written.
// With showMessages, each failed check is told in its own box with the
// given caption (the executable first).
int checkInstallation(const std::string& installDir, const std::string& tempDir, bool showMessages,
                      const std::string& caption);

}  // namespace qel
