#pragma once
// A netCDF file (local, or an OPeNDAP "http://" URL) presented as a
// collection: the open file with its emulation description, the listing of
// its header (".info"), and the station reading through the emulation.
//
// Opening goes through the collection's netCDF opener:
//   collection.setNetCdfOpener(netCdfOpener(&dialogs));
// The dialogs that let the user choose a previous emulation or define a new
// one (source dialog and emulation wizard) only fill in the description;
// without them a file cannot be emulated and opening says so.
#include <cstdint>
#include <string>
#include <vector>

#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/netcdf_header_values.h"
#include "qelmp/collection/netcdf_open.h"
#include "qelmp/collection/netcdf_station_blocks.h"
#include "qelmp/collection/number_label.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_header.h"

namespace qel {

class NetCdfCollection;

// The questions of the emulation set-up.
class NetCdfEmulationDialogs {
 public:
  virtual ~NetCdfEmulationDialogs() = default;
  // The source dialog, offering the names (without directory) of the
  // emulation files of the collection's directory made for this file.
  // Returns 0 when cancelled; otherwise 1 with chosenBase = the directory and
  // name of the chosen file without ".nce", or empty for a new emulation.
  virtual int chooseEmulationSource(RCollection& collection, const std::vector<std::string>& offered,
                                    std::string& chosenBase) = 0;
  // The emulation wizard over source.emulation(): fills the dimensions'
  // selection, profile flags and subsets, the variables' use and header
  // conversions, the primary coordinate with its samples per station, the
  // dummy coordinate and the header tables. False when cancelled.
  virtual bool defineEmulation(RCollection& collection, NetCdfCollection& source) = 0;
};

class NetCdfCollection : public EmulatedStationSource {
 public:
  explicit NetCdfCollection(RCollection& collection);
  // Closes the file and removes a listing made in the temporary directory.
  ~NetCdfCollection() override;
  NetCdfCollection(const NetCdfCollection&) = delete;
  NetCdfCollection& operator=(const NetCdfCollection&) = delete;

  // Takes the file that connectNetCdf opened, writes its listing and builds
  // the dimension and variable records; false (reported with the library's
  // reason, nothing left open, no listing left behind) when that fails.
  // shownName: the file as the user named it, for messages (fileName may be
  // its unpacked copy; empty: fileName).
  bool open(const std::string& fileName, const NetCdfOpenResult& opened, const std::string& shownName = {});
  // connectNetCdf and open in one.
  bool open(const std::string& fileName, const std::string& shownName = {});
  // The file as the user named it.
  const std::string& shownName() const { return shownName_; }
  // The listing beside the file stays when this source goes (a listing this
  // open made is otherwise removed with it).
  void keepListing() { madeInfo_ = false; }
  // The file closed and the description cleared.
  void close();

  NetCdfEmulation& emulation() { return emulation_; }
  const NetCdfEmulation& emulation() const { return emulation_; }
  // Where the header listing was written (empty when it could not be).
  const std::string& infoPath() const { return infoPath_; }

  int readStationHeader(int n, StationHeader& header, int16_t* counts) override;
  int readStationValues(int n, RStation& station) override;
  void serve(RCollection& collection) override { collection_ = &collection; }

 private:
  std::string chooseInfoPath();
  // The value of variable v at the current station (first of its slab).
  double valueAtStation(int v);
  // The station's date from the variables filling the date and time fields.
  void stationDate(double dateValue, double timeValue, StationHeader& header) const;
  // One value of the date (time) variable decoded from the default header.
  HeaderDate decodeDate(double value) const;
  HeaderTime decodeTime(double value) const;
  float decodePosition(int meta, double value) const;
  void decodePositions(int meta, const double* values, size_t count, float* positions) const;
  void loadHeaderValues();
  // Where the row of the station read before does not hold station n: the
  // row from n on; false when n's values are not all in memory.
  bool findRow(int n);
  // The header fields of station n that come from variables, found for it
  // alone (outside a row of values in memory).
  void fillFieldsAlone(int n, StationHeader& h);

  RCollection* collection_;
  NetCdfEmulation emulation_;
  std::string infoPath_;
  std::string shownName_;
  bool temporaryInfo_ = false;
  // This open wrote a listing where there was none: it goes again when the
  // open fails.
  bool madeInfo_ = false;
  // Read at the first header after the emulation was set up.
  NetCdfHeaderValues headerValues_;
  StationHeader headerTemplate_;  // the fields every station's header shares
  NumberLabel label_;  // of the station read last
  bool headerValuesLoaded_ = false;
  NetCdfHeaderValues::Row headerRow_;  // of the station read last
  NetCdfStationBlocks stationBlocks_;
  std::vector<double> work_;  // one variable's slab
  std::vector<double> timeWork_;
};

// A warning of the open operation, captioned "Opening .nc file ...".
void warnOpeningNetCdf(const std::string& text);

// Opens the netCDF file (a path or URL) for a collection: through the
// cancellable wait of host for a remote one. A failure is told; nothing is
// open when the result's ncid is -1.
NetCdfOpenResult connectNetCdf(CollectionHost& host, const std::string& fileName, const std::string& shownName = {});

// The emulated source of an open netCDF collection; null for any other.
NetCdfCollection* netCdfSource(RCollection& collection);

// Makes the file connectNetCdf opened of fileName (a path or URL; shownName
// as the user named it) the collection: 0 opened and emulated, 1 not
// (reported; nothing of the file stays open).
int openNetCdf(RCollection& collection, const std::string& fileName, const NetCdfOpenResult& opened,
               const std::string& shownName,
               NetCdfEmulationDialogs* dialogs);

// Sets up the emulation of the freshly opened source: a previous emulation
// file or the wizard, the station count (asking above 250,000), the station
// dimensions and the collection's variables. 1 when it stands, 0 when the
// user cancelled or it cannot be made (reported).
int openNetCdfEmulation(RCollection& collection, NetCdfCollection& source, NetCdfEmulationDialogs* dialogs);

// The opener to install with RCollection::setNetCdfOpener.
RCollection::NetCdfOpener netCdfOpener(NetCdfEmulationDialogs* dialogs);

// base + ".nce" of the open emulation; 1 written, 0 not (also when the
// collection is no netCDF emulation).
int writeEmulationFile(RCollection& collection, const std::string& base);

}  // namespace qel
