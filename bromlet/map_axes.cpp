/*
 * Turns latitudes and longitudes into label texts: the sign selects a hemisphere letter, and
 * writeLabel joins the formatted magnitude, the degree sign and that letter.
 */
#include "bromlet/map_axes.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "bromlet/strings.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

void writeLabel(float magnitude, const char* suffix, int forPostScript, char* text) {
  std::string number = qel::platform::cformat("%10.4f", magnitude);
  // The doubled backslash yields the four characters \312 in the text, not a single byte.
  const char* degree = forPostScript ? "\\312" : "\xB0";
  std::snprintf(text, kMapLabelChars, "%s%s%s", Tstrip(number.data()), degree, suffix);
}

}  // namespace

void MkeLatLabel(float lat, char* text, int forPostScript) {
  if (lat == 0.0f) {
    std::snprintf(text, kMapLabelChars, "EQ");
    return;
  }
  writeLabel(std::fabs(lat), lat > 0.0f ? "N" : "S", forPostScript, text);
}

void MkeLonLabel(float lon, char* text, int forPostScript) {
  // One turn is added or taken off at most, so inputs should lie within -540..540; 190 becomes
  // -170 and gets a W.
  if (lon > 180.0f) lon -= 360.0f;
  if (lon < -180.0f) lon += 360.0f;
  // The zero meridian lies in neither hemisphere: its number without a letter.
  writeLabel(std::fabs(lon), lon > 0.0f ? "E" : lon < 0.0f ? "W" : "", forPostScript, text);
}

}  // namespace bromlet
