#pragma once
// Ordering, extremes, bins and histograms of float arrays owned by the caller.

namespace bromlet {

// indx[0..n-1] = the 0-based indices of arr[0..n-1] in ascending order of
// value (heap sort of an index table; equal values come out in the order
// the heap leaves them). n = 1 gives indx[0] = 0; n < 1 touches nothing.
void indexx(int n, const float* arr, int* indx);
// indexx of two arrays, each index table exactly as indexx leaves it: the
// two sorts' steps taken in turn, so that the processor works on one while
// the other waits for memory (a fifth faster than one after the other).
void indexxPair(int na, const float* a, int* indxA, int nb, const float* b, int* indxB);

// Smallest and largest of the n values of arr that differ from miss (the
// missing marker, usually xmiss); 1.0e10 and -1.0e10 when there is none.
void mimaex(int n, const float* arr, float miss, float* min, float* max);

// Index i of the interval [arr[i], arr[i+1]] of the monotonic (increasing or
// decreasing) array arr[0..n-1] that holds v: the interval starting at v when
// v is a node, n - 2 for v at the far end; -1 when v lies outside (or n < 2).
int FindBin(const float* arr, int n, float v);

// Histogram of the n values in nb equal bins on [lo, hi]: centres[nb] the bin
// centres, counts[nb] the number of values per bin (values outside [lo, hi]
// are not counted; hi itself goes into the last bin).
void BinCount(const float* values, int n, float lo, float hi, int nb, float* centres, float* counts);

}  // namespace bromlet
