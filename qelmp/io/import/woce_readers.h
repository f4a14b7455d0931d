#pragma once
// Readers of the WOCE netCDF products: each turns one unpacked netCDF file
// into the work station of the run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class CollectionImport;
class RStation;

// WOCE quality code (the "_qparm" variables) to quality flag; codes
// outside 0..5 give flag 1.
uint8_t woceQparmFlag(int code);

// One current-meter record (one instrument of one mooring). info receives
// the descriptive global text attributes, tab separated, at most 255
// characters. 1 read, 0 not (reported).
int readCurrentMeterNetCdf(const std::string& path, std::string& info, CollectionImport& run, RStation& station);

// One profile of a profiling float. The cruise label is left to the caller.
// 1 read, 0 not (reported).
int readProfilingFloatNetCdf(const std::string& path, CollectionImport& run, RStation& station);

// One upper-ocean thermal profile (one netCDF file) as a station of type
// "C" under the cruise label. 1 read, 0 not (reported).
int readUotNetCdf(const std::string& path, CollectionImport& run, RStation& station, const std::string& cruiseLabel);
// The cruise label of an archive named by a line of the import list: the
// last three parts of its path cut at its first "_", without extension
// ("data/uot/p01" for ".../data/uot/p01_1998.tgz"), at most its last 20
// characters; "WOCE_UOT" when the path has fewer than three parts.
std::string uotCruiseLabel(const std::string& listLine);

// One gauge record of sea level, fast delivery or delayed mode: cut into
// stations of at most 19000 records, each stored at once. 1 read, 0 not
// (reported).
int readSeaLevelFastNetCdf(const std::string& path, CollectionImport& run, RStation& station);
int readSeaLevelDelayedNetCdf(const std::string& path, CollectionImport& run, RStation& station);

// A whole shipboard ADCP file: hourly mean velocity profiles on fixed depth
// bins along the ship's track. Arrays stay empty when the file lacks them.
struct AdcpRecords {
  int32_t depthCount = 0;    // D
  int32_t profileCount = 0;  // P
  std::string cruise = "unknown cruise";
  std::vector<int> dates;         // P, yyyymmdd
  std::vector<int> depths;        // D, metres
  std::vector<float> times;       // P, hhmmss
  std::vector<float> latitudes;   // P
  std::vector<float> longitudes;  // P
  std::vector<float> northward;   // P x D, profile after profile
  std::vector<float> eastward;    // P x D
  // The velocities' "_FillValue"; without one every value is taken.
  std::optional<float> eastwardFill;
  std::optional<float> northwardFill;
};

// The cruise label of a "CRUISE_NAME:" attribute text.
std::string adcpCruiseLabel(const std::string& text);
// Fills the record (left empty when the file cannot be used, reported).
void readAdcpNetCdf(const std::string& path, const std::string& shownName, AdcpRecords& records);
// Stores one station per profile; the number stored in this run.
int splitAdcpStations(const AdcpRecords& records, CollectionImport& run, RStation& station);
// Profile i into the station; 1.
int buildAdcpStation(int i, const AdcpRecords& records, CollectionImport& run, RStation& station);

// A whole SVP drifter file: records of one or more platforms, N = depth x
// time x platform count. Arrays stay empty when the file lacks them.
struct DrifterRecords {
  std::vector<int> platforms;
  std::vector<int> experiments;
  std::vector<int> dates;  // yyyymmdd
  int32_t platformCount = 0;
  int32_t timeCount = 0;
  int32_t depthCount = 0;
  std::vector<float> times;  // hhmmss
  std::vector<float> latitudes;
  std::vector<float> longitudes;
  std::vector<float> temperatures;
  std::vector<float> v;  // m/s
  std::vector<float> u;  // m/s
  std::vector<float> latitudeErrors;
  std::vector<float> longitudeErrors;
  std::vector<float> drogue;
  size_t records() const { return dates.size(); }
};

// Fills the set (left empty when the file cannot be used, reported).
void readSvpNetCdf(const std::string& path, const std::string& shownName, DrifterRecords& records);
// Stores a station of every fourth record; the number stored in this run.
int splitDrifterStations(const DrifterRecords& records, CollectionImport& run, RStation& station);
// Record k into the station: 1, or 0 for a record of platform number 0.
int makeDrifterRecordStation(size_t k, const DrifterRecords& records, CollectionImport& run, RStation& station);

// One subsurface-float text file: a station per line, stored at once (in
// steps of the run's subsampling offset in days when subsampling is on).
// The characters read; 0 when the file cannot be opened or is empty.
int64_t readFloatTextStation(const std::string& path, CollectionImport& run, RStation& station);

}  // namespace qel
