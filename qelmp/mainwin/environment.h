#pragma once
// Installation and user-directory set-up: where the program is installed,
// where temporary files go, who runs it, and the user's own directory tree.
#include <string>

#include "qelmp/mainwin/statustext.h"
#include "qelmp/session/files/apppaths.h"

namespace qel {

// The installation root proposed for a program at programPath: the folder
// above its program folder when that folder's name begins with "bin_", else empty.
std::string installDirFromProgramPath(const std::string& programPath);

// Result of setupEnvironment when the installation was not set up because
// its temporary directory cannot be written (told to the user already).
inline constexpr int kTempDirUnusable = -1;

// Sets up paths (paths.homeDir must be set): the installation and temporary
// directories and the user and computer names from the registry, the
// settings file's group "Setup" or the quick-installation dialog; every
// derived directory; on a user's first start the tree under localDir with
// its starter files; on every start the palettes and macros when the user
// has none. 1 when set up, 0 when the installation could not be verified,
// kTempDirUnusable when only its temporary directory failed, which is told
// before the quick-installation dialog offers to choose another.
int setupEnvironment(AppPaths& paths, const std::string& programPath, StatusText& status);

// Tells that the temporary directory dir cannot be written, and why (errno).
void showTempDirProblem(const std::string& dir, int error);

}  // namespace qel
