// Dense linear algebra in both precisions: every case runs on the double
// routines and on their float (F) twins.
#include <gtest/gtest.h>

#include <vector>

#include "bromlet/linalg.h"

using namespace bromlet;

namespace {

// Declared without a body, so a precision that has no specialisation below fails to compile
// instead of testing nothing.
template <typename T>
struct LA;

template <>
struct LA<double> {
  static int chol(int n, double* a, double* p) { return LACholeskyDcmp(n, a, p); }
  static void invert(int n, double* a, double* p) { LAInvertCholDcmp(n, a, p); }
  static int lu(int n, double* a, int* indx, double* d) { return LALUDcmp(n, a, indx, d); }
  static void solve(int n, const double* a, const int* indx, double* b) { LALUSolve(n, a, indx, b); }
  static void mm(int r, int k, const double* A, int c, const double* B, double* C) { LAMMMultiply(r, k, A, c, B, C); }
  static void mv(int r, int c, const double* A, const double* x, double* y) { LAMVMultiply(r, c, A, x, y); }
  // The base error bound for this precision; tests multiply it where rounding errors add up, by 10
  // for solves and by 2000 for the product with an inverse.
  static constexpr double tol = 1e-12;
};

template <>
struct LA<float> {
  static int chol(int n, float* a, float* p) { return LACholeskyDcmpF(n, a, p); }
  static void invert(int n, float* a, float* p) { LAInvertCholDcmpF(n, a, p); }
  static int lu(int n, float* a, int* indx, float* d) { return LALUDcmpF(n, a, indx, d); }
  static void solve(int n, const float* a, const int* indx, float* b) { LALUSolveF(n, a, indx, b); }
  static void mm(int r, int k, const float* A, int c, const float* B, float* C) { LAMMMultiplyF(r, k, A, c, B, C); }
  static void mv(int r, int c, const float* A, const float* x, float* y) { LAMVMultiplyF(r, c, A, x, y); }
  static constexpr double tol = 1e-5;
};

template <typename T>
class LinearAlgebra : public ::testing::Test {};
using Precisions = ::testing::Types<double, float>;
TYPED_TEST_SUITE(LinearAlgebra, Precisions);

}  // namespace

TYPED_TEST(LinearAlgebra, CholeskyOfOneByOneAndItsInverse) {
  using T = TypeParam;
  T a[1] = {4};
  T p[1] = {0};
  ASSERT_EQ(LA<T>::chol(1, a, p), 1);
  EXPECT_EQ(p[0], T(2));
  // The inversion needs both outputs of the factorisation and overwrites both: p goes from 2 to
  // 1/2, and a becomes 1/2 * 1/2 = 0.25.
  LA<T>::invert(1, a, p);
  EXPECT_EQ(a[0], T(0.25));
  EXPECT_EQ(p[0], T(0.5));
}

// The classic example A = L L^T with L = [[2,0,0],[6,1,0],[-8,5,3]].
TYPED_TEST(LinearAlgebra, CholeskyFactorSitsBelowTheDiagonalAndTheInverseInverts) {
  using T = TypeParam;
  const T original[9] = {4, 12, -16, 12, 37, -43, -16, -43, 98};
  std::vector<T> a(original, original + 9);
  T p[3];
  ASSERT_EQ(LA<T>::chol(3, a.data(), p), 1);
  EXPECT_NEAR(p[0], 2, LA<T>::tol);
  EXPECT_NEAR(p[1], 1, LA<T>::tol);
  EXPECT_NEAR(p[2], 3, LA<T>::tol);
  EXPECT_NEAR(a[3], 6, LA<T>::tol);   // L[1][0]
  EXPECT_NEAR(a[6], -8, LA<T>::tol);  // L[2][0]
  EXPECT_NEAR(a[7], 5, LA<T>::tol);   // L[2][1]
  // The factor's diagonal goes to p and the rest below the diagonal of a, so the input's diagonal
  // and upper triangle must survive bit for bit.
  for (int i = 0; i < 3; ++i)
    for (int j = i; j < 3; ++j) EXPECT_EQ(a[i * 3 + j], original[i * 3 + j]) << "upper triangle changed";

  LA<T>::invert(3, a.data(), p);
  T product[9];
  LA<T>::mm(3, 3, original, 3, a.data(), product);
  // The determinant is (2 * 1 * 3)^2 = 36 and the inverse's first entry is 1777 / 36, about 49, so
  // rounding errors grow; for float the bound is 2000 * 1e-5 = 0.02.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(product[i * 3 + j], i == j ? 1 : 0, 2000 * LA<T>::tol) << i << "," << j;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(a[i * 3 + j], a[j * 3 + i]) << "inverse not symmetric";
  EXPECT_NEAR(p[2], T(1) / 3, LA<T>::tol);
}

TYPED_TEST(LinearAlgebra, CholeskyRefusesAMatrixThatIsNotPositiveDefinite) {
  using T = TypeParam;
  // The first pivot is 1, but the second would be 1 - 2 * 2 = -3, which has no real square root.
  T a[4] = {1, 2, 2, 1};
  T p[2];
  EXPECT_EQ(LA<T>::chol(2, a, p), 0);
  T zero[1] = {0};
  EXPECT_EQ(LA<T>::chol(1, zero, p), 0);
}

TYPED_TEST(LinearAlgebra, EmptyMatricesSucceedAndTouchNothing) {
  using T = TypeParam;
  // Each array and d start with a value of their own, so a write at size 0 would show up in the
  // checks below.
  T a[1] = {7};
  T p[1] = {9};
  int indx[1] = {5};
  T d = 3;
  EXPECT_EQ(LA<T>::chol(0, a, p), 1);
  EXPECT_EQ(LA<T>::lu(0, a, indx, &d), 1);
  T y[1] = {8};
  LA<T>::mv(0, 1, a, p, y);
  LA<T>::mm(0, 1, a, 1, p, y);
  EXPECT_EQ(a[0], T(7));
  EXPECT_EQ(p[0], T(9));
  EXPECT_EQ(indx[0], 5);
  EXPECT_EQ(d, T(3));
  EXPECT_EQ(y[0], T(8));
}

TYPED_TEST(LinearAlgebra, LuOfAPermutationSwapsRows) {
  using T = TypeParam;
  // The zero in the top left corner forces a swap with row 1: indx[0] records that row, and d
  // turns to -1 for the odd number of swaps. The last step has only row 1 left to choose, so
  // indx[1] is 1 as well.
  T a[4] = {0, 1, 1, 0};
  int indx[2];
  T d = 0;
  ASSERT_EQ(LA<T>::lu(2, a, indx, &d), 1);
  EXPECT_EQ(d, T(-1));
  EXPECT_EQ(indx[0], 1);
  EXPECT_EQ(indx[1], 1);
  T b[2] = {5, 7};  // [[0,1],[1,0]] x = (5, 7) gives x = (7, 5)
  LA<T>::solve(2, a, indx, b);
  EXPECT_EQ(b[0], T(7));
  EXPECT_EQ(b[1], T(5));
}

TYPED_TEST(LinearAlgebra, LuSolvesAgainstEveryUnitRightHandSide) {
  using T = TypeParam;
  const T original[9] = {2, 1, 1, 4, -6, 0, -2, 7, 2};
  std::vector<T> a(original, original + 9);
  int indx[3];
  T d;
  ASSERT_EQ(LA<T>::lu(3, a.data(), indx, &d), 1);
  // Unit vectors exercise the skipping of leading zeros in the forward pass.
  for (int k = 0; k < 3; ++k) {
    // The solver overwrites b with the solution, here column k of the inverse; multiplying by the
    // untouched original has to give the unit vector back.
    T b[3] = {0, 0, 0};
    b[k] = 1;
    LA<T>::solve(3, a.data(), indx, b);
    T back[3];
    LA<T>::mv(3, 3, original, b, back);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], i == k ? 1 : 0, 10 * LA<T>::tol) << "e" << k << " row " << i;
  }
  // Row by row: 2 + 2 + 3 = 7, 4 - 12 = -8 and -2 + 14 + 6 = 18.
  T b[3] = {7, -8, 18};  // A (1, 2, 3)
  LA<T>::solve(3, a.data(), indx, b);
  EXPECT_NEAR(b[0], 1, 10 * LA<T>::tol);
  EXPECT_NEAR(b[1], 2, 10 * LA<T>::tol);
  EXPECT_NEAR(b[2], 3, 10 * LA<T>::tol);
}

TYPED_TEST(LinearAlgebra, LuReportsSingularMatricesAsFailure) {
  using T = TypeParam;
  int indx[3];
  T d;
  T zeroRow[4] = {1, 2, 0, 0};
  EXPECT_EQ(LA<T>::lu(2, zeroRow, indx, &d), 0);
  // Dependent rows reach a zero pivot during elimination.
  T dependent2[4] = {1, 2, 2, 4};
  // Either row may serve as pivot: the remainder is 4 - 2 * 2 = 0 or 2 - 0.5 * 4 = 0.
  EXPECT_EQ(LA<T>::lu(2, dependent2, indx, &d), 0);
  T dependent3[9] = {1, 2, 3, 2, 4, 6, 1, 1, 1};
  EXPECT_EQ(LA<T>::lu(3, dependent3, indx, &d), 0);
  // No row is all zeros here, so a check of the rows alone would miss it; the first column simply
  // offers no pivot.
  T zeroColumn[4] = {0, 1, 0, 2};
  EXPECT_EQ(LA<T>::lu(2, zeroColumn, indx, &d), 0);
}

TYPED_TEST(LinearAlgebra, ProductsOfRectangularMatrices) {
  using T = TypeParam;
  const T A[6] = {1, 2, 3, 4, 5, 6};     // 2 x 3
  const T B[6] = {7, 8, 9, 10, 11, 12};  // 3 x 2
  T C[4];
  // The matrices are stored row by row, and the second argument is the dimension they share: C[0]
  // = 1*7 + 2*9 + 3*11 = 58.
  LA<T>::mm(2, 3, A, 2, B, C);
  EXPECT_EQ(C[0], T(58));
  EXPECT_EQ(C[1], T(64));
  EXPECT_EQ(C[2], T(139));
  EXPECT_EQ(C[3], T(154));
  const T x[3] = {1, 0, -1};
  T y[2];
  LA<T>::mv(2, 3, A, x, y);
  EXPECT_EQ(y[0], T(-2));
  EXPECT_EQ(y[1], T(-2));
}
