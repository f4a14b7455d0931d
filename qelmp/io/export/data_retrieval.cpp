/*
 * Estimates a variable at target points by averaging nearby samples with Gaussian weights. A run
 * reads the selected stations' headers once into a list, then takes the input line by line: each
 * target tests that list against its position box, loads the stations that pass, gathers their
 * samples, estimates from them and writes a listing. The estimate fills the target's result
 * fields, from which its output line is made, and marks the samples it rejects, so it has to come
 * before both. The load flags and selection criteria changed for the run are put back when it
 * ends.
 */
#include "qelmp/io/export/data_retrieval.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bromlet/constants.h"
#include "bromlet/text_output.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/export/export_support.h"

namespace qel {
namespace {

constexpr char kRetrievalCaption[] = "Retrieving data ...";
constexpr float kRejectionFactor = 3.0f;
constexpr double kReplacedVariance = 1.0e10;

// Offset of value from the target in half-widths; a half-width of 0 admits
// only the target value itself.
double retrievalBoxOffset(double value, double target, double halfWidth) {
  // Dividing by a zero half-width is avoided here; infinity puts every other value outside the
  // box.
  if (halfWidth == 0.0) return value == target ? 0.0 : std::numeric_limits<double>::infinity();
  return (value - target) / halfWidth;
}

// Both edges belong to the box. A NaN offset fails the comparisons and so counts as outside.
bool insideRetrievalBox(double offset) { return offset >= -1.0 && offset <= 1.0; }

int retrievalLineCount(const std::string& path) {
  platform::LineReader reader(path);
  std::string line;
  int n = 0;
  while (reader.next(line)) ++n;
  return n;
}

void appendStationSamples(const RStation& s, const RetrievalPoint& t, float lon, double stationWeight,
                          int16_t dayNumber, std::vector<RetrievalSample>& samples) {
  const int v = t.variable;
  // A negative start means the station holds no values of that variable. The first variable is
  // needed whatever the target asks for, since it supplies the levels and the sample count.
  if (v < 1 || v >= kStationVarSlots || s.start[v] < 0 || s.start[1] < 0) return;
  for (int j = 0; j < s.count[1]; ++j) {
    const float z = s.values[static_cast<size_t>(s.start[1] + j)];
    const double c = retrievalBoxOffset(z, t.primary, t.halfPrimary);
    if (!insideRetrievalBox(c)) continue;
    const float value = s.values[static_cast<size_t>(s.start[v] + j)];
    if (value == bromlet::xmiss) continue;
    RetrievalSample sample;
    sample.dayNumber = dayNumber;
    sample.lon = lon;
    sample.lat = s.header.lat;
    sample.primary = z;
    sample.value = value;
    // Together with the station weight this is exp(-(a*a + b*b + c*c)): 1 at the target, about
    // 0.37 at the edge of one axis and about 0.05 at a corner of the box.
    sample.weight = static_cast<float>(stationWeight * std::exp(-c * c));
    samples.push_back(sample);
  }
}

void writeSampleListing(const std::string& path, const std::vector<RetrievalSample>& samples) {
  bromlet::TextOutput out(path);
  if (!out.good()) return;
  int k = 0;
  std::string line;
  // The samples' positions, levels and values as the stations hold them.
  for (const RetrievalSample& s : samples) {
    line = platform::cformat("%d\t", ++k);
    for (const float v : {s.lon, s.lat, s.primary}) {
      platform::appendFloat(line, v);
      line += '\t';
    }
    line += platform::cformat("%d\t", s.dayNumber);
    platform::appendFloat(line, s.value);
    line += platform::cformat("\t%g\t%d\n", static_cast<double>(s.weight), s.used ? 1 : 0);
    out.write(line);
  }
  out.commit();
}

std::string retrievalResultLine(const RetrievalPoint& t) {
  return platform::cformat("%g\t%g\t%d\t%d\t%g\t%g\t%d\t%g\t+-\t%g\t%d\t%d\n", t.lon, t.lat,
                           exporting::truncatedDepth(t.primary), t.variable, t.meanLon, t.meanLat,
                           exporting::truncatedDepth(t.meanPrimary), t.estimate, t.stdDev, t.used, t.rejected);
}

}  // namespace

std::string retrievalOutputPath(const std::string& path) { return exporting::withoutExtension(path) + ".out"; }

int estimateRetrievalPoint(RetrievalPoint& t, std::vector<RetrievalSample>& samples, float factor) {
  int n = 0;
  for (;;) {
    t.meanLon = t.meanLat = t.meanPrimary = t.estimate = t.stdDev = 0.0f;
    float w = 0.0f, wLon = 0.0f, wLat = 0.0f, wPrimary = 0.0f, wValue = 0.0f;
    double s1 = 0.0, s2 = 0.0;
    n = 0;
    for (const RetrievalSample& s : samples) {
      if (!s.used) continue;
      w += s.weight;
      wLon += s.weight * s.lon;
      wLat += s.weight * s.lat;
      wPrimary += s.weight * s.primary;
      wValue += s.weight * s.value;
      // These sums are unweighted: the standard deviation is that of the plain samples, while the
      // estimate is weighted.
      s1 += s.value;
      s2 += static_cast<double>(s.value) * s.value;
      ++n;
    }
    // Without a used sample the weights sum to 0; leaving here keeps the result fields at 0
    // instead of dividing by it.
    if (!(w > 0.0f)) break;
    t.meanLon = wLon / w;
    t.meanLat = wLat / w;
    t.meanPrimary = wPrimary / w;
    t.estimate = wValue / w;
    double variance = n > 1 ? (s2 - s1 * s1 / n) / (n - 1) : 0.0;
    // A single sample, equal values or rounding can leave no positive variance. The replacement
    // avoids a division by zero in the test below and shows up in the results as a standard
    // deviation of 100000.
    if (!(variance > 0.0)) variance = kReplacedVariance;
    const double sd = std::sqrt(variance);
    t.stdDev = static_cast<float>(sd);
    bool rejected = false;
    for (RetrievalSample& s : samples) {
      if (s.used && (s.value - t.estimate) / sd > factor) {
        s.used = false;
        rejected = true;
      }
    }
    if (!rejected) break;
  }
  t.used = n;
  t.rejected = static_cast<int32_t>(samples.size()) - n;
  return n;
}

std::vector<RetrievalStation> readRetrievalStations(RCollection& c) {
  std::vector<RetrievalStation> stations;
  stations.reserve(static_cast<size_t>(std::max(c.selection.validCount, 0)));
  StationHeader h;
  int16_t counts[kStationVarSlots] = {};
  StationHeaderScan headers(c);
  for (int k = 1; k <= c.selection.validCount; ++k) {
    StationListEntry entry;
    // A station whose list entry or header cannot be read is left out, and the run goes on without
    // it.
    if (!c.readValidStation(k, entry) || headers.read(entry.station, h, counts) != 0) continue;
    RetrievalStation s;
    s.number = entry.station;
    s.lon = h.lon;
    s.lat = h.lat;
    s.month = h.month;
    s.day = h.day;
    // Bit 0 stays clear because variables count from 1: values of variables 1 and 3 give 2 + 8 =
    // 10.
    for (int v = 1; v <= std::min<int>(c.variables().storedVarCount, kMaxVariables); ++v)
      s.variables |= uint64_t{counts[v] > 0} << v;
    stations.push_back(s);
  }
  return stations;
}

int retrievePointValue(RCollection& c, RStation& station, const std::vector<RetrievalStation>& stations,
                       RetrievalPoint& t, float factor, int number) {
  const int v = t.variable;
  // Derived variables have no counts in the headers: their stations are tested by their values.
  const bool stored = v >= 1 && v <= c.variables().storedVarCount;
  std::vector<RetrievalSample> samples;
  for (const RetrievalStation& s : stations) {
    // Brings station longitudes to the target's convention: for a target at -20 a station at 350
    // is compared, and later averaged, as -10.
    const float lon = t.lon < 0.0f ? s.lon - 360.0f : s.lon;
    const double a = retrievalBoxOffset(lon, t.lon, t.halfLon);
    const double b = retrievalBoxOffset(s.lat, t.lat, t.halfLat);
    // These tests need only the header list, so the costly read of a station's data is kept for
    // those inside the box.
    if (!insideRetrievalBox(a) || !insideRetrievalBox(b) || (stored && !s.hasVariable(v))) continue;
    if (c.readStation(s.number, &station, 1) != 0) continue;
    // The day number counts months as 30 days: 15 March gives 90 + 15 - 30 = 75.
    appendStationSamples(station, t, lon, std::exp(-(a * a + b * b)), static_cast<int16_t>(30 * s.month + s.day - 30),
                         samples);
  }
  const int used = estimateRetrievalPoint(t, samples, factor);
  writeSampleListing(platform::cformat("%sQELrtv%d.dat", c.host().temporaryDirectory().c_str(), number), samples);
  return used;
}

int retrieveData(RCollection& c, const std::string& path, RStation* station) {
  if (!station) return 0;
  // A first reading of the file only counts its lines for the progress steps; an empty file counts
  // as 1.
  const int lines = std::max(retrievalLineCount(path), 1);
  platform::LineReader input(path);
  if (!input.good()) return 0;
  // The scope copies the load flags and criteria when it is built, so it must exist before the
  // variables to load are set.
  exporting::ExportScope scope(c);
  scope.reloadAtEnd();
  c.setVariablesToLoad(0, nullptr, nullptr);
  CollectionHost& host = c.host();
  host.runStatus().startProgress(std::string(kRetrievalCaption) + exporting::kEscAborts);
  const std::string outPath = retrievalOutputPath(path);
  bromlet::TextOutput out(outPath);
  int targets = 0;
  if (out.good()) {
    const std::vector<RetrievalStation> stations = readRetrievalStations(c);
    std::string line;
    EventPacer events(host, lines);
    for (int read = 1; input.next(line); ++read) {
      events.step(read);
      // An abort only ends the loop: the lines written for earlier targets are still committed and
      // counted.
      if (host.runStatus().abortFlag()) break;
      RetrievalPoint t;
      // A line that does not give all seven numbers is skipped and takes no target number, so
      // listing numbers follow the accepted lines.
      if (platform::csscanf(line.c_str(), "%g %g %g %g %g %g %d", &t.lon, &t.lat, &t.primary, &t.halfLon, &t.halfLat,
                            &t.halfPrimary, &t.variable) != 7)
        continue;
      retrievePointValue(c, *station, stations, t, kRejectionFactor, ++targets);
      out.write(retrievalResultLine(t));
    }
  }
  const bool written = out.good() && out.commit();
  host.runStatus().endProgress();
  if (!written) {
    platform::showMessage(platform::MessageIcon::Warning, kRetrievalCaption, "Could not write " + outPath);
    return 0;
  }
  return targets;
}

}  // namespace qel
