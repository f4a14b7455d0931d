/*
 * Factors, inverts, solves and multiplies small dense matrices, with one template body per
 * operation and thin double and float wrappers at the end. A Cholesky factor goes from
 * choleskyDcmp to invertCholDcmp; an LU factor and its row swaps go from luDcmp to luSolve, which
 * leaves them unchanged for further right-hand sides. The second step of each pair relies on the
 * first having returned 1. Results live in the caller's arrays, and nothing is kept between calls.
 */
#include "bromlet/linalg.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace bromlet {
namespace {

// Both precisions share one body: T is the storage type, sums run in double.

template <typename T>
int choleskyDcmp(int n, T* a, T* p) {
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j) {
      // Subtracts what the earlier columns of L already account for. For [[4, 2], [2, 5]], p[0] =
      // 2 and L[1][0] = 2 / 2 = 1; then 5 - 1 = 4 gives p[1] = 2.
      double s = a[i * n + j];
      for (int k = i - 1; k >= 0; --k) s -= double(a[i * n + k]) * a[j * n + k];
      if (j == i) {
        // Stopping here also keeps the square root and the later division by p[i] defined.
        if (s <= 0.0) return 0;
        p[i] = T(std::sqrt(s));
      } else {
        a[j * n + i] = T(s / p[i]);
      }
    }
  }
  return 1;
}

// X = (L L^T)^-1 column by column from the last, in the upper triangle: the
// strict lower triangle still holds L while the columns are computed.
template <typename T>
void invertCholDcmp(int n, T* a, T* p) {
  for (int i = 0; i < n; ++i) p[i] = T(1.0 / p[i]);
  for (int i = n - 1; i >= 0; --i) {
    double s = p[i];
    // Row i right of the diagonal was filled while the later columns were computed, which is why i
    // runs downwards.
    for (int k = i + 1; k < n; ++k) s -= double(a[i * n + k]) * a[k * n + i];
    a[i * n + i] = T(p[i] * s);
    for (int j = i - 1; j >= 0; --j) {
      double t = 0.0;
      // The sum over k > j is split at i: beyond i the element is read from row i by symmetry, and
      // up to i from column i, whose rows below j are already done.
      for (int k = i + 1; k < n; ++k) t += double(a[i * n + k]) * a[k * n + j];
      for (int k = j + 1; k <= i; ++k) t += double(a[k * n + j]) * a[k * n + i];
      a[j * n + i] = T(-p[j] * t);
    }
  }
  // L is no longer needed now, so mirroring may overwrite it.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) a[j * n + i] = a[i * n + j];
}

template <typename T>
int luDcmp(int n, T* a, int* indx, T* d) {
  if (n < 1) return 1;
  std::vector<double> vv(n);  // implicit scaling: 1 / largest element of each row
  for (int i = 0; i < n; ++i) {
    double big = 0.0;
    for (int j = 0; j < n; ++j) big = std::max(big, std::fabs(double(a[i * n + j])));
    // An all-zero row makes the matrix singular and would give an infinite scale.
    if (big == 0.0) return 0;
    vv[i] = 1.0 / big;
  }
  *d = T(1);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < j; ++i) {
      double s = a[i * n + j];
      for (int k = 0; k < i; ++k) s -= double(a[i * n + k]) * a[k * n + j];
      a[i * n + j] = T(s);
    }
    double big = 0.0;
    int imax = j;
    for (int i = j; i < n; ++i) {
      double s = a[i * n + j];
      for (int k = 0; k < j; ++k) s -= double(a[i * n + k]) * a[k * n + j];
      a[i * n + j] = T(s);
      // Candidates are compared relative to their row: 10 in a row whose largest element is 1000
      // scores 0.01 and loses to 0.5 in a row whose largest is 1.
      const double merit = vv[i] * std::fabs(double(a[i * n + j]));
      if (merit >= big) {
        big = merit;
        imax = i;
      }
    }
    if (imax != j) {
      for (int k = 0; k < n; ++k) std::swap(a[imax * n + k], a[j * n + k]);
      *d = -*d;
      // The row moved down to imax takes its scale along; the scale of the pivot row is not needed
      // again.
      vv[imax] = vv[j];
    }
    indx[j] = imax;
    // A zero pivot means the matrix is singular: no solution to offer.
    if (a[j * n + j] == T(0)) return 0;
    if (j != n - 1)
      for (int i = j + 1; i < n; ++i) a[i * n + j] = T(double(a[i * n + j]) / a[j * n + j]);
  }
  return 1;
}

template <typename T>
void luSolve(int n, const T* a, const int* indx, T* b) {
  int ii = -1;  // first non-zero element of the permuted right-hand side
  for (int i = 0; i < n; ++i) {
    // The swaps are applied in the order luDcmp made them, one per step, while the forward
    // substitution runs.
    const int ip = indx[i];
    double s = b[ip];
    b[ip] = b[i];
    if (ii >= 0) {
      // Leading zeros of the right-hand side contribute nothing, so the sum starts at ii.
      for (int k = ii; k < i; ++k) s -= double(a[i * n + k]) * b[k];
    } else if (s != 0.0) {
      ii = i;
    }
    b[i] = T(s);
  }
  // Runs upwards because b[i] needs the solved values below it. The division is defined because
  // luDcmp rejects zero pivots.
  for (int i = n - 1; i >= 0; --i) {
    double s = b[i];
    for (int k = i + 1; k < n; ++k) s -= double(a[i * n + k]) * b[k];
    b[i] = T(s / a[i * n + i]);
  }
}

template <typename T>
void mmMultiply(int r, int k, const T* A, int c, const T* B, T* C) {
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) {
      // C must not overlap A or B, because its elements are stored while the inputs are still
      // being read.
      double s = 0.0;
      for (int l = 0; l < k; ++l) s += double(A[i * k + l]) * B[l * c + j];
      C[i * c + j] = T(s);
    }
}

template <typename T>
void mvMultiply(int r, int c, const T* A, const T* x, T* y) {
  for (int i = 0; i < r; ++i) {
    // y must be separate from x, which is read again for each row.
    double s = 0.0;
    for (int j = 0; j < c; ++j) s += double(A[i * c + j]) * x[j];
    y[i] = T(s);
  }
}

}  // namespace

int LACholeskyDcmp(int n, double* a, double* p) { return choleskyDcmp(n, a, p); }
int LACholeskyDcmpF(int n, float* a, float* p) { return choleskyDcmp(n, a, p); }
void LAInvertCholDcmp(int n, double* a, double* p) { invertCholDcmp(n, a, p); }
void LAInvertCholDcmpF(int n, float* a, float* p) { invertCholDcmp(n, a, p); }
int LALUDcmp(int n, double* a, int* indx, double* d) { return luDcmp(n, a, indx, d); }
int LALUDcmpF(int n, float* a, int* indx, float* d) { return luDcmp(n, a, indx, d); }
void LALUSolve(int n, const double* a, const int* indx, double* b) { luSolve(n, a, indx, b); }
void LALUSolveF(int n, const float* a, const int* indx, float* b) { luSolve(n, a, indx, b); }

void LAMMMultiply(int r, int k, const double* A, int c, const double* B, double* C) {
  mmMultiply(r, k, A, c, B, C);
}
void LAMMMultiplyF(int r, int k, const float* A, int c, const float* B, float* C) {
  mmMultiply(r, k, A, c, B, C);
}
void LAMVMultiply(int r, int c, const double* A, const double* x, double* y) { mvMultiply(r, c, A, x, y); }
void LAMVMultiplyF(int r, int c, const float* A, const float* x, float* y) { mvMultiply(r, c, A, x, y); }

}  // namespace bromlet
