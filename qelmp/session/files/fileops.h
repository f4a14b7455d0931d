#pragma once
// File operations of the main program: copying single files and whole
// folders, file attributes, directory listings and probes.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bromlet/filelists.h"
#include "bromlet/files.h"

namespace qel {

// The library's routine serves the main program unchanged.
using bromlet::DeleteOldFiles;

// Copies source over target; 0 on success, 1 on failure.
int copyFile(const std::string& source, const std::string& target);

// Copies the regular files of sourceDir whose names match pattern ("*.*" is
// every name; case-insensitive) into targetDir, which is created (one level)
// when missing, and applies setFileAttributes(mode) to each copy. Both
// directories end with a separator. Returns the number of files copied.
int copyMatchingFiles(const std::string& sourceDir, const std::string& targetDir, const std::string& pattern,
                      int attributeMode);

// Attribute modes of setFileAttributes.
enum FileAttributeMode { kAttrReadOnly = 1, kAttrNormal = 8 };
// Mode 1 makes the file read-only, mode 8 writable; other modes do nothing. Returns 1.
int setFileAttributes(const std::string& path, int mode);

// Copies the text file at path into out unchanged; nothing when it cannot be read.
void InsertFile(std::FILE* out, const std::string& path);

// Appends to list the absolute paths of the entries below directory whose
// names contain a match of the wildcard pattern (case-insensitive); with
// recurse, readable subdirectories are descended into instead of matched.
void findFilesRecursive(const QString& directory, const QString& pattern, int recurse, QStringList* list);

// Total size of the files matching the pattern part of pathPattern ("dir/*.dob").
int64_t getMatchingFilesSize(const std::string& pathPattern);

// Whether a file can be created in directory; the probe uses a fresh unique
// name, so no file of the user's is ever touched.
bool isDirWritable(const std::string& directory);
// The same probe's errno when no file can be created there; 0 when one can.
int dirWriteError(const std::string& directory);

// Callers ask before writing a large file; a write that then fails reports
// itself, so the answer is always yes.
inline bool IsDiskSpaceAvailable(int64_t) { return true; }

}  // namespace qel
