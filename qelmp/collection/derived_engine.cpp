// The derived-variable engine: the dispatcher and the point-wise kinds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bromlet/carbonate.h"
#include "bromlet/dates.h"
#include "bromlet/fitting.h"
#include "bromlet/geometry.h"
#include "bromlet/neutral_density.h"
#include "bromlet/seawater.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/atm_history.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/derived_calculator.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/collection/patch_definition.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/reference_field.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/time_conversions.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"

namespace qel {

namespace {


// The ranges of the usual inputs, inclusive.
bool depthInRange(float z) { return z >= 0.0f && z <= 15000.0f; }
// Both limits count as inside, and a NaN fails the comparisons, so the range tests decline it
// without a check of its own.
bool temperatureInRange(float t) { return t >= -5.0f && t <= 100.0f; }
bool salinityInRange(float s) { return s >= 0.0f && s <= 100.0f; }
bool usualRanges(float z, float t, float s) { return depthInRange(z) && temperatureInRange(t) && salinityInRange(s); }

// The larger flag code wins: worst(1, 8) is 8, so a bad input marks the result bad.
uint8_t worst(uint8_t a, uint8_t b) { return std::max(a, b); }
uint8_t worst(uint8_t a, uint8_t b, uint8_t c) { return std::max({a, b, c}); }

// The view ends at the terminator or, when the text fills the whole field, at the field's size. It
// points into the field and copies nothing, so the field must outlive it.
std::string_view fieldText(const char* field, size_t size) { return {field, strnlen(field, size)}; }

}  // namespace

// Rebuilds the derived part of the station in ascending variable order. A calculator can read
// stored variables and derived ones with a lower number; a later one still has start -1, so
// present() turns it down.
void RStation::computeDerivedVariables(float missing) {
  if (!collection) return;
  RCollection& c = *collection;
  // Derived variables follow the stored ones directly. The upper end is held to the last slot of
  // the station's count and start arrays, whatever varCount says.
  const int first = std::max(c.variables().storedVarCount, 0) + 1;
  const int last = std::min(c.variables().varCount, kStationVarSlots - 1);
  // Every derived variable is absent until its calculator places it, so a
  // variable never reads a later one left over from an earlier pass.
  for (int v = first; v <= last; ++v) {
    count[v] = 0;
    start[v] = -1;
  }
  // The usable room is the smaller of the stated capacity and the real size of the value array, so
  // a block within it has memory behind it.
  const uint32_t room = static_cast<uint32_t>(std::min<int64_t>(capacity, static_cast<int64_t>(values.size())));
  DerivedCalculator calculator(*this, c, missing);
  for (int v = first; v <= last; ++v) {
    // A variable that is not to be loaded stays absent, and so do the variables here that need it
    // as an input.
    if (!c.variables().loadFlags[v]) continue;
    // A further block must fit: samples plus the used length below the
    // capacity, compared as unsigned so that damaged counts never pass.
    if (static_cast<uint32_t>(count[1]) + static_cast<uint32_t>(header.valueCount) >= room) continue;
    // The unsigned comparison turns away negative kinds too: -1 becomes 4294967295, far above the
    // last kind.
    if (static_cast<uint32_t>(c.variables().vars[v].kind) > static_cast<uint32_t>(kLastDerivedKind)) continue;
    calculator.compute(v);
  }
}

// Holds references to the station and the collection, so both must outlive the calculator. The
// sample count is read once from variable 1, a negative count becoming 0, and every block gets
// that length.
DerivedCalculator::DerivedCalculator(RStation& station, RCollection& collection, float missing)
    : st_(station),
      c_(collection),
      variables_(collection.variables()),
      miss_(missing),
      samples_(std::max<int>(station.count[1], 0)),
      varLimit_(std::min(collection.variables().varCount, kStationVarSlots - 1)) {}

void DerivedCalculator::compute(int v) {
  using K = DerivedKind;
  // No calculator reports a result. Those here that need inputs return before layOut when one is
  // lacking, and the start of -1 set by computeDerivedVariables then stands for "absent".
  const K kind = static_cast<K>(variables_.vars[v].kind);
  switch (kind) {
    case K::PressureFromDepth: return depthOrPressure(v, true);
    case K::DepthFromPressure: return depthOrPressure(v, false);
    case K::PotentialTemperature:
    case K::PotentialDensity:
    case K::SoundSpeed:
    case K::SpecificHeat:
    case K::FreezingTemperature:
    case K::InSituTemperature: return seawater(v, kind);
    case K::DynamicHeight: return dynamicHeight(v);
    case K::BuoyancyFrequency: return buoyancyFrequency(v);
    case K::OxygenSaturation: return oxygenSaturation(v);
    case K::Cfc11Saturation: return tracer(v, bromlet::kCFC11, false);
    case K::Cfc12Saturation: return tracer(v, bromlet::kCFC12, false);
    case K::Cfc10Saturation: return tracer(v, bromlet::kCFC10, false);
    case K::Cfc113Saturation: return tracer(v, bromlet::kCFC113, false);
    case K::Ch4Saturation: return tracer(v, bromlet::kCH4, false);
    case K::PartialPressureCfc11: return tracer(v, bromlet::kCFC11, true);
    case K::PartialPressureCfc12: return tracer(v, bromlet::kCFC12, true);
    case K::PartialPressureCfc10: return tracer(v, bromlet::kCFC10, true);
    case K::PartialPressureCfc113: return tracer(v, bromlet::kCFC113, true);
    case K::PartialPressureCh4: return tracer(v, bromlet::kCH4, true);
    case K::Ratio: return ratio(v);
    case K::VerticalDerivative: return verticalDerivative(v, 1);
    case K::SecondVerticalDerivative: return verticalDerivative(v, 2);
    case K::VerticalIntegral: return verticalIntegral(v);
    case K::MacroFile:
    case K::Expression: return formula(v);
    case K::HeaderDecimalYear:
    case K::HeaderDayOfYear:
    case K::Longitude:
    case K::Latitude:
    case K::StationNumber:
    case K::CruiseNumber: return headerValue(v, kind);
    case K::Patches: return patches(v);
    case K::DifferenceFromReference: return differenceFromReference(v);
    case K::CarbonatePH:
    case K::CarbonatePCO2:
    case K::CarbonateCO2:
    case K::CarbonateHCO3:
    case K::CarbonateCO3: return carbonate(v, kind);
    case K::NeutralDensity: return neutralDensity(v);
    case K::TimeDecimalYear: return timeVariable(v, false);
    case K::TimeDayOfYear: return timeVariable(v, true);
  }
  // Kinds 32-39 have no calculator: the variable stays absent.
}

// --- shared helpers ---------------------------------------------------------

int DerivedCalculator::input(int v, int k) const {
  // The count is held to the size of deps, so a larger depCount cannot read past the array. The 0
  // for an undefined input is no valid variable number, and present() rejects it.
  const VariableDef& def = variables_.vars[v];
  return k >= 1 && k <= std::min(def.depCount, kVariableDeps) ? def.deps[k - 1] : 0;
}

// Being laid out does not mean holding data. When pointwise declines all samples, the block still
// exists with count 0: present() is true for it and hasValues() is false.
bool DerivedCalculator::present(int var) const { return var >= 1 && var <= varLimit_ && st_.start[var] >= 0; }

bool DerivedCalculator::hasValues(int var) const { return present(var) && st_.count[var] >= 1; }

// The result is rounded to float before use, so the kinds that need a pressure all work from the
// same rounded value.
float DerivedCalculator::pressure(float z) const { return static_cast<float>(bromlet::calPress(z, st_.header.lat)); }

void DerivedCalculator::layOut(int v) {
  // The used length does not move here, only in finish. No other block may be placed between the
  // two calls, because it would get the same start. Room for the block was checked before compute
  // was called.
  st_.count[v] = 0;
  st_.start[v] = st_.header.valueCount;
}

void DerivedCalculator::finish(int v, int counted) {
  // The count can be smaller than the block. With 24 samples of which 20 count and a block
  // starting at 480, count is 20 but the used length becomes 504. The full advance keeps sample i
  // at start + i in every block.
  st_.count[v] = static_cast<int16_t>(counted);
  st_.header.valueCount += samples_;
}

// --- point-wise kinds -------------------------------------------------------

void DerivedCalculator::depthOrPressure(int v, bool toPressure) {
  const int x = input(v, 1);
  // Presence is enough here: an input without usable values gives a block of missing values with
  // count 0, not an absent variable.
  if (!present(x)) return;
  const float lat = st_.header.lat;
  const int counted = pointwise(v, [&](int i, float& value, uint8_t& flag) {
    const float a = valueAt(x, i);
    // The same limits, 0 to 15000, serve in both directions, for a depth as well as for a
    // pressure.
    if (a == miss_ || !depthInRange(a)) return false;
    value = static_cast<float>(toPressure ? bromlet::calPress(a, lat) : bromlet::calDepth(a, lat));
    flag = st_.getFlag(1, i);
    return true;
  });
  finish(v, counted);
}

// Potential temperature and density, sound speed, specific heat, freezing
// and in-situ temperature: functions of pressure, temperature and salinity.
void DerivedCalculator::seawater(int v, DerivedKind kind) {
  using K = DerivedKind;
  // Input 1 is a depth, which pressure() converts below. Freezing temperature makes no use of
  // input 2, so that input may be undefined.
  const int z = input(v, 1), t = input(v, 2), s = input(v, 3);
  const bool usesTemperature = kind != K::FreezingTemperature;
  // Potential density asks only that its three inputs be laid out. The other kinds also want at
  // least one value in salinity and, where used, in temperature, and stay absent otherwise.
  const bool inputs = kind == K::PotentialDensity
                          ? present(z) && present(t) && present(s)
                          : present(z) && hasValues(s) && (!usesTemperature || hasValues(t));
  if (!inputs) return;
  // For in-situ temperature the reference pressure belongs to the input, a potential temperature,
  // so it is read from that variable's definition. The input check above has already made sure
  // that t is a valid number.
  const float reference =
      kind == K::InSituTemperature ? variables_.vars[t].refValue : variables_.vars[v].refValue;
  const int counted = pointwise(v, [&](int i, float& value, uint8_t& flag) {
    const float zi = valueAt(z, i), si = valueAt(s, i);
    // Without a temperature input the 0 lies within the temperature range, so the shared range
    // test below passes on depth and salinity alone.
    const float ti = usesTemperature ? valueAt(t, i) : 0.0f;
    if (zi == miss_ || si == miss_ || ti == miss_ || !usualRanges(zi, ti, si)) return false;
    const float p = pressure(zi);
    switch (kind) {
      case K::PotentialTemperature: value = static_cast<float>(bromlet::theta(p, ti, si, reference)); break;
      case K::PotentialDensity:
        // Works in two steps: the water is first brought from its own pressure to the reference
        // pressure, then its density is taken there with the changed temperature. Using ti
        // directly would mix a temperature at p with a density at the reference.
        value = static_cast<float>(
            bromlet::sigma(reference, static_cast<float>(bromlet::theta(p, ti, si, reference)), si));
        break;
      case K::SoundSpeed: value = static_cast<float>(bromlet::SoundVel(p, ti, si)); break;
      case K::SpecificHeat: value = static_cast<float>(bromlet::cpsw(p, ti, si)); break;
      case K::FreezingTemperature: value = static_cast<float>(bromlet::tfreeze(p, si)); break;
      default:  // in situ: water of potential temperature ti (referred to `reference`) brought to p
        value = static_cast<float>(bromlet::theta(reference, ti, si, p));
        break;
    }
    // A temperature that played no part must not affect the flag, and its number may be 0, for
    // which flagAt would read a wrong place.
    flag = usesTemperature ? worst(flagAt(z, i), flagAt(t, i), flagAt(s, i)) : worst(flagAt(z, i), flagAt(s, i));
    return true;
  });
  finish(v, counted);
}

void DerivedCalculator::oxygenSaturation(int v) {
  const int z = input(v, 1), t = input(v, 2), s = input(v, 3), o = input(v, 4);
  if (!present(z) || !hasValues(t) || !hasValues(s) || !hasValues(o)) return;
  const int counted = pointwise(v, [&](int i, float& value, uint8_t& flag) {
    const float zi = valueAt(z, i), ti = valueAt(t, i), si = valueAt(s, i), oi = valueAt(o, i);
    if (zi == miss_ || ti == miss_ || si == miss_ || oi == miss_) return false;
    // Oxygen from 0 to 1000 is accepted, both ends included.
    if (!usualRanges(zi, ti, si) || oi < 0.0f || oi > 1000.0f) return false;
    // The saturation is looked up for the temperature the water would have at pressure 0, not for
    // the measured one.
    const float theta0 = static_cast<float>(bromlet::theta(pressure(zi), ti, si, 0.0f));
    const double saturation = bromlet::o2sat(theta0, si);
    // Guards the division below; written as a negation so that a NaN is declined too.
    if (!(saturation > 0.0)) return false;
    // Percent of saturation: oxygen 240 against a saturation of 300 gives 80.
    value = static_cast<float>(100.0 * oi / saturation);
    flag = std::max({flagAt(z, i), flagAt(t, i), flagAt(s, i), flagAt(o, i)});
    return true;
  });
  finish(v, counted);
}

void DerivedCalculator::ratio(int v) {
  const int a = input(v, 1), b = input(v, 2);
  if (!hasValues(a) || !hasValues(b)) return;
  // The definition's reference value is the smallest size of denominator allowed. A negative
  // setting counts as 0, so a zero denominator is declined whatever the setting.
  const float limit = std::max(variables_.vars[v].refValue, 0.0f);
  const int counted = pointwise(v, [&](int i, float& value, uint8_t& flag) {
    const float ai = valueAt(a, i), bi = valueAt(b, i);
    // The limit itself is excluded and the sign is ignored: with a limit of 0.5, a denominator of
    // 0.5 is declined and -0.6 is accepted.
    if (ai == miss_ || bi == miss_ || !(std::fabs(bi) > limit)) return false;
    value = ai / bi;
    flag = worst(flagAt(a, i), flagAt(b, i));
    return true;
  });
  finish(v, counted);
}

void DerivedCalculator::neutralDensity(int v) {
  bromlet::NeutralDensityTables* tables = variables_.derived.neutralDensity;
  const int z = input(v, 1), t = input(v, 2), s = input(v, 3);
  // All checks come before any output, so a station without tables, inputs or samples keeps the
  // variable absent.
  if (!tables || !tables->loaded || !present(z) || !present(t) || !present(s) || samples_ < 1) return;
  std::vector<float> p(static_cast<size_t>(samples_)), errorLow(p.size()), errorHigh(p.size());
  for (int i = 0; i < samples_; ++i) {
    const float zi = valueAt(z, i);
    // Missing depths are passed on as missing pressures, since converting the marker would turn it
    // into an ordinary number.
    p[i] = zi == miss_ ? miss_ : pressure(zi);
  }
  // The results go straight to the used end before the block is claimed. If the computation fails,
  // start stays -1 and the used length is unchanged, so the next block simply overwrites whatever
  // was written.
  float* block = st_.values.data() + st_.header.valueCount;
  if (bromlet::NDgamma_n(column(s), column(t), p.data(), samples_, st_.header.lon, st_.header.lat, block,
                         errorLow.data(), errorHigh.data(), miss_, tables) != 0)
    return;
  // The used length has not moved since block was taken, so this start names the same place.
  layOut(v);
  uint8_t* flags = outFlags(v);
  for (int i = 0; i < samples_; ++i)
    flags[i] = block[i] == miss_ ? uint8_t{kFlagBad} : worst(flagAt(z, i), flagAt(t, i), flagAt(s, i));
  // All samples count, also those that the computation left missing; they are told apart by their
  // flag.
  finish(v, samples_);
}

void DerivedCalculator::carbonate(int v, DerivedKind kind) {
  const int z = input(v, 1), t = input(v, 2), s = input(v, 3), tco2 = input(v, 4), talk = input(v, 5);
  if (!present(z) || !present(t) || !present(s) || !present(tco2) || !present(talk)) return;
  // The definition's param chooses the set of constants and is handed to the speciation unchanged.
  const int constants = variables_.vars[v].param;
  // Every sample in range counts, also where the speciation does not
  // converge and answers the missing marker.
  const int counted = pointwise(v, [&](int i, float& value, uint8_t& flag) {
    const float zi = valueAt(z, i), ti = valueAt(t, i), si = valueAt(s, i);
    const float c = valueAt(tco2, i), a = valueAt(talk, i);
    if (zi == miss_ || ti == miss_ || si == miss_ || !usualRanges(zi, ti, si)) return false;
    // Unlike the ranges above, the upper limit is excluded: 5999.9 passes and 6000 does not.
    if (!(c >= 0.0f && c < 6000.0f && a >= 0.0f && a < 6000.0f)) return false;
    const float theta0 = static_cast<float>(bromlet::theta(pressure(zi), ti, si, 0.0f));
    float pH, pCO2, co2, hco3, co3;
    // One call yields all five quantities and the switch keeps one, so each carbonate variable of
    // a station repeats the whole speciation.
    bromlet::CComp1(constants, theta0, si, c, a, miss_, &pH, &pCO2, &co2, &hco3, &co3);
    switch (kind) {
      case DerivedKind::CarbonatePH: value = pH; break;
      case DerivedKind::CarbonatePCO2: value = pCO2; break;
      case DerivedKind::CarbonateCO2: value = co2; break;
      case DerivedKind::CarbonateHCO3: value = hco3; break;
      default: value = co3; break;
    }
    // The flags of the five inputs are not combined here; samples in range get this fixed flag.
    flag = kFlagUnknown;
    return true;
  });
  finish(v, counted);
}

// Saturation (percent) or partial pressure of a transient tracer against
// the atmospheric history at the station's date and latitude.
void DerivedCalculator::tracer(int v, int tracer, bool partialPressure) {
  const int z = input(v, 1), t = input(v, 2), s = input(v, 3), x = input(v, 4);
  if (!present(z) || !hasValues(t) || !hasValues(s) || !hasValues(x)) return;
  // The tracer number picks the atmospheric history here and the solubility function in
  // CFCSaturation, so both must number the tracers alike.
  const AtmHistory& history = variables_.derived.atmHistories[static_cast<size_t>(tracer)];
  const int rows = std::clamp<int>(history.count, 0, kAtmHistoryRows);
  if (rows < 1) return;
  const StationHeader& h = st_.header;
  // Month and day as fractions of a year, without leap years.
  const float date = float(h.year) + float(h.month - 1) * 0.083333336f + float(h.day) * 0.002739726f;
  // No extrapolation: a station dated before the first or after the last row stays absent. The
  // test relies on rows in ascending order of year. As an example of the date, 15 July 1990 gives
  // 1990 + 6/12 + 15/365, about 1990.54.
  if (date < history.year[0] || date > history.year[rows - 1]) return;
  float north = miss_, south = miss_, distance, xmin, xmax;
  int first, last;
  // Each hemisphere's history is estimated at a single target, the station date. The distance, the
  // limits and the indices are outputs the call demands and are not used afterwards.
  if (bromlet::linest(rows, history.year, history.north, miss_, 1, &date, &north, &distance, &xmin, &xmax, &first,
                      &last) != 0 ||
      bromlet::linest(rows, history.year, history.south, miss_, 1, &date, &south, &distance, &xmin, &xmax, &first,
                      &last) != 0 ||
      north == miss_ || south == miss_)
    return;
  // Southern value south of 30 S, northern value north of 30 N, linear between.
  const float w = std::clamp((h.lat + 30.0f) / 60.0f, 0.0f, 1.0f);
  // At latitude 15 the weight is 45/60 = 0.75, so air is a quarter of the southern and three
  // quarters of the northern value. At 45 S the clamp gives 0 and the southern value alone.
  const float air = (1.0f - w) * south + w * north;
  const int counted = pointwise(v, [&](int i, float& value, uint8_t& flag) {
    const float zi = valueAt(z, i), ti = valueAt(t, i), si = valueAt(s, i), ci = valueAt(x, i);
    if (zi == miss_ || ti == miss_ || si == miss_ || ci == miss_) return false;
    // Concentrations down to -0.1 are let through, so a small negative measurement gives a small
    // negative result, not a missing one.
    if (!usualRanges(zi, ti, si) || ci < -0.1f || ci > 100.0f) return false;
    const float theta0 = static_cast<float>(bromlet::theta(pressure(zi), ti, si, 0.0f));
    const double equilibrium = bromlet::CFCSaturation(theta0, si, air, tracer);
    // An empty atmosphere (the early years of a history) saturates nothing.
    if (!(equilibrium > 0.0)) return false;
    const double r = ci / equilibrium;
    // With a concentration of 1.5, an equilibrium of 2 and air at 200, r is 0.75: the saturation
    // is 75 percent and the partial pressure 150.
    value = static_cast<float>(partialPressure ? r * air : 100.0 * r);
    flag = std::max({flagAt(z, i), flagAt(t, i), flagAt(s, i), flagAt(x, i)});
    return true;
  });
  finish(v, counted);
}

// Values of the station header, the same at every sample.
void DerivedCalculator::headerValue(int v, DerivedKind kind) {
  const StationHeader& h = st_.header;
  // Stays missing when the station label has no leading number or the cruise is not in the
  // inventory.
  float value = miss_;
  switch (kind) {
    case DerivedKind::HeaderDecimalYear:
      value = static_cast<float>(bromlet::GetDecimalTime(h.month, h.day, h.year, h.hour, h.minute));
      break;
    case DerivedKind::HeaderDayOfYear: value = static_cast<float>(bromlet::GetDayOfYear(h.month, h.day, h.year)); break;
    case DerivedKind::Longitude: {
      // Without views the default domain is used, so the longitude still gets a defined range.
      const MapDomain domain = c_.views() ? c_.views()->mapDomain() : MapDomain{};
      value = intoLongitudeDomain(h.lon, domain.lonMin, domain.lonMax);
      break;
    }
    case DerivedKind::Latitude: value = h.lat; break;
    case DerivedKind::StationNumber: {
      // Copied into a string because the scan needs a terminated text, and the label may fill its
      // field completely.
      const std::string label(fieldText(h.station, sizeof h.station));
      float number = 0.0f;
      if (platform::csscanf(label.c_str(), "%g", &number) == 1) value = number;
      break;
    }
    default: {  // cruise number: position in the whole collection's inventory
      const std::string_view cruise = fieldText(h.cruise, sizeof h.cruise);
      for (size_t k = 0; k < c_.cruises.size(); ++k) {
        if (fieldText(c_.cruises[k].label, sizeof c_.cruises[k].label) == cruise) {
          // Numbers start at 1 and the first matching label wins: a cruise found at index 2 gets
          // 3.
          value = static_cast<float>(k + 1);
          break;
        }
      }
      break;
    }
  }
  layOut(v);
  std::fill(out(v), out(v) + samples_, value);
  std::fill(outFlags(v), outFlags(v) + samples_, value == miss_ ? uint8_t{kFlagBad} : uint8_t{kFlagGood});
  // All samples count here, even when the common value is missing.
  finish(v, samples_);
}

// Decimal year or day of year of the dates that a time variable holds.
void DerivedCalculator::timeVariable(int v, bool dayOfYear) {
  const int x = input(v, 1);
  if (!hasValues(x)) return;
  const int code = variables_.vars[v].param;
  // The reference date is stored under the derived variable's own number, not its input's, so it
  // has to move whenever variables are renumbered.
  const ReferenceDate& reference = variables_.derived.timeReferences[static_cast<size_t>(v)];
  const StationHeader& h = st_.header;
  pointwise(v, [&](int i, float& value, uint8_t& flag) {
    const float x0 = valueAt(x, i);
    flag = flagAt(x, i);
    // Returning true keeps the input's flag beside the missing value, which pointwise has already
    // set; returning false would replace the flag by 8.
    if (x0 == miss_) return true;
    // Fresh copies for each sample: the conversion writes into them, and neither the station
    // header nor the next sample may see the change.
    int16_t month = h.month, day = h.day, year = h.year, hour = h.hour, minute = h.minute;
    decimalTimeToDate(x0, code, &reference, &month, &day, &year, &hour, &minute);
    // The day of year is formed from the date alone; only the decimal year takes in hour and
    // minute.
    value = static_cast<float>(dayOfYear ? bromlet::GetDayOfYear(month, day, year)
                                         : bromlet::GetDecimalTime(month, day, year, hour, minute));
    return true;
  });
  // The number returned by pointwise is not needed, because the function above accepts all
  // samples, missing ones included.
  finish(v, samples_);
}

// The number of the last patch polygon that holds each sample's (x, y).
void DerivedCalculator::patches(int v) {
  // Fills the block by hand and not through pointwise, because the outer loop runs over patches
  // and a later patch may overwrite an earlier one's number.
  layOut(v);
  float* values = out(v);
  uint8_t* flags = outFlags(v);
  std::fill(values, values + samples_, miss_);
  std::fill(flags, flags + samples_, uint8_t{kFlagBad});
  const int n = std::clamp<int>(variables_.vars[v].param, 0, kPatchSlots);
  for (int j = 0; j < n; ++j) {
    const PatchDefinition& patch = c_.patches.entries[static_cast<size_t>(j)];
    // A skipped patch still uses up its number: if the first is invalid, samples in the second get
    // 2, not 1. The coordinates are named by the patch itself, not by the inputs of v.
    if (!patch.valid || !present(patch.xVar) || !present(patch.yVar)) continue;
    const int points = std::clamp<int>(patch.pointCount, 0, kPatchPoints);
    for (int i = 0; i < samples_; ++i) {
      const float x = valueAt(patch.xVar, i), y = valueAt(patch.yVar, i);
      if (x == miss_ || y == miss_ || !bromlet::MyPtInPolygon(patch.x, patch.y, points, x, y)) continue;
      // A sample inside patches 2 and 5 ends up with 5.
      values[i] = static_cast<float>(j + 1);
      flags[i] = kFlagUnknown;
    }
  }
  // The count is the number of samples that lie in at least one usable patch.
  finish(v, static_cast<int>(std::count_if(values, values + samples_, [&](float x) { return x != miss_; })));
}

// The value of a variable minus a gridded reference field at the sample's
// position in the field's two coordinates.
void DerivedCalculator::differenceFromReference(int v) {
  // In the surface view the variable is left absent.
  if (c_.host().runStatus().viewMode() == kViewSurface) return;
  const int x = input(v, 1), y = input(v, 2), z = input(v, 3);
  const int slot = variables_.vars[v].param;
  if (slot < 0 || slot >= kReferenceSlots || !present(x) || !present(y) || !present(z)) return;
  ReferenceField* field = variables_.derived.referenceFields[static_cast<size_t>(slot)].get();
  if (!field) return;
  float x0, x1, y0, y1;
  field->extents(x0, x1, y0, y1);
  // The extents may come in descending order; sorted, they serve the simple range test below.
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  const int counted = pointwise(v, [&](int i, float& value, uint8_t&) {
    const float xi = valueAt(x, i), yi = valueAt(y, i), zi = valueAt(z, i);
    if (xi == miss_ || yi == miss_ || zi == miss_ || xi < x0 || xi > x1 || yi < y0 || yi > y1) return false;
    float reference = 0.0f, error = 0.0f;
    // A reference point that practically coincides with the sample is taken as it is, which spares
    // the estimate and its error test.
    if (field->findVeryClosePoint(xi, yi, 0.001f, 0.001f, reference)) {
      value = zi - reference;
      return true;
    }
    // An estimate is used only with an error below 2.5; the negated test also declines a NaN
    // error.
    if (!field->estimateValue(xi, yi, 1.0f, reference, error) || !(error < 2.5f)) return false;
    value = zi - reference;
    return true;
  });
  // Every sample carries the compared value's flag, also where no
  // difference could be formed.
  uint8_t* flags = outFlags(v);
  for (int i = 0; i < samples_; ++i) flags[i] = flagAt(z, i);
  finish(v, counted);
}

}  // namespace qel
