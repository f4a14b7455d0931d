#pragma once
// Root search by reverse communication: the caller evaluates the function,
// the routine proposes where to evaluate next. It first looks for a sign
// change between the interval ends (subdividing the interval when the ends
// have the same sign), then closes in on the bracketed root with secant steps,
// falling back to bisection when a secant step leaves the bracket or does not
// shrink |f| fast enough.
//
// The search state lives inside the library: one search at a time in the
// whole process (a new search, state 0, discards the previous one).

namespace bromlet {

// Results of IterateTowardsZero (also written to *state).
inline constexpr int kRootSearchContinue = 1;   // evaluate f at *x and call again
inline constexpr int kRootSearchConverged = 2;  // *x is the root (|f| <= tol or no further progress)
inline constexpr int kRootSearchNoSignChange = 3;  // iteration limit reached before a sign change
inline constexpr int kRootSearchBracketed = 4;     // iteration limit reached with the root bracketed

// One step of the search. Start with *state = 0 and the interval ends x0, x1
// (same unit as x), the tolerance tol on |f| and the iteration limit maxIter
// (its absolute value; at most that many evaluations of f); the first call
// sets *x = x0. Then, while the result is kRootSearchContinue, set *f = f(*x)
// and call again (x0, x1, tol and maxIter are read only by the first call).
int IterateTowardsZero(int* state, double x0, double x1, double tol, double* x, double* f, int maxIter);

}  // namespace bromlet
