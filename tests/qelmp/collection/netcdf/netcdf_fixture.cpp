/*
 * Builds the netCDF test files from CDL text and plays the part of the user when a collection
 * opens them. A fixture wires a collection to scripted dialogs, so openFile reaches the opener,
 * which calls back into the script for an earlier emulation or a new one. A new one is defined by
 * translating the names in an EmulationChoice into the indices and flags of the NetCdfEmulation.
 * The script keeps its answers between opens and counts its calls, so a test changes the answers
 * before the next open.
 */
#include "tests/qelmp/collection/netcdf/netcdf_fixture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/process.h"
#include "qelmp/collection/netcdf_emulation.h"

namespace qel::test {

// Returns -1 for an unknown name. applyChoice stores that result unchecked, so a misspelt name in
// a choice raises no failure here.
int variableIndex(const NetCdfEmulation& e, const std::string& name) {
  for (int v = 0; v < e.nvars(); ++v)
    if (e.variables[v].name == name) return v;
  return -1;
}

// The order of the steps matters: dimensions are selected and subset first, because the used flags
// and the samples per station are computed from them, and the header associations come before the
// decimal time coordinate that relies on them.
void applyChoice(NetCdfEmulation& e, const EmulationChoice& choice) {
  for (EmulatedDimension& d : e.dimensions) {
    d.selected = choice.dimensions.empty() ||
                 std::find(choice.dimensions.begin(), choice.dimensions.end(), d.name) != choice.dimensions.end();
    d.isProfileDim = 0;
    if (const auto s = choice.subsets.find(d.name); s != choice.subsets.end()) {
      d.start = s->second[0];
      d.increment = s->second[1];
      d.end = s->second[2];
      d.count = subsetCount(d.start, d.increment, d.end);
    }
  }
  for (EmulatedVariable& v : e.variables) {
    // A variable is used only if all its dimensions are selected, so one without dimensions
    // passes. Text variables are left out in every case.
    v.used = v.ncType != kNcChar &&
             std::all_of(v.dimIds.begin(), v.dimIds.end(), [&](int32_t d) { return e.dimensions[d].selected; });
    if (const auto c = choice.conversions.find(v.name); c != choice.conversions.end()) v.conversionCode = c->second;
    if (const auto r = choice.references.find(v.name); r != choice.references.end()) v.referenceDate = r->second;
  }
  for (auto& [meta, name] : choice.header) e.metaAssociations[meta] = variableIndex(e, name);
  e.samplesPerStation = 1;
  e.primaryCoordinate = choice.primary.empty() ? choice.primaryCode : variableIndex(e, choice.primary);
  e.dummyLabel = choice.dummyLabel;
  e.dummyValue = choice.dummyValue;
  // Decimal time has no variable of its own and takes its dimensions from the date variable. With
  // a dummy coordinate no dimension is marked and samplesPerStation stays 1.
  const int profileVar = e.primaryCoordinate == kPrimaryDecimalTime ? e.metaAssociations[kMetaDate] : e.primaryCoordinate;
  if (profileVar >= 0) {
    for (int32_t d : e.variables[profileVar].dimIds) {
      e.dimensions[d].isProfileDim = 1;
      // Multiplies the subset counts, not the full lengths: a depth subset of 0:5:20 contributes
      // 5.
      e.samplesPerStation *= e.dimensions[d].count;
    }
  }
  e.defaultHeader = choice.defaultHeader;
}

int ScriptedEmulationDialogs::chooseEmulationSource(RCollection&, const std::vector<std::string>& names,
                                                    std::string& chosenBase) {
  ++sourceRuns;
  offered = names;
  chosenBase = sourceChoice;
  return sourceResult;
}

// The run is counted and the listing read before the choice is looked at, so a cancelled wizard
// leaves both behind. The choice is not used up and serves later opens too.
bool ScriptedEmulationDialogs::defineEmulation(RCollection&, NetCdfCollection& source) {
  ++wizardRuns;
  listingShown = readFile(source.infoPath());
  if (!choice) return false;
  applyChoice(source.emulation(), *choice);
  return true;
}

// The directory exists before the host gets its path, and the host before the collection that
// refers to it. The opener receives a pointer to the dialogs, so later changes to the script take
// effect.
NetCdfTest::NetCdfTest() {
  std::filesystem::create_directories(dir.path() + "/tmp");
  host = std::make_unique<HeadlessCollectionHost>(dir.path() + "/tmp");
  collection = std::make_unique<RCollection>(*host, host->currentStation());
  collection->setNetCdfOpener(netCdfOpener(&dialogs));
}

std::string NetCdfTest::ncgen(const std::string& name, const std::string& cdl) {
  const std::string path = name.front() == '/' ? name : dir.file(name);
  const std::string source = path + ".cdl";
  writeFile(source, cdl);
  const platform::ProcessResult run = platform::runProcess({"ncgen", "-o", path, source}, "", true);
  // A failed run marks the test as failed but does not end it; the path is returned all the same.
  if (!run.started || run.exitCode != 0) ADD_FAILURE() << "ncgen could not write " << path;
  return path;
}

int NetCdfTest::open(const std::string& file) { return collection->openFile(file); }

std::string ctdCdl(bool withTextAndRecords) {
  std::string counts;
  // The 120 values, 0 to 119, set the length of the unlimited record dimension, which has none of
  // its own.
  for (int i = 0; i < 120; ++i) counts += (i ? ", " : "") + std::to_string(i);
  const bool all = withTextAndRecords;
  // The irregularities are intended and tests rely on them: blanks around texts, the spelling
  // Missing_Value, a longitude of 370 and a fill value inside a profile. The third flag, 3, lies
  // outside its valid range of -1 to 2.
  return std::string(R"(netcdf ctd {
dimensions:
	station = 3 ;
	pressure = 4 ;
)") + (all ? "\trecord = UNLIMITED ;\n\tnamelen = 8 ;\n" : "") +
         R"(variables:
	float pressure(pressure) ;
		pressure:long_name = "Pressure " ;
		pressure:units = " dbar" ;
	float temp(station, pressure) ;
		temp:long_name = "Temperature " ;
		temp:units = "degC" ;
		temp:_FillValue = -99.f ;
	short sal(station, pressure) ;
		sal:Missing_Value = -1s ;
		sal:scale_factor = 0.001 ;
		sal:add_offset = 30. ;
	double lon(station) ;
		lon:units = "degrees_east" ;
	double lat(station) ;
		lat:title = "Latitude" ;
	double time(station) ;
		time:units = "days since 2000-01-01 00:00:00" ;
)" + (all ? R"(	int count(record) ;
	byte flags(station) ;
		flags:valid_range = -1b, 2b ;
	char name(station, namelen) ;
		name:missing_value = "none" ;
)"
                : "") +
         R"(
// global attributes:
		:title = "  CTD test  " ;
		:version = 2 ;
data:
 pressure = 10, 20, 30, 40 ;
 temp = 1, 2, -99, 4, 5, 6, 7, 8, 9, 10, 11, 12 ;
 sal = -1, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100 ;
 lon = -30.5, 10, 370 ;
 lat = 45, -10, 0 ;
 time = 0.75, 1, 366 ;
)" + (all ? " count = " + counts + " ;\n flags = 1, 2, 3 ;\n name = \"abc\", \"de\", \"f\" ;\n" : "") +
         "}\n";
}

}  // namespace qel::test
