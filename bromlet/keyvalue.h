#pragma once
// The value part of a "key = value" line.

namespace bromlet {

// out = the text after the first "=" of line, exactly as it stands (blanks
// kept), without the line break (LF, CR LF or CR) that ends it; empty when the
// line has no "=". out needs room for strlen(line) + 1 characters (it may be
// line itself). Returns out.
char* ExtractRHS(char* out, const char* line);

}  // namespace bromlet
