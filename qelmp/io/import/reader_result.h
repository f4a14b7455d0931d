#pragma once
// What a format's reader returns each time it is asked for the next
// station: a positive value (the bytes it consumed) when it filled the
// station, else one of these or another negative value for a failure it
// has reported itself.
namespace qel {

enum ReaderResult : int {
  kReaderEnd = 0,              // the input has ended
  kReaderBadHeaderLine = -2,   // a header line cannot be interpreted
  kReaderBadDataLine = -3,     // a data line cannot be interpreted
};

// A line the reader could not interpret: it left the line, its number and
// perhaps an explanation in the run's state for the report.
inline bool isLineError(int result) { return result == kReaderBadHeaderLine || result == kReaderBadDataLine; }

}  // namespace qel
