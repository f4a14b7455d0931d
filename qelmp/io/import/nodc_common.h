#pragma once
// What the readers of the NODC formats share: reading one record line,
// placing a longitude on the station map's side of the date line, and
// handing rows of values to the collection variables associated with them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qel {

class CollectionImport;
class RStation;

namespace nodc {

// Values and flags a NODC cast may bring: one station object's capacity.
inline constexpr int kWorkEntries = 100000;

// The next line without its line end (LF, CR LF or a lone CR); false at the
// end of the file. terminated tells whether a line end closed it.
bool readLine(std::FILE* in, std::string& line, bool& terminated);

// The field without its leading and trailing blanks.
std::string trimSpaces(const std::string& s);

// A negative longitude moves to 0..360; back west again when the station
// map's domain starts west of Greenwich and the longitude lies east of it.
float wrapLongitude(CollectionImport& run, float lon);

// Rows of n values and flags, one per source variable that the input
// delivered (row index by source; -1 none).
struct SourceRows {
  int levels = 0;
  const float* values = nullptr;   // row r at values + r * levels
  const int32_t* flags = nullptr;  // same layout
  std::vector<int> rowOfSource;    // indexed by source variable
};

// Gives every stored collection variable whose source delivered a row that
// row's values and flags (count: the levels, missing values included), as
// far as the station holds them; converts as associated.
void fillFromRows(CollectionImport& run, RStation& station, const SourceRows& rows);

}  // namespace nodc
}  // namespace qel
