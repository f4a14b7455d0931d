#pragma once
// What RCollection::writeStation tells its caller. The numbers are the
// operation's documented codes; 0 is success, so callers may test for it.

namespace qel {

enum StationWriteResult : int {
  kStationWritten = 0,
  kNoStationFiles = 1,       // not open, no station files, or no change could begin
  kOldHeaderUnreadable = 3,  // the header of the station replaced or appended after
  kHeaderNotWritten = 4,
  kDataNotWritten = 6,        // also: the data file would outgrow its 32-bit offsets
  kStationWithoutValues = 7,  // no samples or values, or blocks outside the buffers
};

}  // namespace qel
