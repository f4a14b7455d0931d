#pragma once
// The numbering of a collection's stations while a change is open. The
// collection as committed has stations 1..C in its header file; the change
// removes some of them (the later ones move up) and appends new ones, whose
// header records wait in slots behind record C of the header file until the
// change is committed. Station n is either committed station k or the record
// in slot s.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qel {

struct StationSlot {
  bool appended = false;  // in a slot of this change
  int index = 0;          // committed station number k, or slot s (0-based)
};

class PendingStations {
 public:
  explicit PendingStations(int committedCount) : committed_(committedCount) {}

  int committedCount() const { return committed_; }
  int count() const { return committed_ - static_cast<int>(removed_.size()) + static_cast<int>(order_.size()); }
  // Station n, 1 <= n <= count().
  StationSlot locate(int n) const;
  // Station n goes; the stations after it move up by one.
  void remove(int n);
  // The stations numbered in ascending order go at once.
  void removeAll(const std::vector<int>& ascending);
  // A new last station in a new slot; returns the slot.
  int append();
  // Room for that many more appends at once.
  void reserve(int appends) { order_.reserve(order_.size() + static_cast<size_t>(appends)); }
  // Slots taken so far (also those of stations removed again).
  int slotsUsed() const { return slots_; }
  // True when the committed stations are all kept and the slots follow one
  // another in the order of their stations: the header file then needs only
  // the slots' records written behind its end.
  bool slotsInFileOrder() const;

 private:
  int committed_;
  std::vector<int> removed_;      // committed station numbers, ascending
  std::vector<int32_t> order_;    // slots of the appended stations in station order
  int slots_ = 0;
};

}  // namespace qel
