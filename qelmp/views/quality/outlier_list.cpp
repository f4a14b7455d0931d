/*
 * Writes the outlier list's lines as text and takes them apart again. The formatters put a tab
 * between fields and a newline at the end; the parsers split at the tabs, convert the numbers and
 * answer false on a line that does not fit. Both directions rely on field position alone, so a
 * change to the column order must be made on both sides.
 */
#include "qelmp/views/quality/outlier_list.h"

#include <vector>

#include "platform/cnumeric.h"

namespace qel {
namespace {

// Empty fields are kept so that later ones hold their positions: "a\t\tb" gives three fields. Even
// an empty line gives one empty field, so fields.back() below has something to refer to.
std::vector<std::string> splitOutlierFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t begin = 0;
  for (;;) {
    const size_t tab = line.find('\t', begin);
    fields.push_back(line.substr(begin, tab == std::string::npos ? std::string::npos : tab - begin));
    if (tab == std::string::npos) break;
    begin = tab + 1;
  }
  // A line end that the reader left in place belongs to no field.
  std::string& last = fields.back();
  while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
  return fields;
}

}  // namespace

std::string outlierListPath(const std::string& tempDir, const std::string& shortName) {
  return tempDir + shortName + "_outlier.lst";
}

std::string outlierListTitle(int variable, const char* name, float min, float max) {
  return platform::cformat("Outlier-Scan:\t%d\t%s\t[%g - %g]\n", variable, name, min, max);
}

std::string outlierListRow(int seq, int validIndex, int level, float value, int flag, const StationHeader& header) {
  return platform::cformat("%d\t%d\t%d\t%g\t%d\t<%s:%s:%s>\n", seq, validIndex, level, value, flag, header.cruise,
                           header.station, header.type);
}

bool parseOutlierListTitle(const std::string& line, OutlierListTitle& title) {
  const std::vector<std::string> fields = splitOutlierFields(line);
  if (fields.size() < 3 || fields[0] != "Outlier-Scan:") return false;
  if (!platform::parseInt(fields[1], title.variable)) return false;
  title.name = fields[2];
  return true;
}

// The tests run left to right and stop at the first failure, so after false some members of row
// may already be overwritten. The labels in the sixth field are not read.
bool parseOutlierRow(const std::string& line, OutlierRow& row) {
  const std::vector<std::string> fields = splitOutlierFields(line);
  return fields.size() >= 5 && platform::parseInt(fields[0], row.seq) &&
         platform::parseInt(fields[1], row.validIndex) && platform::parseInt(fields[2], row.level) &&
         platform::parseFloat(fields[3], row.value) && platform::parseInt(fields[4], row.flag);
}

}  // namespace qel
