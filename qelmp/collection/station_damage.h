#pragma once
// The damaged stations of the open collection: those whose header record or
// data block cannot be used, each with the first reason found. A pass over
// many stations notes them as it meets them, so that the user is told once,
// of all of them together, instead of once per station or not at all.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qel {

class StationDamage {
 public:
  // A new collection: nothing known yet (meetings keep counting).
  void clear();
  // Station n was met damaged for reason (the first reason of a station stays).
  void note(int n, const std::string& reason);
  bool empty() const { return stations_.empty(); }
  // Marks every station met since the mark was taken.
  uint64_t mark() const { return meetings_; }
  // The stations not told yet, ascending, which count as told from now on.
  std::vector<int> takeUntold();
  // These stations count as told.
  void markTold(const std::vector<int>& stations);
  // The stations met since mark, ascending.
  std::vector<int> metSince(uint64_t mark) const;
  // What the user is told of these stations of the collection at basePath.
  std::string message(const std::string& basePath, const std::vector<int>& stations) const;

 private:
  struct Damage {
    uint32_t reason = 0;  // in reasons_
    bool told = false;
    uint64_t lastMet = 0;
  };
  std::map<int, Damage> stations_;
  // Each reason once: a cut data file gives every station after the cut
  // the same one.
  std::vector<std::string> reasons_;
  std::map<std::string, uint32_t, std::less<>> reasonIds_;
  uint64_t meetings_ = 0;
};

}  // namespace qel
