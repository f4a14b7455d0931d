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

// The classic index-table heap sort on 1-based positions; the order of
// equal keys depends on this exact sequence, and callers that sort
// stations rely on it being reproducible. The slot past the heap holds
// lowest, below or equal to every key, so that the larger child is picked
// without asking whether the right one is there; each key taken from the
// heap leaves lowest behind and its index in indx at once.
template <class Key, class ToKey>
void sortIndexTable(size_t n, const float* arr, int* indx, ToKey toKey, Key lowest) {
  std::vector<Slot<Key>> heap(n + 2);
  for (size_t j = 1; j <= n; ++j) heap[j] = {toKey(arr[j - 1]), static_cast<int>(j - 1)};
  heap[n + 1].key = lowest;
  size_t l = (n >> 1) + 1;
  size_t ir = n;
  for (;;) {
    Slot<Key> t;
    if (l > 1) {
      t = heap[--l];
    } else {
      t = heap[ir];
      indx[ir - 1] = heap[1].index;
      heap[ir].key = lowest;
      if (--ir == 1) {
        indx[0] = t.index;
        return;
      }
    }
    size_t i = l;
    size_t j = l << 1;
    while (j <= ir) {
      j += static_cast<size_t>(heap[j].key < heap[j + 1].key);
      if (!(t.key < heap[j].key)) break;
      heap[i] = heap[j];
      i = j;
      j <<= 1;
    }
    heap[i] = t;
  }
}

}  // namespace

void indexx(int n, const float* arr, int* indx) {
  if (n < 1) return;
  if (n == 1) {
    indx[0] = 0;
    return;
  }
  const auto count = static_cast<size_t>(n);
  // NaN compares false to every key: its ordering needs the floats.
  if (std::any_of(arr, arr + n, [](float v) { return std::isnan(v); }))
    sortIndexTable(count, arr, indx, [](float v) { return v; }, -std::numeric_limits<float>::infinity());
  else
    sortIndexTable(count, arr, indx, orderedKey, INT32_MIN);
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
