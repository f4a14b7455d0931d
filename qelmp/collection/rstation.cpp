/*
 * Reads, filters and repacks one station's samples inside flat value and flag buffers that are
 * recycled through a locked pool shared by all stations. Access goes through the start offsets,
 * where a negative offset means the variable is absent. Filtering and validation overwrite values
 * in place, while sub-sampling and range selection copy the used part aside, pack the surviving
 * samples from offset 0 and rewrite offsets, counts and header.valueCount together. Coverage
 * judging only reads. Import conversion changes stored variables in three ordered passes, because
 * the last one reads depth and salinity.
 */
#include "qelmp/collection/rstation.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/collection/coverage_rule.h"
#include "qelmp/collection/import_conversions.h"
#include "bromlet/seawater.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/subsampling.h"
#include "qelmp/collection/variable_set.h"

namespace qel {
namespace {

// The buffers of ended stations, kept for the next ones: every drawing pass
// and field read takes a work station, and each fresh buffer of a station's
// capacity (half a megabyte with its flags) is zeroed, and under the
// sanitizers mapped and faulted in page by page, anew.
struct KeptBuffers {
  // Limit for each of the two lists; a buffer that finds its list full is simply freed with its
  // station.
  static constexpr size_t kMostKept = 4;
  std::mutex lock;
  std::vector<std::vector<float>> values;
  std::vector<std::vector<uint8_t>> flags;
};
// Never destroyed: stations may end after the program's other statics.
KeptBuffers& keptBuffers() {
  static KeptBuffers* kept = new KeptBuffers;
  return *kept;
}

// A buffer of the station's capacity, all zero, kept or new.
template <class T>
std::vector<T> zeroedBuffer(std::vector<std::vector<T>>& kept) {
  std::vector<T> buffer;
  {
    // The lock covers only the list, so the allocation and zeroing below do not hold up other
    // threads.
    std::lock_guard<std::mutex> hold(keptBuffers().lock);
    if (!kept.empty()) {
      buffer = std::move(kept.back());
      kept.pop_back();
    }
  }
  // Only full-size buffers are ever kept, so an empty one here means that the list had none.
  if (buffer.empty()) return std::vector<T>(kStationCapacity);
  std::memset(buffer.data(), 0, sizeof(T) * buffer.size());
  return buffer;
}

// Keeps a buffer still of the station's capacity (not moved away or resized).
template <class T>
void keepBuffer(std::vector<std::vector<T>>& kept, std::vector<T>& buffer) {
  if (buffer.size() != static_cast<size_t>(kStationCapacity)) return;
  std::lock_guard<std::mutex> hold(keptBuffers().lock);
  if (kept.size() < KeptBuffers::kMostKept) kept.push_back(std::move(buffer));
}

}  // namespace

// clear() is needed although the buffers are zero: the member initialiser leaves start at 0, which
// would read as a block present at offset 0.
RStation::RStation() : values(zeroedBuffer(keptBuffers().values)), flags(zeroedBuffer(keptBuffers().flags)) {
  clear();
}

RStation::~RStation() {
  keepBuffer(keptBuffers().values, values);
  keepBuffer(keptBuffers().flags, flags);
}

// Old values and flags stay in the buffers, unreachable once every start is -1. The number, the
// collection and the other header fields are kept too.
void RStation::clear() {
  std::fill(std::begin(count), std::end(count), int16_t{0});
  std::fill(std::begin(start), std::end(start), -1);
  header.valueCount = 0;
}

// Capped at 50, so that a collection with more variables cannot index past the slot arrays.
int RStation::variableLimit() const {
  return collection ? std::min(collection->variables().varCount, kStationVarSlots - 1) : kStationVarSlots - 1;
}

float RStation::getValue(int v, int i, float dflt) const {
  if (v < 1 || v > variableLimit() || i < 0 || i >= count[1] || start[v] < 0) return dflt;
  // Added in 64 bits, so that a large start cannot overflow before the capacity check.
  const int64_t at = int64_t{start[v]} + i;
  return at < capacity ? values[static_cast<size_t>(at)] : dflt;
}

const float* RStation::valueBlock(int v) const {
  if (v < 1 || v > variableLimit() || start[v] < 0 || int64_t{start[v]} + count[1] > capacity) return nullptr;
  return values.data() + start[v];
}

uint8_t RStation::getFlag(int v, int i) const {
  if (v < 1 || v > variableLimit() || i < 0 || i >= count[1] || start[v] < 0) return kFlagBad;
  const int64_t at = int64_t{start[v]} + i;
  return at < capacity ? flags[static_cast<size_t>(at)] : uint8_t{kFlagBad};
}

int RStation::applyQualityFilter(uint8_t threshold, float missing) {
  const int used = std::clamp<int>(header.valueCount, 0, capacity);
  int changed = 0;
  // Branch-free, so that the sweep over every value read vectorises.
  for (int k = std::max<int>(count[1], 0); k < used; ++k) {
    // A threshold of 1 keeps flags 0 and 1 and rejects 4 and 8. A value that was already missing
    // is counted again when its flag is rejected.
    const bool rejected = flags[k] > threshold;
    values[k] = rejected ? missing : values[k];
    changed += rejected;
  }
  return changed;
}

// When the validation variable is absent from the station, every sample fails. Counts are left as
// they were.
void RStation::applySampleValidation(const SelectionCriteria& criteria, float missing) {
  const int nvar = variableLimit();
  const int var = criteria.validateVar;
  if (var < 1 || var > nvar) return;
  const int samples = count[1];
  const float lo = criteria.validateMin;
  // Scales the range to 0..1: with limits 10 and 20, a value of 15 gives 0.5 and passes, 25 gives
  // 1.5 and fails. Limits in reverse order accept the same interval, since both signs flip.
  const float r = 1.0f / (criteria.validateMax - lo);
  for (int i = 0; i < samples; ++i) {
    if (start[var] >= 0) {
      const float t = (values[start[var] + i] - lo) * r;
      if (t >= 0.0f && t <= 1.0f) continue;
    }
    for (int v = 2; v <= nvar; ++v)
      if (start[v] >= 0) values[start[v] + i] = missing;
  }
}

}  // namespace qel

namespace qel {

int RStation::hasGoodCoverage(int z, int x, float missing, int ends) const {
  const int nvar = variableLimit();
  const int samples = count[1];
  if (z < 1 || z > nvar || x < 1 || x > nvar || start[z] < 0 || start[x] < 0 || samples < 1) return 0;
  // A station read from no collection is judged by the default rule.
  const CoverageRule rule = collection ? collection->coverage : CoverageRule{};
  const int minLevels = rule.minCoverageLevels;
  const int minPercent = rule.minCoveragePercent;
  const float a = rule.gapBase;
  const float b = rule.gapFactor;
  const float gapMax = rule.gapMax;
  const int present = x == 1 ? samples : count[x];
  // Integer percent, rounded down, that must exceed the minimum: 5 of 12 samples give 41, which
  // fails a minimum of 41.
  if (present * 100 / samples <= minPercent) return 0;
  std::vector<float> levels;
  levels.reserve(static_cast<size_t>(samples) + 2);
  if (ends) levels.push_back(0.0f);
  for (int i = 0; i < samples; ++i) {
    const float zi = values[start[z] + i];
    if (zi != missing && values[start[x] + i] != missing) levels.push_back(zi);
  }
  // The bottom is added only when deeper than the last level, which keeps the list ascending. The
  // gap test below relies on that order.
  if (ends && (levels.empty() || header.bottomDepth > levels.back())) levels.push_back(header.bottomDepth);
  // The surface and bottom levels count towards the minimum as well.
  if (static_cast<int>(levels.size()) < minLevels) return 0;
  if (levels.size() < 2) return 1;
  for (size_t i = 1; i < levels.size(); ++i) {
    // The allowed gap grows with the mean depth of the two levels. With base 50 and factor 0.5,
    // levels 100 and 200 may lie less than 125 apart, unless gapMax is smaller.
    const float allowed = std::min(a + b * (levels[i - 1] + levels[i]) / 2.0f, gapMax);
    if (levels[i] - levels[i - 1] >= allowed) return 0;
  }
  return 1;
}

void RStation::subsample(const VariableSet* variables, const SubsamplingSettings& settings) {
  const int stored = std::min(variables ? variables->storedVarCount : kStationVarSlots - 1, kStationVarSlots - 1);
  const int var = settings.variable;
  if (!settings.enabled || var < 1 || var > stored || start[var] < 0) return;
  const int samples = count[1];
  const std::vector<int> chosen = subsampleLevels(settings, values.data() + start[var], samples);
  const int used = std::clamp<int>(header.valueCount, 0, capacity);
  // Copied first, because packing may write over a block that is still to be read.
  const std::vector<float> oldValues(values.begin(), values.begin() + used);
  const std::vector<uint8_t> oldFlags(flags.begin(), flags.begin() + used);
  const int kept = static_cast<int>(chosen.size());
  int at = 0;
  for (int v = 1; v < kStationVarSlots; ++v) {
    // Blocks beyond the stored variables are dropped, not thinned, so derived variables have to be
    // computed again afterwards.
    if (v > stored || start[v] < 0) {
      start[v] = -1;
      count[v] = 0;
      continue;
    }
    for (int i = 0; i < kept; ++i) {
      values[at + i] = oldValues[start[v] + chosen[i]];
      flags[at + i] = oldFlags[start[v] + chosen[i]];
    }
    // Set only after the copy, which still needs the old offset. With 3 samples kept and variables
    // 1, 2 and 4 present, the starts become 0, 3 and 6 and valueCount 9.
    start[v] = at;
    count[v] = static_cast<int16_t>(kept);
    at += kept;
  }
  header.valueCount = at;
}

int RStation::keepSamplesInRange(const SelectionCriteria& criteria) {
  const int nvar = variableLimit();
  const int var = criteria.validateVar;
  if (var < 1 || var > nvar) return count[1];
  int32_t oldStart[kStationVarSlots];
  std::copy(std::begin(start), std::end(start), oldStart);
  const int samples = count[1];
  const int used = std::clamp<int>(header.valueCount, 0, capacity);
  std::fill(std::begin(count), std::end(count), int16_t{0});
  std::fill(std::begin(start), std::end(start), -1);
  header.valueCount = 0;
  // Without the validation variable no sample can pass, and the station stays emptied.
  if (oldStart[var] < 0) return 0;

  const float lo = criteria.validateMin;
  const float r = 1.0f / (criteria.validateMax - lo);
  std::vector<int> passing;
  for (int i = 0; i < samples; ++i) {
    const float t = (values[oldStart[var] + i] - lo) * r;
    // Written as a negation so that a NaN fails too.
    if (!(t >= 0.0f && t <= 1.0f)) continue;
    passing.push_back(i);
    // Counts the values present among passing samples, so count[v] may be smaller than the block's
    // length.
    for (int v = 2; v <= nvar; ++v)
      if (oldStart[v] >= 0 && values[oldStart[v] + i] != bromlet::xmiss) ++count[v];
  }
  count[1] = static_cast<int16_t>(passing.size());
  // Nothing was removed, so the old layout is restored without copying; the fresh counts stay.
  if (static_cast<int>(passing.size()) == samples) {
    std::copy(std::begin(oldStart), std::end(oldStart), start);
    header.valueCount = used;
    return samples;
  }
  const std::vector<float> oldValues(values.begin(), values.begin() + used);
  const std::vector<uint8_t> oldFlags(flags.begin(), flags.begin() + used);
  int at = 0;
  for (int v = 1; v <= nvar; ++v) {
    // A variable with no value left in the passing samples loses its block and becomes absent.
    if (oldStart[v] < 0 || count[v] == 0) continue;
    for (size_t i = 0; i < passing.size(); ++i) {
      values[at + i] = oldValues[oldStart[v] + passing[i]];
      flags[at + i] = oldFlags[oldStart[v] + passing[i]];
    }
    start[v] = at;
    // Advances by count[1], not count[v], because a block holds an entry for every sample, missing
    // ones included.
    at += count[1];
  }
  header.valueCount = at;
  return count[1];
}

void RStation::applyImportConversions(const VariableSet* variables, ImportConversions& conv) {
  const int stored = std::min(variables ? variables->storedVarCount : 0, kStationVarSlots - 1);
  const int samples = count[1];
  // Returns the index into factor and offset, or 0 for no conversion; entry 0 is therefore never
  // used.
  auto conversion = [&](int v) -> int {
    const int k = conv.association[v];
    if (start[v] < 0 || k < 1 || k >= static_cast<int>(conv.factor.size()) ||
        k >= static_cast<int>(conv.offset.size()))
      return 0;
    return k;
  };
  const float miss = bromlet::xmiss;
  const float lat = header.lat;
  for (int v = 1; v <= stored; ++v) {  // linear conversions
    const int k = conversion(v);
    // A missing offset marks a conversion that is not linear; its factor then holds the code the
    // later passes test.
    if (!k || conv.offset[k] == miss) continue;
    for (int i = 0; i < samples; ++i) {
      float& x = values[start[v] + i];
      if (x != miss) x = conv.factor[k] * x + conv.offset[k];
    }
  }
  for (int v = 1; v <= stored; ++v) {  // pressure and depth
    const int k = conversion(v);
    if (!k || conv.offset[k] != miss) continue;
    const int code = static_cast<int>(conv.factor[k]);
    if (code != kConvertPressureToDepth && code != kConvertDepthToPressure) continue;
    for (int i = 0; i < samples; ++i) {
      float& x = values[start[v] + i];
      if (x == miss) continue;
      x = static_cast<float>(code == kConvertPressureToDepth ? bromlet::calDepth(x, lat) : bromlet::calPress(x, lat));
    }
  }
  for (int v = 1; v <= stored; ++v) {  // potential to in-situ temperature
    const int k = conversion(v);
    if (!k || conv.offset[k] != miss || static_cast<int>(conv.factor[k]) != kConvertPotentialToInSitu) continue;
    // Asked once for each conv, so later stations reuse the answer, even a refusal.
    if (!conv.identified) {
      conv.identified = true;
      // The literal is split because the hex escape would otherwise take the C as another digit.
      const std::string caption = "Pot. Temp [\xB0" "C] -> Temp [\xB0" "C]";
      if (!conv.identify || !conv.identify(caption, "Depth [m]", conv.depthVariable) ||
          !conv.identify(caption, "Salinity [psu]", conv.salinityVariable)) {
        // Variable 0 makes getValue return the default, so without both answers every temperature
        // converted here becomes missing.
        conv.depthVariable = 0;
        conv.salinityVariable = 0;
      }
    }
    for (int i = 0; i < samples; ++i) {
      float& t = values[start[v] + i];
      const float depth = getValue(conv.depthVariable, i, miss);
      const float salinity = getValue(conv.salinityVariable, i, miss);
      if (t == miss || depth == miss || salinity == miss) {
        t = miss;
        continue;
      }
      const float p = static_cast<float>(bromlet::calPress(depth, lat));
      t = static_cast<float>(bromlet::theta(0.0f, t, salinity, p));
    }
  }
}

}  // namespace qel
