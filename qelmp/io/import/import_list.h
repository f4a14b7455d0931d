#pragma once
// The inputs of an import run: the lines of the list the user chose (or of
// a temporary one naming the one file chosen), each taken as the format
// wants it: read where it lies, or copied into a staged folder of its own
// and unpacked there.
#include <string>

#include "qelmp/io/import/staging.h"

namespace qel {

// Lines that name no archive of the format.
enum class OtherImportLines {
  Skip,         // they name nothing to import
  ReadInPlace,  // the file is read where it lies
  Copy,         // the file is copied into a staged folder first
};

struct ImportInputRule {
  // Lines that contain it (lower or upper case) name archives; none when empty.
  const char* archiveExtension = "";
  ArchiveUnpacking unpacking = ArchiveUnpacking::None;
  OtherImportLines otherLines = OtherImportLines::ReadInPlace;
};

// Files read where they lie.
inline constexpr ImportInputRule kPlainImportFiles{};
// Zip archives, each unzipped into its folder; other lines name nothing.
inline constexpr ImportInputRule kZipImportArchives{".zip", ArchiveUnpacking::Zip, OtherImportLines::Skip};

// One input as the format's reader takes it.
struct ImportInput {
  const std::string& listed;  // the line of the list, which the run shows and logs
  const std::string& path;    // the file to read: the line, or its staged copy as unpacked
  const StagedFile* staged;   // the staged folder of the line; null when read in place
};

// How the walk over a run's inputs ended.
enum class ImportInputsEnd {
  Done,              // every line was taken
  Stopped,           // the format stopped it
  StagingFailed,     // a copy or unpacking failed, the message answered "&OK"
  StagingCancelled,  // the same, answered "&Cancel"
  ListNotRead,       // the list of inputs could not be read (told)
};

}  // namespace qel
