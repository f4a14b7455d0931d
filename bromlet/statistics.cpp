#include "bromlet/statistics.h"

#include <cmath>
#include <vector>

namespace bromlet {

void indexx(int n, const float* arr, int* indx) {
  if (n < 1) return;
  if (n == 1) {
    indx[0] = 0;
    return;
  }
  // The classic index-table heap sort on 1-based positions; the order of
  // equal keys depends on this exact sequence, and callers that sort
  // stations rely on it being reproducible. Each heap slot holds its key
  // beside its index, so that a comparison reads one slot, and the larger
  // child is picked without a branch (the slot past the last one is read
  // then, never taken): the same steps at a fraction of the cost.
  struct Slot {
    float key;
    int index;
  };
  std::vector<Slot> heap(static_cast<size_t>(n) + 2);
  for (int j = 1; j <= n; ++j) heap[j] = {arr[j - 1], j - 1};
  heap[n + 1] = heap[n];
  int l = (n >> 1) + 1;
  int ir = n;
  for (;;) {
    Slot t;
    if (l > 1) {
      t = heap[--l];
    } else {
      t = heap[ir];
      heap[ir] = heap[1];
      if (--ir == 1) {
        heap[1] = t;
        break;
      }
    }
    int i = l;
    int j = l << 1;
    while (j <= ir) {
      j += static_cast<int>((j < ir) & (heap[j].key < heap[j + 1].key));
      if (!(t.key < heap[j].key)) break;
      heap[i] = heap[j];
      i = j;
      j <<= 1;
    }
    heap[i] = t;
  }
  for (int k = 0; k < n; ++k) indx[k] = heap[k + 1].index;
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
