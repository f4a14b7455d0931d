#pragma once
// The file a path names in the end: a collection's file may be a symbolic
// link to a file elsewhere (another disk), and a rewrite replaces that file,
// keeping the link.
#include <string>

namespace qel {

// path itself unless it is a symbolic link; else the file the chain of
// links ends at (a link relative to the folder of the link that holds it),
// whether or not that file exists.
std::string linkedFile(const std::string& path);

// Puts file from in place of file to, as one rename where both lie on one
// file system; else (to on another disk) from is copied over to (through a
// copy beside it, renamed), put on the disk, and only then removed, so that
// an interrupted move can be made again from from. errno set on failure.
bool moveOver(const std::string& from, const std::string& to);

}  // namespace qel
