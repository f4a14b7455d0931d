#pragma once
// Stations of a collection's station files read in an order of the caller's
// (a sort), without a seek per station: the order is taken in batches of a
// bounded size, and within a batch the header records are read in the order
// of the header file and the values in the order of the data file, through
// windows of many records and blocks, so that both files are read front to
// back however the stations are reordered. The stations then come in the
// caller's order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "qelmp/collection/rstation.h"

namespace qel {

class BinaryFile;
class RCollection;

// A station to read with the block its header record names, as a pass over
// the headers found them.
struct StoredStation {
  int number = 0;
  int32_t dataOffset = 0;
  int32_t valueCount = 0;
};

class OrderedStationReader {
 public:
  // The collection's station files as committed (no change open). batchBytes
  // bounds the values and flags held at once (a batch holds at least one
  // station); 0: an eighth of the data file, at least 1 MB, so that a random
  // order reads the data file at most about eight times over.
  OrderedStationReader(RCollection& collection, std::vector<StoredStation> order, size_t batchBytes = 0);
  ~OrderedStationReader();

  // The next station of the order, as readStation(n, &station, 0) gives it:
  // 0, or its codes (3 header, 5 values) with the damage reported; -1 when
  // the order is done.
  int next(RStation& station);

 private:
  class Window;
  enum class Read : uint8_t { Done, RecordFailed, BlockFailed, BlockBeyondEnd };
  void loadBatch();
  // The batch's indices (the low 32 bits) in the order of where they are
  // read from (key: a non-negative position).
  template <typename Key>
  const std::vector<uint64_t>& inFileOrder(Key key);

  RCollection& collection_;
  std::vector<StoredStation> order_;
  size_t batchBytes_;
  std::unique_ptr<Window> records_;
  std::unique_ptr<Window> blocks_;
  size_t next_ = 0;        // index in order_ of the next station
  size_t batchBegin_ = 0;  // the batch in memory: order_[batchBegin_, batchEnd_)
  size_t batchEnd_ = 0;
  std::vector<Read> read_;              // per station of the batch
  std::vector<unsigned char> record_;   // hobRecordSize bytes per station of the batch
  std::vector<size_t> firstValue_;      // where each station's values start in values_ and flags_
  size_t capacity_ = 0;                 // of values_ and flags_ (not filled in advance)
  std::unique_ptr<float[]> values_;
  std::unique_ptr<uint8_t[]> flags_;
  std::vector<uint64_t> byPlace_;
};

}  // namespace qel
