/*
 * Turns a month number and a coordinate pair into short display texts; each call stands alone and
 * keeps no state.
 */
#include "qelmp/collection/station_labels.h"

#include "bromlet/constants.h"
#include "bromlet/map_axes.h"
#include "bromlet/rounding.h"

namespace qel {

const char* monthLabel(int month) { return month >= 1 && month <= 12 ? bromlet::szMonth[month - 1] : "inv"; }

std::string positionLabel(float lon, float lat) {
  char lonText[bromlet::kMapLabelChars] = {};
  char latText[bromlet::kMapLabelChars] = {};
  // Rounded before labelling, so a longitude of 0.0004 is labelled as 0.
  bromlet::MkeLonLabel(static_cast<float>(bromlet::roundf(lon, 3)), lonText, 0);
  bromlet::MkeLatLabel(static_cast<float>(bromlet::roundf(lat, 3)), latText, 0);
  return std::string(lonText) + "/" + latText;
}

}  // namespace qel
