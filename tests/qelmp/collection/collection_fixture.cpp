/*
 * Builds the scratch collections and stations that the collection tests work on, and reads
 * stations back in forms that compare easily. The constructor makes the host first, over a tmp
 * folder in the scratch directory; create then writes a variable file and opens station files for
 * it, and reopen closes and opens them again. fillStation and columnsOf share one layout: a block
 * of count[1] values for each variable, found through start. runUnprivileged needs none of this
 * and runs any body in a forked child.
 */
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/variable_set_writer.h"

#include <cstdint>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "bromlet/byteorder.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"

namespace qel::test {

CollectionTest::CollectionTest() {
  std::filesystem::create_directories(dir.path() + "/tmp");
  host = std::make_unique<HeadlessCollectionHost>(dir.path() + "/tmp");
  host->setNames("tester", "testhost");
}

// Variables count from 1, so labels[0] goes to vars[1]. A failed ASSERT leaves only this function,
// and the calling test goes on with a collection that is not open.
void CollectionTest::create(RCollection& c, const std::string& name, const std::vector<std::string>& labels,
                            const std::string& type) {
  c.paths.setBasePath(base(name));
  c.type = type;
  writableVariables(c).storedVarCount = writableVariables(c).varCount = static_cast<int>(labels.size());
  for (size_t v = 0; v < labels.size(); ++v) setVariableLabel(writableVariables(c).vars[v + 1], labels[v], 8, 2);
  c.stationCount = 0;
  c.writable = 1;
  ASSERT_EQ(c.writeVarFile(c.paths.basePath), 0);
  ASSERT_EQ(c.openStationFiles("", 1), 0);
}

// The result is not asserted here, so that a test can also expect an opening to be refused.
int CollectionTest::reopen(RCollection& c, const std::string& name, bool writable) {
  c.close(true);
  c.paths.setBasePath(base(name));
  c.writable = writable ? 1 : 0;
  return c.openStationFiles("Opening", 0);
}

int runUnprivileged(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first: once the user is changed, the process has no right left to change its
    // group. Code 90 tells this failure from a result of body.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    // _exit keeps the child from running the exit handlers of the test program it was forked from.
    // Only the low 8 bits arrive, so a body returning 256 would look like success.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

void RecordingViews::makeIsoSurfaceVarLabel(ISOSURVAR& iso, const VariableDef*) {
  std::snprintf(iso.label, sizeof iso.label, "iso %d", iso.kind);
}

void fillStation(RStation& st, const char* cruise, const char* label, const char* type, float lon, float lat,
                 const std::vector<std::vector<float>>& columns, const std::vector<std::vector<uint8_t>>& flags) {
  st.clear();
  st.header = StationHeader{};
  setHeaderText(st.header.cruise, sizeof st.header.cruise, cruise);
  setHeaderText(st.header.station, sizeof st.header.station, label);
  setHeaderText(st.header.type, sizeof st.header.type, type);
  st.header.lon = lon;
  st.header.lat = lat;
  st.header.bottomDepth = 4000.0f;
  st.header.day = 14;
  st.header.minute = 30;
  st.header.month = 7;
  st.header.hour = 9;
  st.header.year = 1998;
  // The first column sets the length for all; a shorter later column, or a shorter flag column,
  // would be read past its end.
  const int samples = columns.empty() ? 0 : static_cast<int>(columns[0].size());
  st.count[1] = static_cast<int16_t>(samples);
  int at = 0;
  for (size_t c = 0; c < columns.size(); ++c) {
    const int v = static_cast<int>(c) + 1;
    st.start[v] = at;
    int present = 0;
    for (int i = 0; i < samples; ++i) {
      st.values[at + i] = columns[c][i];
      st.flags[at + i] = c < flags.size() ? flags[c][i] : uint8_t{0};
      if (columns[c][i] != kMiss) ++present;
    }
    // count[1] stays the number of samples, while the other variables count only values that are
    // not missing. A second column {1, kMiss, 3} gives count[2] = 2, yet its block keeps 3 places:
    // start[2] = 3 and valueCount = 6.
    if (v > 1) st.count[v] = static_cast<int16_t>(present);
    at += samples;
  }
  st.header.valueCount = at;
}

std::vector<std::vector<float>> columnsOf(const RStation& st, int variables) {
  std::vector<std::vector<float>> columns(static_cast<size_t>(variables));
  for (int v = 1; v <= variables; ++v) {
    // A negative start marks an absent variable; its empty column stays in place, so that later
    // variables keep their index.
    if (st.start[v] < 0) continue;
    for (int i = 0; i < st.count[1]; ++i) columns[v - 1].push_back(st.values[st.start[v] + i]);
  }
  return columns;
}

std::vector<unsigned char> criteriaRecord(const SelectionCriteria& criteria) {
  std::vector<unsigned char> record(kSelectionCriteriaSize);
  encodeSelectionCriteria(criteria, record.data(), bromlet::ByteOrder::Little);
  return record;
}

}  // namespace qel::test
