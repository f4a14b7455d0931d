#pragma once
// The outlier list: a tab-separated text file in the temporary folder that
// the outlier scan writes and the inspection reads back. Line 1 names the
// variable and the accepted range, line 2 the columns, then one row per
// outlier: running number, 1-based index in the valid-station list, 1-based
// level, value, quality flag and the station's labels.
#include <string>

#include "qelmp/collection/station_header.h"

namespace qel {

inline constexpr char kOutlierListColumns[] = "iSeqNo\tiValNo\tLvl\tValue\tQFlag\tStation\n";

// "%s%s_outlier.lst" of the temporary folder and the collection's short name.
std::string outlierListPath(const std::string& tempDir, const std::string& shortName);

// Line 1: "Outlier-Scan:\t%d\t%s\t[%g - %g]\n".
std::string outlierListTitle(int variable, const char* name, float min, float max);
// A row: "%d\t%d\t%d\t%g\t%d\t<%s:%s:%s>\n".
std::string outlierListRow(int seq, int validIndex, int level, float value, int flag, const StationHeader& header);

struct OutlierListTitle {
  int variable = 0;
  std::string name;
};
struct OutlierRow {
  int seq = 0;
  int validIndex = 0;
  int level = 0;
  float value = 0.0f;
  int flag = 0;
};

// false when the line does not hold the fields.
bool parseOutlierListTitle(const std::string& line, OutlierListTitle& title);
bool parseOutlierRow(const std::string& line, OutlierRow& row);

}  // namespace qel
