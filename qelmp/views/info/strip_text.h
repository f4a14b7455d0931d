#pragma once
// The three lines of the station text strip and the table of its fields:
// line 1 the station count and the current station's header, lines 2 and 3
// the variables' names over their values at the current sample (in the
// SURFACE mode the iso-surface values of the station).
#include <string>
#include <vector>

namespace qel {

class RCollection;
class RStation;
struct IsoSurfaceValues;
struct StationCursor;

inline constexpr int kStripLineChars = 399;  // a line holds at most this many characters

struct StripField {
  int endColumn = 0;  // the column just after the field's last character
  int variable = 0;   // variable index (SURFACE: iso-surface variable index)
};

struct StripText {
  std::string line1, line2, line3;
  // Entry 0 is the sample-number column; entry k the k-th variable field.
  std::vector<StripField> fields;
  int headerEnd = 0;  // one less than the length of the "[n/N]" prefix
  int cruiseStart = 0, cruiseEnd = 0;
  int stationStart = 0, stationEnd = 0;
};

// The map domain's longitude bounds, by which line 1 shows a longitude east
// of the domain as a negative one.
struct StripDomain {
  float lonMin = -180.0f;
  float lonMax = 180.0f;
};

// Builds the lines for the current station s at cursor (viewMode as the
// main window's; the SURFACE mode's values from surfaces). The cursor's
// sample is kept within the station's samples. false, with text untouched,
// when no collection is open.
bool buildStripText(StripText& text, RCollection& c, const IsoSurfaceValues& surfaces, const RStation& s,
                    StationCursor& cursor, int viewMode, StripDomain domain);

// The width characters that show value v with decimals d in a field: the
// number rounded to d decimals, right-aligned; a number wider than the
// field keeps its last width characters.
std::string stripValueField(float value, int width, int decimals);

}  // namespace qel
