#pragma once
// The texts by which the station lists and the text strip name a station's
// date and position.
#include <string>

namespace qel {

// "Jan" .. "Dec" for months 1..12, "inv" for any other value.
const char* monthLabel(int month);

// "<lon>/<lat>": both rounded to 3 decimals and written as map labels
// (degree sign, hemisphere letter; "EQ" for the equator), plain text.
std::string positionLabel(float lon, float lat);

}  // namespace qel
