#include "bromlet/rootsearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bromlet {
namespace {

enum Phase { kFirstEnd = 1, kSecondEnd = 2, kSubdividing = 3, kBracketed = 4 };

struct RootSearch {
  double a = 0.0, fa = 0.0;  // bracket end A (starts as x0)
  double b = 0.0, fb = 0.0;  // bracket end B (starts as x1)
  double prev = 0.0, fprev = 0.0;  // point before the current one (secant steps)
  double start = 0.0, fstart = 0.0;  // x0 and f(x0): where every subdivision pass restarts
  double step = 0.0;  // subdivision step of the current pass
  int pointsPerPass = 0, pointsLeft = 0;
  double secantLimit = 0.0;  // > 0 after a secant step: |f| it must get below
  Phase phase = kFirstEnd;
  int iterations = 0, limit = 0;
};

RootSearch search;

int finish(int* state, int result) { return *state = result; }

// Counts a proposal; at the limit the search stops with its phase as result.
int propose(int* state, double* x, double xnew) {
  if (++search.iterations >= search.limit) return finish(state, search.phase);
  *x = xnew;
  return finish(state, kRootSearchContinue);
}

bool strictlyInsideBracket(double v) {
  return v > std::min(search.a, search.b) && v < std::max(search.a, search.b);
}

int bisect(int* state, double* x) {
  search.secantLimit = 0.0;
  const double mid = (search.a + search.b) / 2.0;
  if (!strictlyInsideBracket(mid)) return finish(state, kRootSearchConverged);
  return propose(state, x, mid);
}

// Secant step from the current point (cx, cf) through the previous one.
int secant(int* state, double* x, double cx, double cf) {
  if (cf == search.fprev) return bisect(state, x);
  double s = (cx - search.prev) * cf / (cf - search.fprev);
  if (s == 0.0) {
    *x = cx;
    return finish(state, kRootSearchConverged);
  }
  double xnew = cx - s;
  while (xnew == cx) {  // a step too small to move x
    s *= 2.0;
    xnew = cx - s;
  }
  search.prev = cx;
  search.fprev = cf;
  search.secantLimit = 0.5 * std::min(std::fabs(search.fa), std::fabs(search.fb));
  if (strictlyInsideBracket(xnew)) return propose(state, x, xnew);
  return bisect(state, x);
}

// Bracketed: continue the secant while |f| shrinks fast enough; otherwise
// restart it from the better bracket end.
int closeIn(int* state, double* x, double f) {
  if (search.secantLimit > 0.0) {
    if (std::fabs(f) > search.secantLimit) return bisect(state, x);
    return secant(state, x, *x, f);
  }
  if (std::fabs(search.fa) <= std::fabs(search.fb)) {
    search.prev = search.b;
    search.fprev = search.fb;
    return secant(state, x, search.a, search.fa);
  }
  search.prev = search.a;
  search.fprev = search.fa;
  return secant(state, x, search.b, search.fb);
}

int enterBracket(int* state, double* x, double f) {
  search.b = *x;
  search.fb = f;
  search.phase = kBracketed;
  search.secantLimit = 0.0;
  return closeIn(state, x, f);
}

}  // namespace

int IterateTowardsZero(int* state, double x0, double x1, double tol, double* x, double* f, int maxIter) {
  if (*state < 1) {
    search = RootSearch{};
    search.a = x0;
    search.b = x1;
    search.iterations = 1;
    search.limit = std::abs(maxIter);
    *x = x0;
    return finish(state, kRootSearchContinue);
  }
  if (*state != kRootSearchContinue) return *state;  // the search has ended
  const double fx = *f;
  if (std::fabs(fx) <= tol) return finish(state, kRootSearchConverged);

  switch (search.phase) {
    case kFirstEnd:
      search.fa = fx;
      *x = search.b;
      search.phase = kSecondEnd;
      return finish(state, kRootSearchContinue);

    case kSecondEnd:
      if (search.fa * fx < 0.0) return enterBracket(state, x, fx);
      // No sign change between the ends: subdivide, one point in the first pass.
      search.start = search.a;
      search.fstart = search.fa;
      search.step = search.b - search.a;
      search.pointsPerPass = search.pointsLeft = 1;
      search.phase = kSubdividing;
      return propose(state, x, search.a + search.step / 2.0);

    case kSubdividing:
      if (search.fa * fx < 0.0) return enterBracket(state, x, fx);
      if (--search.pointsLeft > 0) {
        search.a = *x;
        search.fa = fx;
        return propose(state, x, *x + search.step);
      }
      // Next pass: the midpoints between all points so far.
      search.step /= 2.0;
      search.a = search.start;
      search.fa = search.fstart;
      search.pointsPerPass *= 2;
      search.pointsLeft = search.pointsPerPass;
      return propose(state, x, search.a + search.step / 2.0);

    case kBracketed:
      if (search.fa * fx >= 0.0) {
        search.a = *x;
        search.fa = fx;
      } else {
        search.b = *x;
        search.fb = fx;
      }
      return closeIn(state, x, fx);
  }
  return *state;
}

}  // namespace bromlet
