/*
 * Loads the tracer tables from text files into fixed arrays, one file per table, each load
 * starting from a count of zero.
 */
#include "qelmp/collection/atm_history.h"

#include "platform/cnumeric.h"
#include "platform/textfile.h"

namespace qel {

void readAtmHistory(const std::string& includeDir, const char* fileName, AtmHistory& history) {
  history.count = 0;
  platform::LineReader reader(includeDir + "atmhist/" + fileName);
  if (!reader.good()) return;
  std::string line;
  if (!reader.next(line)) return;  // header
  int rows = 0;
  while (reader.next(line)) {
    float year = 0.0f, north = 0.0f, south = 0.0f;
    if (platform::csscanf(line.c_str(), "%f %f %f", &year, &north, &south) != 3) break;
    // Rows past the arrays' 200 are still parsed but dropped, so a 230-row file ends with count
    // 200 and no write outside the arrays.
    if (rows < kAtmHistoryRows) {
      history.year[rows] = year;
      history.north[rows] = north;
      history.south[rows] = south;
      ++rows;
    }
  }
  history.count = rows;
}

void readAtmHistories(const std::string& includeDir, std::array<AtmHistory, kAtmTracerCount>& histories) {
  for (int t = 0; t < kAtmTracerCount; ++t) readAtmHistory(includeDir, kAtmHistoryFiles[t], histories[t]);
}

}  // namespace qel
