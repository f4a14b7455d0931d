#pragma once
// Reading the WOCE netCDF products: an open file closed on every path out,
// text attributes, dimension lengths and whole one-dimensional variables
// whose length is checked against the dimension the reader expects.
#include <netcdf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {
class CollectionImport;
class RStation;
struct StationHeader;
}

namespace qel::woce {

// Caption of every netCDF failure of these importers.
inline constexpr char kNetCdfCaption[] = "Error handling netCDF file ...";

class NetCdfInput {
 public:
  // Opens path read-only; on failure status() holds the library's code (an
  // errno for a path that is no regular file: netCdfErrorText tells both).
  // shownName: the file as the user named it, for messages (empty: path).
  explicit NetCdfInput(const std::string& path, const std::string& shownName = {});
  ~NetCdfInput();
  NetCdfInput(const NetCdfInput&) = delete;
  NetCdfInput& operator=(const NetCdfInput&) = delete;

  bool isOpen() const { return open_; }
  int status() const { return status_; }
  int id() const { return ncid_; }
  // Closes the file; the library's status (NC_NOERR when closed).
  int close();
  // Closes the file and tells the user when the library refused.
  void closeOrReport();

  // kNetCdfCaption with the file's name and the library's reason why it
  // could not be opened.
  void reportOpenFailure() const;
  // kNetCdfCaption with the file's name and a text of our own.
  void reportProblem(const std::string& text) const;

  // The global text attribute name; false when absent or not text.
  bool textAttribute(const char* name, std::string& text) const;
  // Global attribute number a when it is text: its name and value.
  bool textAttributeAt(int a, std::string& name, std::string& text) const;
  // A global numeric attribute as double; false when absent.
  bool numberAttribute(const char* name, double& value) const;
  // Number of global attributes and of variables.
  int attributeCount() const;
  int variableCount() const;
  // Length of the dimension; false when absent.
  bool dimensionLength(const char* name, size_t& length) const;
  // A whole variable of `expected` elements converted to T; false (out left
  // empty) when absent or of another size.
  bool readInts(const char* name, size_t expected, std::vector<int>& out) const;
  bool readFloats(const char* name, size_t expected, std::vector<float>& out) const;
  bool readShorts(const char* name, size_t expected, std::vector<short>& out) const;
  bool readChars(const char* name, size_t expected, std::vector<char>& out) const;
  // A text variable of at most maxLength characters, cut at its first NUL;
  // false when absent, not text or longer.
  bool readText(const char* name, size_t maxLength, std::string& text) const;
  // The text attribute name of a variable; false when absent or not text.
  bool variableTextAttribute(const char* variable, const char* name, std::string& text) const;

 private:
  // The variable's id when it holds exactly `expected` elements, else -1.
  int variableOfSize(const char* name, size_t expected) const;
  // The variable's id and number of elements; -1 when absent.
  int variableWithSize(const char* name, size_t& total) const;
  // The text attribute name of variable var (NC_GLOBAL: of the file).
  bool attributeText(int var, const char* name, std::string& text) const;
  template <typename T, typename Get>
  bool readWhole(const char* name, size_t expected, std::vector<T>& out, Get get) const;

  std::string shownName_;
  int ncid_ = -1;
  int status_ = NC_NOERR;
  bool open_ = false;
};

// Date and time of a record: date as yyyymmdd, time as hhmmss (seconds
// dropped; a time that is no number or far from any hhmmss is midnight).
struct WoceDateTime {
  int year, month, day, hour, minute;
};
WoceDateTime splitDateTime(int date, double time);
void setHeaderDate(StationHeader& header, const WoceDateTime& t);
// Days since 1900-01-01 00:00 of the record's date and time.
float daysSince1900(const WoceDateTime& t);

// No variable present, no samples, header zeroed.
void resetStation(RStation& station);
// Appends variable v's block of n samples, each missing with flag 1, and
// returns where it starts. Only the blocks in use are filled: the buffers
// hold 100000 entries, and a float file makes a station of every line.
int appendMissingBlock(RStation& station, int v, int n);

// Text of an attribute trimmed as header texts are.
std::string stripped(const std::string& text);

// Size of the file in bytes (0 when it cannot be inquired).
int64_t fileSize(const std::string& path);

// Stores the stations of a file read whole: one for each record i = 0,
// step, 2 x step, ... below count that build(i) puts into the station (false:
// none at i), the bytes read advancing in proportion; Escape, or an abort
// answered, ends it. The number of stations stored in this run.
int storeRecordStations(CollectionImport& run, RStation& station, size_t count, size_t step,
                        const std::function<bool(size_t i)>& build);

}  // namespace qel::woce
