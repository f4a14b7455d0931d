#include "bromlet/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace bromlet {

namespace {

// Each heap slot holds its key beside its index, so that a comparison reads
// one slot.
template <class Key>
struct Slot {
  Key key;
  int index;
};

// An integer that compares as the float does, for floats other than NaN
// (-0 taken as 0): one level of the heap to the next is then a few cycles
// shorter than through a float comparison.
int32_t orderedKey(float v) {
  if (v == 0.0f) v = 0.0f;
  int32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits ^ ((bits >> 31) & INT32_MAX);
}

// The classic index-table heap sort on 1-based positions, a sift at a time;
// the order of equal keys depends on this exact sequence, and callers that
// sort stations rely on it being reproducible. The slot past the heap holds
// lowest, below or equal to every key, so that the larger child is picked
// without asking whether the right one is there; each key taken from the
// heap leaves lowest behind and its index in indx at once. At least two
// keys.
template <class Key>
class HeapSort {
 public:
  // A key on its way down from slot i, whose larger child is looked for at j.
  struct Sift {
    Slot<Key> t;
    size_t i;
    size_t j;
  };

  template <class ToKey>
  HeapSort(size_t n, const float* arr, int* indx, ToKey toKey, Key lowest)
      : heap_(n + 2), indx_(indx), l_((n >> 1) + 1), ir_(n), lowest_(lowest) {
    for (size_t j = 1; j <= n; ++j) heap_[j] = {toKey(arr[j - 1]), static_cast<int>(j - 1)};
    heap_[n + 1].key = lowest;
  }

  // The next sift; false when the sort is done and indx filled.
  bool take(Sift& s) {
    if (l_ > 1) {
      --l_;
      s = {heap_[l_], l_, l_ << 1};
      return true;
    }
    const Slot<Key> t = heap_[ir_];
    indx_[ir_ - 1] = heap_[1].index;
    heap_[ir_].key = lowest_;
    if (--ir_ == 1) {
      indx_[0] = t.index;
      return false;
    }
    s = {t, 1, 2};
    return true;
  }
  // The sift one level down; false when its key stays where it is.
  bool descend(Sift& s) {
    if (s.j > ir_) return false;
    s.j += static_cast<size_t>(heap_[s.j].key < heap_[s.j + 1].key);
    if (!(s.t.key < heap_[s.j].key)) return false;
    heap_[s.i] = heap_[s.j];
    s.i = s.j;
    s.j <<= 1;
    return true;
  }
  void place(const Sift& s) { heap_[s.i] = s.t; }

  void run() {
    if (Sift s; take(s)) runFrom(s);
  }
  // Sift s and every one after it.
  void runFrom(Sift s) {
    do {
      while (descend(s)) {
      }
      place(s);
    } while (take(s));
  }

 private:
  std::vector<Slot<Key>> heap_;
  int* indx_;
  size_t l_;
  size_t ir_;
  Key lowest_;
};

bool hasNan(int n, const float* arr) {
  return std::any_of(arr, arr + n, [](float v) { return std::isnan(v); });
}

// The sort of keys without NaN, which compare as their integers.
HeapSort<int32_t> integerSort(int n, const float* arr, int* indx) {
  return {static_cast<size_t>(n), arr, indx, orderedKey, INT32_MIN};
}

}  // namespace

void indexx(int n, const float* arr, int* indx) {
  if (n < 1) return;
  if (n == 1) {
    indx[0] = 0;
    return;
  }
  // NaN compares false to every key: its ordering needs the floats.
  if (hasNan(n, arr))
    HeapSort<float>(static_cast<size_t>(n), arr, indx, [](float v) { return v; },
                    -std::numeric_limits<float>::infinity())
        .run();
  else
    integerSort(n, arr, indx).run();
}

void indexxPair(int na, const float* a, int* indxA, int nb, const float* b, int* indxB) {
  if (na < 2 || nb < 2 || hasNan(na, a) || hasNan(nb, b)) {
    indexx(na, a, indxA);
    indexx(nb, b, indxB);
    return;
  }
  HeapSort<int32_t> first = integerSort(na, a, indxA), second = integerSort(nb, b, indxB);
  HeapSort<int32_t>::Sift s, t;
  bool firstGoesOn = first.take(s), secondGoesOn = second.take(t);
  while (firstGoesOn && secondGoesOn) {
    bool sDown = true, tDown = true;
    while (sDown && tDown) {
      sDown = first.descend(s);
      tDown = second.descend(t);
    }
    while (sDown) sDown = first.descend(s);
    while (tDown) tDown = second.descend(t);
    first.place(s);
    second.place(t);
    firstGoesOn = first.take(s);
    secondGoesOn = second.take(t);
  }
  // The longer sort's last sifts alone.
  if (firstGoesOn) first.runFrom(s);
  if (secondGoesOn) second.runFrom(t);
}

void mimaex(int n, const float* arr, float miss, float* min, float* max) {
  float lo = 1.0e10f, hi = -1.0e10f;
  for (int i = 0; i < n; ++i) {
    const float v = arr[i];
    if (v == miss || std::isnan(v)) continue;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  *min = lo;
  *max = hi;
}

int FindBin(const float* arr, int n, float v) {
  if (n < 2) return -1;
  const bool ascending = arr[1] >= arr[0];
  const float smallest = ascending ? arr[0] : arr[n - 1];
  const float largest = ascending ? arr[n - 1] : arr[0];
  if (!(v >= smallest && v <= largest)) return -1;
  // v lies between arr[lo] and arr[hi] throughout.
  int lo = 0, hi = n - 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    const bool beforeMid = ascending ? v < arr[mid] : v > arr[mid];
    if (beforeMid)
      hi = mid;
    else
      lo = mid;
  }
  return lo;
}

void BinCount(const float* values, int n, float lo, float hi, int nb, float* centres, float* counts) {
  if (nb < 1) return;
  const double range = double(hi) - double(lo);
  const double width = range / nb;
  for (int i = 0; i < nb; ++i) {
    centres[i] = float(lo + (i + 0.5) * width);
    counts[i] = 0.0f;
  }
  for (int k = 0; k < n; ++k) {
    const double t = (double(values[k]) - lo) / range;
    if (!(t >= 0.0 && t <= 1.0)) continue;  // outside, or no range at all
    const int bin = static_cast<int>(nb * t);
    counts[bin < nb - 1 ? bin : nb - 1] += 1.0f;
  }
}

}  // namespace bromlet
