#pragma once
// The stations of the redundancy search binned in cells a little wider than
// the tolerances on every axis, so that two redundant stations lie in the
// same or in neighbouring cells. The cells are found by sorting the
// stations on their cell numbers and the neighbours by walking that order,
// so that building them reads memory in order and takes time in proportion
// to the stations. Only the cells with company (a second station, or a
// neighbouring cell that holds one) are kept: a station alone in its
// neighbourhood can be redundant with none, and in most collections that
// is nearly every station.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "qelmp/views/quality/redundancy_search.h"

namespace qel {

class RedundancyCells {
 public:
  RedundancyCells(const std::vector<StationPlace>& places, const RedundancyTest& test);

  // The cell of station index i; -1 when the station cannot be redundant
  // with another (alone in its neighbourhood, or without a usable place).
  int cellOf(int i) const { return cellOf_[static_cast<size_t>(i)]; }

  // The cell itself and its neighbouring cells.
  std::span<const int> neighbourhood(int cell) const {
    return {nearCells_.data() + nearStart_[static_cast<size_t>(cell)],
            nearCells_.data() + nearStart_[static_cast<size_t>(cell) + 1]};
  }

  // The stations of cell still wanted (ascending indices): those for which
  // wanted(i) is false are dropped for good.
  template <typename Wanted>
  std::span<const int> keepMembers(int cell, Wanted wanted) {
    int* first = members_.data() + memberStart_[static_cast<size_t>(cell)];
    int* last = members_.data() + memberEnd_[static_cast<size_t>(cell)];
    int* kept = first;
    for (int* m = first; m != last; ++m)
      if (wanted(*m)) *kept++ = *m;
    memberEnd_[static_cast<size_t>(cell)] = static_cast<int>(kept - members_.data());
    return {first, kept};
  }

  // Station indices of one cell of the binning with its key, in key order.
  struct Entry {
    uint64_t key;
    int station;
  };

 private:
  // Keeps the cells with company among the sorted entries, given the pairs
  // of neighbouring cells (the indices of their first entries).
  // neighbours become pairs of kept cells.
  void keepCellsWithCompany(const std::vector<Entry>& sorted, std::vector<std::pair<int, int>>& neighbours);
  // The neighbourhoods of the kept cells from the pairs of neighbours.
  void linkNeighbours(const std::vector<std::pair<int, int>>& pairs);

  std::vector<int> cellOf_;
  std::vector<int> members_;      // station indices of the kept cells, cell after cell, ascending in each
  std::vector<int> memberStart_;  // per kept cell, into members_
  std::vector<int> memberEnd_;    // per kept cell, one past its last member still wanted
  std::vector<int> nearStart_;    // per kept cell and one more, into nearCells_
  std::vector<int> nearCells_;
};

}  // namespace qel
