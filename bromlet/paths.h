#pragma once
// File-name and path helpers. They accept both '\' and '/' as separators and
// keep whichever the caller's path uses; a "X:" drive prefix is recognised so
// that Windows-style paths stored in older files still split correctly.
#include <string>

namespace bromlet {

// Capacity, with the NUL, of the path buffers these routines fill.
inline constexpr int kPathCapacity = 256;

// The parts of a path: drive ("C:" or empty), directory with its trailing
// separator, base name, extension with its leading '.'.
struct PathParts {
  std::string drive, dir, base, ext;
};
PathParts splitPath(const std::string& path);

// dir = drive and directory (with its trailing separator), name = base name and extension.
void dcmpnam(const char* path, char* dir, char* name);
// dir = drive and directory; base name; extension with its '.' (empty when none).
void dcmpnamEx(const char* path, char* dir, char* base, char* ext);

// rel = full expressed relative to baseDir (see the header of paths.cpp).
void PathFull2Rel(char* rel, const char* full, const char* baseDir);
// full = rel resolved against baseDir; the inverse of PathFull2Rel.
void PathRel2Full(const char* rel, char* full, const char* baseDir);

// Replaces ' ', '/', '\' and ':' by '_' in place.
void ValidateFileName(char* name);

// Trims dir and makes it end with a separator; an empty dir becomes "\".
void CleanDirString(char* dir);

// out = path with its last component removed (the separator before it kept);
// returns a pointer to the last character kept.
char* GetParentDirectory(char* out, const char* path);

}  // namespace bromlet
