#pragma once
// Dense linear algebra on small row-major matrices owned by the caller:
// element (i, j) of a matrix with c columns is a[i * c + j], all indices
// 0-based. Each routine has a double and a single-precision (F) variant; the
// F variants accumulate their sums in double and store every element as float.
// Meant for matrices of a few dozen rows (normal equations of fits, B-spline
// control points): everything is O(n^3) or less on the caller's storage.

namespace bromlet {

// Cholesky factor of a symmetric positive definite n x n matrix a. Reads the
// upper triangle (left unchanged), writes L's off-diagonal elements into the
// strict lower triangle and L's diagonal into p[n]. 1 on success (also for
// n < 1), 0 when the matrix is not positive definite (a partial factor stays).
int LACholeskyDcmp(int n, double* a, double* p);
int LACholeskyDcmpF(int n, float* a, float* p);

// From the factor left by LACholeskyDcmp: a becomes the full symmetric inverse
// of the decomposed matrix and p the reciprocals of its entries.
void LAInvertCholDcmp(int n, double* a, double* p);
void LAInvertCholDcmpF(int n, float* a, float* p);

// LU decomposition in place with implicit partial pivoting (Crout): L (unit
// diagonal, not stored) below the diagonal, U on and above it; indx[j] = the
// row swapped into row j, *d = +1 or -1 (parity of the swaps). 1 on success
// (also for n < 1); 0 when the matrix is singular (an all-zero row or a zero
// pivot), the content of a, indx and d then being undefined.
int LALUDcmp(int n, double* a, int* indx, double* d);
int LALUDcmpF(int n, float* a, int* indx, float* d);

// Solves A x = b with the factor and pivots of LALUDcmp; b becomes x.
void LALUSolve(int n, const double* a, const int* indx, double* b);
void LALUSolveF(int n, const float* a, const int* indx, float* b);

// C (r x c) = A (r x k) . B (k x c); nothing is done for r < 1.
void LAMMMultiply(int r, int k, const double* A, int c, const double* B, double* C);
void LAMMMultiplyF(int r, int k, const float* A, int c, const float* B, float* C);

// y (r) = A (r x c) . x (c); nothing is done for r < 1.
void LAMVMultiply(int r, int c, const double* A, const double* x, double* y);
void LAMVMultiplyF(int r, int c, const float* A, const float* x, float* y);

}  // namespace bromlet
