/*
 * Gathers the folders of the palette, coast and gazetteer files from the program's paths into one
 * record.
 */
#include "qelmp/mainwin/mapdialogfolders.h"

#include "qelmp/session/files/filepaths.h"

namespace qel {

MapDialogFolders mapDialogFolders(const AppPaths& paths) {
  MapDialogFolders folders;
  folders.paletteDir = getPaletteFilePath(paths, "");
  folders.coastDir = paths.coastDir;
  folders.gazetteerDir = getGazetteerPath(paths, "");
  return folders;
}

}  // namespace qel
