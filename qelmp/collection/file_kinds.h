#pragma once
// What a file is, told by its name alone.
#include <string>

namespace qel {

enum FileKind {
  kFileNone = 0,          // empty name
  kFileCollection = 1,    // ".var"
  kFileWoa94 = 2,         // ".ol": WOA94 station file
  kFileQ3x = 3,           // ".q3x": version-3 listing
  kFileQ4x = 4,           // ".q4x": version-4 listing
  kFileWhpSummary = 5,    // ".sum": WHP summary file
  kFileSpreadsheet = 8,   // ".txt"
  kFileNetCdf = 9,        // ".cdf" or ".nc"
  kFileOther = 10
};

// The kind of the first ending found anywhere in the name, tested in the
// order ".var", ".q3x", ".ol", ".q4x", ".sum", ".txt", ".cdf", ".nc", in any
// letter case (so "a.nc.txt" is a spreadsheet).
FileKind fileTypeFromName(const std::string& name);

}  // namespace qel
