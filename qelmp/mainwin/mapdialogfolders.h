#pragma once
// The folders the map dialogs list their files from, in the installation
// and the user's directories.
#include "qelmp/session/files/apppaths.h"
#include "qelmp/views/map/dialogs/map_dialog_folders.h"

namespace qel {

MapDialogFolders mapDialogFolders(const AppPaths& paths);

}  // namespace qel
