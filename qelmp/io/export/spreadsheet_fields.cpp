/*
 * Builds the tab-separated station columns as one string; the overload without a cruise argument
 * passes the header's own label to the other one.
 */
#include "qelmp/io/export/spreadsheet_fields.h"

#include <cstddef>
#include <cstring>

#include "platform/cnumeric.h"
#include "qelmp/io/export/export_support.h"

namespace qel::exporting {
namespace {

// A header text field up to its terminator, never past the field.
template <size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

std::string spreadsheetStationFields(const std::string& cruise, const StationHeader& h) {
  std::string fields = cruise;
  fields += '\t';
  fields += fieldText(h.station);
  fields += '\t';
  fields += fieldText(h.type);
  // The format brings its own tabs at both ends, so the longitude follows directly; 3 July 1994,
  // 5:07 becomes 7/3/1994 and 05:07.
  fields += platform::cformat("\t%d/%d/%d\t%02d:%02d\t", h.month, h.day, h.year, h.hour, h.minute);
  platform::appendFloat(fields, h.lon);
  fields += '\t';
  platform::appendFloat(fields, h.lat);
  fields += '\t';
  platform::appendInt(fields, truncatedDepth(h.bottomDepth));
  return fields;
}

std::string spreadsheetStationFields(const StationHeader& h) { return spreadsheetStationFields(fieldText(h.cruise), h); }

}  // namespace qel::exporting
