#pragma once
// Stations of a collection's station files read in an order of the caller's
// (a sort), without a seek per station: the order is taken in batches of a
// bounded size. Where the order is not that of the files, one pass over
// each file, in its order through windows of many records and blocks,
// spreads the stations into a temporary file, a part per batch (BatchSpill);
// a batch is then its part, read front to back with each station put at
// its place in the order. The station files are so read once however the
// stations are reordered, not once per batch, and a batch's stations lie in
// memory in the order they are taken: its records one after the other,
// then its blocks. Files that fit in one batch are taken where they lie in
// the system's cache, through a mapping of each: no memory of their size
// is made, which costs a fault per page (dear on a virtual machine). The
// stations come in the caller's order, each as readStation gives it, or as
// stored: its record and block in memory, for a copy that writes them as
// they are.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/large_page_block.h"
#include "qelmp/collection/rstation.h"

namespace qel {

class BatchSpill;
class BinaryFile;
class RCollection;

// A station to read with the block its header record names, as a pass over
// the headers found them.
struct StoredStation {
  int number = 0;
  int32_t dataOffset = 0;
  int32_t valueCount = 0;
};

// A station of an order as a pass over the header file meets it, with its
// place in the order.
struct NumberedStation {
  StoredStation station;
  uint32_t place = 0;
};

class OrderedStationReader {
 public:
  // The collection's station files as committed (no change open). batchBytes
  // bounds the records, values and flags held at once (a batch holds at
  // least one station); 0: an eighth of the data file, at least 4 MB.
  OrderedStationReader(RCollection& collection, std::vector<StoredStation> order, size_t batchBytes = 0)
      : OrderedStationReader(collection, std::move(order), {}, batchBytes) {}
  // The order given by its stations sorted by number (equal numbers by
  // place), as a pass over the header file finds them, each with its place
  // (every place of the order once): the reader need not sort them to read
  // the files front to back, nor look up each far off in the order. The
  // reader takes byNumber's memory and gives it back.
  OrderedStationReader(RCollection& collection, std::vector<NumberedStation>&& byNumber, size_t batchBytes)
      : OrderedStationReader(collection, inPlaceOrder(byNumber), std::move(byNumber), batchBytes) {}
  ~OrderedStationReader();

  // The next station of the order, as readStation(n, &station, 0) gives it:
  // 0, or its codes (3 header, 5 values) with the damage reported; -1 when
  // the order is done.
  int next(RStation& station);

  // The next station of the order as it is stored: its header record and
  // its block (values, then flags), in the host's memory as in the files.
  // Null record: it could not be read; null block: its values could not be
  // read (readStation says why). Valid until a call loads the next batch.
  struct Stored {
    const StoredStation* station = nullptr;  // null when the order is done
    const unsigned char* record = nullptr;
    const unsigned char* block = nullptr;
    bool blockBeyondEnd = false;  // the block is missing because the data file ends before it
    // The files were cut short under the reader: the station is to be read
    // on its own (readStation), record and block null.
    bool readAlone = false;
  };
  Stored nextStored();
  // Whether the next call loads the next batch, after which the bytes
  // nextStored gave before are gone.
  bool batchEndsHere() const { return next_ >= batchEnd_ && next_ < order_.size(); }
  // The stations of the order.
  size_t size() const { return order_.size(); }
  // The bytes of the data file that nextStored takes from a mapping of it
  // (one batch); 0 where it takes the stations from the reader's own memory.
  size_t mappedDataBytes() const;
  // Whether another program cut the station files short while they were
  // read through their mappings: what the reader gave before may hold
  // zeros in place of what the files lost, and is not to be kept.
  bool filesCutShort() const;

 private:
  class Window;
  struct MappedFiles;
  // byNumber: order's stations sorted by number, or empty (made when needed).
  OrderedStationReader(RCollection& collection, std::vector<StoredStation> order,
                       std::vector<NumberedStation>&& byNumber, size_t batchBytes);
  static std::vector<StoredStation> inPlaceOrder(const std::vector<NumberedStation>& byNumber);
  enum class Read : uint8_t { Done, RecordFailed, BlockFailed, BlockBeyondEnd };
  // The ends in order_ of the batches, each as large as batchBytes_ allows.
  void planBatches();
  // Whether the order reads both files front to back as it stands.
  bool followsFiles() const;
  // The stations spread into the spill, a part of records and one of
  // blocks per batch; false when the spill failed (the batches are then
  // read through the windows). byNumber: as the constructor's, or empty.
  bool spillBatches(std::vector<NumberedStation> byNumber);
  // The order's stations sorted by number, when the caller gave none.
  std::vector<NumberedStation> numberedStations();
  // Sorts packed key and index (sortByKey), the batch memory as scratch
  // where the spill's buffers in it are empty and it has room.
  void sortWhileBuffersEmpty(std::vector<uint64_t>& byPlace);
  // The batch of the station at index of order_, found through
  // batchAtStride_ (planBatchLookup), not by a search.
  void planBatchLookup();
  size_t batchOf(size_t index) const;
  size_t batchStart(size_t batch) const;
  // Station index of order_, of batch, noted as the next to arrive in the
  // batch's part (count: how many have) with how its reading went.
  void arrive(uint32_t* arrivals, uint32_t& count, size_t batch, size_t index, Read read);
  // The records, then the blocks, of the stations packed in the order of
  // their files into the spill; false when it failed.
  // records, blocks: windows over the files for these passes alone.
  bool spillRecords(const std::vector<NumberedStation>& byNumber, Window& records);
  bool spillBlocks(const std::vector<NumberedStation>& byNumber, Window& blocks);
  bool spillBlock(const NumberedStation& s, Window& blocks);
  // The files of one batch mapped, with a guard over each mapping; the
  // batch is then read through the windows where they cannot be.
  void mapFiles();
  // Station index of order_ as it lies in the mappings.
  Stored storedInMapping(size_t index);
  void loadBatch();
  // The batch's part of the spill placed in the batch's memory, then given
  // back; false when the system cannot give it.
  bool loadSpilledBatch(size_t batch);
  // The batch's memory laid out in the order: its records one after the
  // other, then its blocks; each station's reading not failed (yet).
  void layOutBatch();
  // Each station of the batch's part of the spill at its place, and how its
  // reading went, from the order its record and block arrived in: the part
  // is read front to back through partWindow_, not in the order's jumps
  // through it. False when the system cannot give the part.
  bool placeSpilledBatch(size_t batch);
  void loadBatchThroughWindows();
  // The batch's indices (the low 32 bits) in the order of where they are
  // read from (key: a non-negative position); scratch: room for as many
  // entries as the batch has stations.
  template <typename Key>
  const std::vector<uint64_t>& inFileOrder(Key key, uint64_t* scratch);
  // Whether the batch's blocks lie in the data file in the order of their
  // records in the header file (the order inFileOrder gave last).
  bool blocksFollowRecords() const;

  RCollection& collection_;
  std::vector<StoredStation> order_;
  size_t batchBytes_;
  std::unique_ptr<Window> recordWindow_;
  std::unique_ptr<Window> blockWindow_;
  size_t next_ = 0;        // index in order_ of the next station
  size_t batchBegin_ = 0;  // the batch in memory: order_[batchBegin_, batchEnd_)
  size_t batchEnd_ = 0;
  std::vector<size_t> batchEnds_;
  size_t nextBatch_ = 0;
  std::vector<Read> read_;          // per station of the batch
  // Where each station's block lies in bytes_, behind the batch's records;
  // one more entry: where the last block ends.
  std::vector<size_t> blockAt_;
  platform::LargePageBlock bytes_;  // not filled in advance; kept for the batches that follow
  // The spill, with for each batch the order in which its stations'
  // records, and their blocks, arrived in its parts: the spill's passes
  // note each station where its batch's list goes on, not at its place in
  // an array over all stations, which in the files' order is far from the
  // last (a miss in memory per station). The lists of a batch take the
  // batch's range of order_; an entry is the station's index in its batch
  // (kLocalMask) with how its reading went above kReadShift.
  static constexpr int kReadShift = 30;
  static constexpr uint32_t kLocalMask = (uint32_t{1} << kReadShift) - 1;
  static constexpr int kStrideShift = 10;
  std::unique_ptr<BatchSpill> spill_;
  std::unique_ptr<Window> partWindow_;  // over the spill
  std::vector<uint32_t> batchAtStride_;  // the batch of every 2^kStrideShift-th station of order_
  // The records' lists, then the blocks', an entry a station each, written
  // as the stations arrive (not filled in advance).
  platform::LargePageBlock arrivals_;
  uint32_t* recordArrivals_ = nullptr;
  uint32_t* blockArrivals_ = nullptr;
  struct ArrivalCounts {
    uint32_t records = 0;
    uint32_t blocks = 0;
  };
  std::vector<ArrivalCounts> arrived_;  // per batch
  std::vector<size_t> regionBytes_;  // per batch
  std::vector<uint64_t> byPlace_;
  std::vector<uint64_t> sortScratch_;  // for blocks out of the records' order
  std::unique_ptr<MappedFiles> mapped_;  // null but for one batch
};

}  // namespace qel
