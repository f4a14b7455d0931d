/*
 * Finds where the neutral or specific-volume surface of a sample meets a reference cast, puts
 * error bars on the resulting label, and extrapolates a label when the cast has no crossing.
 * CastCache::view prepares the per-level values, the level-difference functions give a sign at
 * each level, and crossNeutral or depthScv run a CrossingSearch between two levels of opposite
 * sign. WaterBisection and Extrapolation work in turns instead: request() queues equation-of-state
 * values in an EosBatch, the caller runs it, and receive() must then read the same batch before it
 * is cleared, since the machines keep only slot numbers.
 */
#include "bromlet/neutral_density_steps.h"

#include <algorithm>
#include <cmath>

#include "bromlet/neutral_density.h"
#include "bromlet/neutral_density_eos.h"

namespace bromlet::nd_detail {

namespace {

constexpr int kSecantSteps = 11;
// Twenty-one halvings narrow a bracket of 10000 dbar to about 0.0048, just inside
// kPressureTolerance. CrossingSearch reports -99 when they run out; WaterBisection keeps its last
// midpoint.
constexpr int kHalvings = 21;
constexpr double kDensityTolerance = 5e-5;
// In dbar for the crossing searches, but WaterBisection applies the same number to a fraction
// between 0 and 1, where it is first met after eight halvings (1/256 = 0.0039).
constexpr double kPressureTolerance = 5e-3;
constexpr int kMaxScvLevels = 2000;
constexpr int kMaxExtrapolationSteps = 100000;

// One halving of a bracket [lo, hi] whose ends have the differences elo and
// ehi, given the difference em at its midpoint mid: the half where the
// difference changes sign; true when em is zero.
bool halve(float mid, float em, float& lo, float& elo, float& hi, float& ehi) {
  // A strict sign change is required. When neither half shows one and em is not zero, as with a
  // NaN, the bracket stays as it is, and only the callers' halving limit ends the loop.
  if (elo * em < 0.0f) {
    hi = mid;
    ehi = em;
  } else if (em * ehi < 0.0f) {
    lo = mid;
    elo = em;
  } else if (em == 0.0f) {
    return true;
  }
  return false;
}

}  // namespace

// The view borrows s, t and p from the caller and atg and theta0 from this cache, so it is valid
// only until the next view() on the same cache or until any of these arrays goes away.
CastView CastCache::view(const float* s, const float* t, const float* p, int n, EosBatch& batch) {
  atg.resize(static_cast<size_t>(std::max(n, 0)));
  theta0.resize(atg.size());
  batch.clear();
  for (int k = 0; k < n; ++k) {
    atg[k] = NDatg(s[k], t[k], p[k]);
    batch.theta(s[k], t[k], p[k], 0.0f, atg[k]);
  }
  batch.run();
  // The batch was cleared first and got one request per level, so result k belongs to level k.
  for (int k = 0; k < n; ++k) theta0[k] = static_cast<float>(batch.thetaResult(k));
  return {s, t, p, n, atg.data(), theta0.data()};
}

float NeutralDifference::operator()(float s, float t, float p) const {
  // The reference pressure changes with p, so the sample's own potential density has to be
  // computed again for each level and cannot be reused.
  const float pm = (x.p + p) / 2.0f;
  return potentialSigma(s, t, p, pm, NDatg(s, t, p)) - potentialSigma(x.s, x.t, x.p, pm, x.atg);
}

float ScvDifference::operator()(float s, float t, float p) const {
  return densityAnomaly(s, t, p) - potentialSigma(x.s, x.t, x.p, p, x.atg);
}

void neutralLevelDifferences(const CastView& c, const Sample& x, EosBatch& batch, float* e) {
  batch.clear();
  for (int k = 0; k < c.n; ++k) {
    const float pm = (x.p + c.p[k]) / 2.0f;
    batch.potentialSigma(c.s[k], c.t[k], c.p[k], pm, c.atg[k]);
    batch.potentialSigma(x.s, x.t, x.p, pm, x.atg);
  }
  batch.run();
  // Two requests of the same kind were queued per level, the cast's first: level 3 has results 6
  // and 7.
  for (int k = 0; k < c.n; ++k) e[k] = batch.potentialSigmaResult(2 * k) - batch.potentialSigmaResult(2 * k + 1);
}

void scvLevelDifferences(const CastView& c, const Sample& x, EosBatch& batch, float* e) {
  batch.clear();
  for (int k = 0; k < c.n; ++k) {
    batch.sigma(c.s[k], c.t[k], c.p[k]);
    batch.potentialSigma(x.s, x.t, x.p, c.p[k], x.atg);
  }
  batch.run();
  // The two kinds of request are numbered separately, so both results of level k have index k,
  // unlike in neutralLevelDifferences.
  for (int k = 0; k < c.n; ++k) e[k] = batch.sigmaResult(k) - batch.potentialSigmaResult(k);
}

// Crossing search.

CrossingSearch::CrossingSearch(const CastView& c, const float* e, int k, Start start)
    : pa_(c.p[k - 1]), pb_(c.p[k]), ea_(e[k - 1]), eb_(e[k]), sa_(c.s[k - 1]), sb_(c.s[k]),
      thetaA_(c.theta0[k - 1]), thetaB_(c.theta0[k]) {
  if (start == Start::Bisection)
    startBisection(false);
  else
    aim(pa_ - ea_ * (pb_ - pa_) / (eb_ - ea_));
}

// Salinity and potential temperature (0 dbar) interpolated linearly between
// the two levels at p.
void CrossingSearch::aim(float p) {
  pc_ = p;
  const float r = (p - pa_) / (pb_ - pa_);
  sc_ = sa_ + r * (sb_ - sa_);
  thetaC_ = thetaA_ + r * (thetaB_ - thetaA_);
}

// Starts again from the two full levels and drops what the secant steps learned. checked records
// that a secant step left the interval, which finish() needs to tell an abandoned search from a
// merely failed one.
void CrossingSearch::startBisection(bool checked) {
  bisecting_ = true;
  checked_ = checked;
  pl_ = pa_, el_ = ea_;
  pu_ = pb_, eu_ = eb_;
  halvings = 0;
  aim((pl_ + pu_) / 2.0f);
}

bool CrossingSearch::advance(float t, float e) {
  return bisecting_ ? advanceBisection(t, e) : advanceSecant(t, e);
}

bool CrossingSearch::advanceSecant(float tc, float ec) {
  ++steps_;
  const float p1 = (pa_ + pc_) / 2.0f;
  const float p2 = (pc_ + pb_) / 2.0f;
  // ez1 and ez2 are the slopes above and below pc_, with the sign reversed (the fall of e per
  // dbar). They belong to the midpoints p1 and p2 and are interpolated to pc_. With ea_ = -0.02 at
  // 100, eb_ = 0.03 at 200 and ec = 0.005 at 140, they are -0.000625 and -0.000417, r is 0.4, the
  // slope is -0.000542 and the next pressure is about 130.8.
  const float ez1 = (ea_ - ec) / (pc_ - pa_);
  const float ez2 = (ec - eb_) / (pb_ - pc_);
  const float r = (pc_ - p1) / (p2 - p1);
  const float localSlope = ez1 + r * (ez2 - ez1);
  float slope = localSlope;
  // From the second step on the slope comes from the last two points. Two equal differences would
  // make it zero and the division below meaningless, hence the return to the local slope.
  if (steps_ > 1) {
    slope = -(ec - ecPrev_) / (pc_ - pcPrev_);
    if (slope == 0.0f) slope = localSlope;
  }
  const float pn = pc_ + ec / slope;

  // Tested before convergence, so even a point within tolerance goes to the bisection if its next
  // estimate falls on or outside a level.
  if (pn <= pa_ || pn >= pb_) {
    startBisection(true);
    return false;
  }
  // The water returned is that at pc_, for which tc and ec were computed, not that at the estimate
  // pn.
  if (std::fabs(ec) <= kDensityTolerance && std::fabs(pn - pc_) <= kPressureTolerance)
    return finish(sc_, tc, pc_);
  // Slow convergence is not a step out of the interval: if this bisection fails too, the crossing
  // is -99 but the search does not count as abandoned.
  if (steps_ >= kSecantSteps) {
    startBisection(false);
    return false;
  }
  pcPrev_ = pc_;
  ecPrev_ = ec;
  aim(pn);
  return false;
}

bool CrossingSearch::advanceBisection(float tm, float em) {
  ++halvings;
  const bool found = halve(pc_, em, pl_, el_, pu_, eu_);
  // em was computed at pc_, so the result is that midpoint, although the bracket has already been
  // halved around it.
  if (found || (std::fabs(em) <= kDensityTolerance && std::fabs(pu_ - pl_) <= kPressureTolerance))
    return finish(sc_, tm, pc_);
  if (halvings >= kHalvings) return finish(kNoCrossing, kNoCrossing, kNoCrossing);
  aim((pl_ + pu_) / 2.0f);
  return false;
}

bool CrossingSearch::finish(float sv, float tv, float pv) {
  s = sv, t = tv, p = pv;
  // The -99 marker lies above the upper level's pressure, so this comparison picks out a failed
  // fallback.
  abandoned = bisecting_ && checked_ && (p < pa_ || p > pb_);
  return true;
}

float interpolatedTemperature(float s, float theta0, float p) {
  return static_cast<float>(NDtheta(s, theta0, 0.0f, p));
}

namespace {

// The crossing between levels k-1 and k; false when the search was abandoned.
template <typename Difference>
bool locateCrossing(const CastView& c, const float* e, int k, const Difference& diff, float* sOut,
                    float* tOut, float* pOut) {
  CrossingSearch search(c, e, k, CrossingSearch::Start::Secant);
  runSearch(search, diff);
  *sOut = search.s, *tOut = search.t, *pOut = search.p;
  // A search that failed without being abandoned still returns true with -99 outputs, and the
  // callers count it as a crossing.
  return !search.abandoned;
}

}  // namespace

int crossNeutral(const CastView& c, const NeutralDifference& diff, const float* e, float* sns,
                 float* tns, float* pns) {
  int crossings = 0;
  for (int k = 0; k < c.n; ++k) {
    if (k >= 1) {
      // A zero at level k-1 is counted here, when k moves past it, because a product with zero is
      // not negative and the sign test misses it. With e = -0.02, 0, 0.03 nothing is found at k =
      // 1 and exactly one crossing at k = 2.
      if (e[k - 1] == 0.0f) {
        ++crossings;
        *sns = c.s[k - 1];
        *tns = c.t[k - 1];
        *pns = c.p[k - 1];
      } else if (e[k] * e[k - 1] < 0.0f) {
        ++crossings;
        if (!locateCrossing(c, e, k, diff, sns, tns, pns)) return 1;
      }
    }
    // No later k looks back at the last level, so a zero there is counted separately; this also
    // covers a cast of one level.
    if (k == c.n - 1 && e[k] == 0.0f) {
      ++crossings;
      *sns = c.s[k];
      *tns = c.t[k];
      *pns = c.p[k];
    }
  }
  if (crossings == 0) *sns = *tns = *pns = kNoCrossing;
  if (crossings >= 2) *sns = *tns = *pns = kManyCrossings;
  return 0;
}

int depthScv(const CastView& c, const ScvDifference& diff, const float* e, float* sscv, float* tscv,
             float* pscv, int* nscv) {
  *nscv = 0;
  // The output arrays are left unwritten here; only *nscv is set.
  if (c.n > kMaxScvLevels) return 1;
  for (int k = 0; k < c.n; ++k) {
    float sc = 0, tc = 0, pc = 0;
    bool crossing = false;
    if (k >= 1) {
      if (e[k - 1] == 0.0f) {
        crossing = true;
        sc = c.s[k - 1], tc = c.t[k - 1], pc = c.p[k - 1];
      } else if (e[k] * e[k - 1] < 0.0f) {
        crossing = true;
        if (!locateCrossing(c, e, k, diff, &sc, &tc, &pc)) return 1;
      }
    }
    if (k == c.n - 1 && e[k] == 0.0f) {
      crossing = true;
      sc = c.s[k], tc = c.t[k], pc = c.p[k];
    }
    if (crossing) {
      sscv[*nscv] = sc;
      tscv[*nscv] = tc;
      pscv[*nscv] = pc;
      // Stops as soon as the arrays are full. The last crossing is stored and counted, but the
      // result is 1 even if no further one exists.
      if (++*nscv == kNdMaxScvCrossings) return 1;
    }
  }
  if (*nscv == 0) sscv[0] = tscv[0] = pscv[0] = kNoCrossing;
  return 0;
}

int gammaErrors(const CastView& c, const float* gamma, const float* a, float lat, const Sample& x,
                float pns, int kns, float gammaNs, const ErrorInputs& in, EosBatch& batch,
                float* pthError, float* scvLoError, float* scvHiError) {
  const float* p = c.p;
  const int n = c.n;
  // Reads levels kns and kns + 1, so kns must be below n - 1. b is the change of the label per
  // unit of potential density between them.
  const double b = (gamma[kns + 1] - gamma[kns]) / (in.sigh - in.sigl);
  const double dp = static_cast<double>(pns) - x.p;
  const double dTheta = in.thetaNs - in.theta0;
  *pthError = static_cast<float>(in.rhoNs * b * 4.5e-9 * std::fabs(dp * dTheta));
  *scvLoError = *scvHiError = 0.0f;

  if (lat <= -60.0f || gamma[0] >= 26.845f) {
    const double drldp = (in.sigh - in.sigl) / (in.rhoNs * (p[kns + 1] - p[kns]));
    const double test = 2.7e-8 * dTheta / drldp;
    // The limit keeps the divisor 1 - test between 0.9 and 1.1, so the closed form stays near
    // three times *pthError. Larger ratios need the actual specific-volume crossing.
    if (std::fabs(test) <= 0.1) {
      const float error = static_cast<float>(3.0 * *pthError / (1.0 - test));
      if (dp * dTheta >= 0.0)
        *scvHiError = error;
      else
        *scvLoError = error;
    } else if (n <= kMaxScvLevels) {
      float sscv[kNdMaxScvCrossings], tscv[kNdMaxScvCrossings], pscvAll[kNdMaxScvCrossings];
      int nscv = 0;
      float local[kNdLevelCount];
      std::vector<float> heap;
      float* e = local;
      if (n > kNdLevelCount) heap.resize(static_cast<size_t>(n)), e = heap.data();
      scvLevelDifferences(c, x, batch, e);
      depthScv(c, ScvDifference{x}, e, sscv, tscv, pscvAll, &nscv);
      if (nscv > 0) {
        float pscv = pscvAll[0];
        // With several crossings the first is taken, or the last when the sample lies deeper than
        // the middle one: of three, the middle one is index 1, of four also index 1.
        if (nscv > 1 && x.p > pscvAll[(nscv + 1) / 2 - 1]) pscv = pscvAll[nscv - 1];
        const int k = NDindx(p, n, pscv);
        if (k >= 0 && k + 1 < n) {
          const float gammaScv =
              static_cast<float>(NDgamma_qdr(p[k], gamma[k], a[k], p[k + 1], gamma[k + 1], pscv));
          if (pscv <= pns)
            *scvLoError = gammaNs - gammaScv;
          else
            *scvHiError = gammaScv - gammaNs;
        }
      }
    }
  }
  // Negative bars are flagged but left in the outputs.
  return (*pthError < 0 || *scvLoError < 0 || *scvHiError < 0) ? 1 : 0;
}

// Extrapolation.

WaterBisection::WaterBisection(float sl, float tl, float el, float su, float tu, float eu, float p,
                               float p0, float sigb)
    : phase_(Phase::Start), sl_(sl), tl_(tl), el_(el), su_(su), tu_(tu), eu_(eu), p_(p),
      pm_((p + p0) / 2.0f), sigb_(sigb) {}

bool WaterBisection::request(EosBatch& batch) {
  switch (phase_) {
    case Phase::Start:
      // Both waters are first brought to pm_, so that the density of any mixture at pm_ is
      // directly its potential density referred to pm_.
      slot_[0] = batch.theta(sl_, tl_, p_, pm_);
      slot_[1] = batch.theta(su_, tu_, p_, pm_);
      return true;
    case Phase::Halve: {
      // The midpoint, and those of both its halves, wanted next.
      const float rm = (rl_ + ru_) / 2.0f;
      // One batch serves two halvings: for the bracket 0 to 1 it asks for 0.5, 0.25 and 0.75, and
      // the second halving uses whichever quarter point is needed.
      asked_[0] = rm, asked_[1] = (rl_ + rm) / 2.0f, asked_[2] = (rm + ru_) / 2.0f;
      for (int a = 0; a < 3; ++a)
        slot_[a] = batch.sigma(sl_ + asked_[a] * (su_ - sl_), thetaL_ + asked_[a] * (thetaU_ - thetaL_), pm_);
      return true;
    }
    case Phase::End:
      slot_[0] = batch.theta(sm_, thetaM_, pm_, p_);
      return true;
    case Phase::Done:
      break;
  }
  return false;
}

void WaterBisection::receive(const EosBatch& batch) {
  switch (phase_) {
    case Phase::Start:
      thetaL_ = static_cast<float>(batch.thetaResult(slot_[0]));
      thetaU_ = static_cast<float>(batch.thetaResult(slot_[1]));
      rl_ = 0.0f, ru_ = 1.0f;
      iter_ = 0;
      phase_ = Phase::Halve;
      break;
    case Phase::Halve:
      // Halvings while their midpoint was asked for.
      while (phase_ == Phase::Halve) {
        const float rm = (rl_ + ru_) / 2.0f;
        // Exact comparison works because rm is formed by the same expression from the same bracket
        // ends as in request(). After two halvings the midpoint, such as 0.125, was not asked for,
        // and the loop leaves the phase at Halve for another request.
        const int a = rm == asked_[0] ? 0 : rm == asked_[1] ? 1 : rm == asked_[2] ? 2 : -1;
        if (a < 0) break;
        ++iter_;
        sm_ = sl_ + rm * (su_ - sl_);
        thetaM_ = thetaL_ + rm * (thetaU_ - thetaL_);
        const float em = batch.sigmaResult(slot_[a]) - sigb_;
        const bool found = halve(rm, em, rl_, el_, ru_, eu_);
        if (found || (std::fabs(em) <= kDensityTolerance && std::fabs(ru_ - rl_) <= kPressureTolerance) ||
            iter_ >= kHalvings)
          phase_ = Phase::End;
      }
      break;
    case Phase::End:
      sns = sm_;
      tns = static_cast<float>(batch.thetaResult(slot_[0]));
      phase_ = Phase::Done;
      break;
    case Phase::Done:
      break;
  }
}

Extrapolation::Extrapolation(const float* s, const float* t, const float* p, const float* gamma, int n,
                             float sb, float tb, float pb)
    : s_(s), t_(t), p_(p), gamma_(gamma), n_(n), sb_(sb), tb_(tb), pb_(pb) {}

bool Extrapolation::request(EosBatch& batch) {
  if (phase_ == Phase::Solve) {
    // Once the inner bisection has ended, its water is taken and the slope values are queued in
    // this same call, so the caller never runs an empty batch.
    if (solve_.request(batch)) return true;
    sns_ = solve_.sns, tns_ = solve_.tns;
    phase_ = Phase::Slope;
  }
  switch (phase_) {
    case Phase::Start: {
      // Below the deepest level, or else above the top one? Each pair
      // referred to its mean pressure; both asked for at once.
      if (n_ < 2) break;  // extrapolation needs the slope of two levels
      const int last = n_ - 1;
      const float pmDeep = (p_[last] + pb_) / 2.0f, pmShallow = (p_[0] + pb_) / 2.0f;
      slot_[0] = batch.potentialSigma(s_[last], t_[last], p_[last], pmDeep);
      slot_[1] = batch.potentialSigma(sb_, tb_, pb_, pmDeep);
      slot_[2] = batch.potentialSigma(s_[0], t_[0], p_[0], pmShallow);
      slot_[3] = batch.potentialSigma(sb_, tb_, pb_, pmShallow);
      phase_ = Phase::Compare;
      return true;
    }
    case Phase::Step:
      // Below: saltier and colder water, step by step; above: warmer water.
      // The next steps are asked for together, more of them the longer the
      // stepping goes on; those beyond the end are not looked at.
      if (j_ > kMaxExtrapolationSteps) break;
      // Batches grow as 1, 2, 4, 8, 8 and so on, covering steps 1, 2-3, 4-7, 8-15. The last term
      // ends them exactly at kMaxExtrapolationSteps.
      stepsAsked_ = std::min({std::max(1, 2 * stepsAsked_), kStepsAhead, kMaxExtrapolationSteps + 1 - j_});
      for (int q = 0; q < stepsAsked_; ++q)
        slot_[q] = batch.potentialSigma(stepSalinity(j_ + q), stepTemperature(j_ + q), p_[end_], pm_);
      return true;
    case Phase::Slope: {
      // NDsig_vals of the end level and its neighbour, the density anomalies
      // at the end level's pressure and the potential temperatures (0 dbar)
      // of the error terms.
      const int lo = std::min(end_, next_), hi = std::max(end_, next_);
      // lo and hi follow level order, not end and neighbour, so sigu - sigl in finish() is the
      // deeper minus the shallower level in both directions.
      const float pm = (p_[lo] + p_[hi]) / 2.0f;
      slot_[0] = batch.potentialSigma(s_[lo], t_[lo], p_[lo], pm);
      slot_[1] = batch.potentialSigma(s_[hi], t_[hi], p_[hi], pm);
      slot_[2] = batch.sigma(sns_, tns_, p_[end_]);
      slot_[3] = batch.sigma(s_[end_], t_[end_], p_[end_]);
      slot_[4] = batch.theta(sb_, tb_, pb_, 0.0f);
      slot_[5] = batch.theta(sns_, tns_, p_[end_], 0.0f);
      return true;
    }
    case Phase::Compare:
    case Phase::Solve:
    case Phase::Done:
      break;
  }
  // Reached by every case that breaks out of the switch. result keeps its value: 1 unless finish()
  // has run.
  phase_ = Phase::Done;
  return false;
}

void Extrapolation::receive(const EosBatch& batch) {
  switch (phase_) {
    case Phase::Compare:
      sigma_ = batch.potentialSigmaResult(slot_[0]);
      sigb_ = batch.potentialSigmaResult(slot_[1]);
      deep_ = sigb_ > sigma_;
      if (deep_) {
        end_ = n_ - 1;
        next_ = end_ - 1;
        pm_ = (p_[end_] + pb_) / 2.0f;
      } else {
        sigma_ = batch.potentialSigmaResult(slot_[2]);
        sigb_ = batch.potentialSigmaResult(slot_[3]);
        if (sigb_ >= sigma_) {
          phase_ = Phase::Done;  // neither denser nor lighter
          return;
        }
        end_ = 0;
        next_ = 1;
        pm_ = (p_[0] + pb_) / 2.0f;
      }
      // The end level acts as step 0, so a crossing within the first step already has a valid old
      // point for the bisection.
      sNew_ = s_[end_], tNew_ = t_[end_], eNew_ = sigma_ - sigb_;
      sOld_ = sNew_, tOld_ = tNew_, eOld_ = eNew_;
      j_ = 1;
      stepsAsked_ = 0;
      phase_ = Phase::Step;
      return;
    case Phase::Step:
      // stepTaken() changes the phase at the step that reaches the sample's density, which ends
      // the loop before the surplus results.
      for (int q = 0; q < stepsAsked_ && phase_ == Phase::Step; ++q) {
        sOld_ = sNew_, tOld_ = tNew_, eOld_ = eNew_;
        sNew_ = stepSalinity(j_), tNew_ = stepTemperature(j_);
        sigma_ = batch.potentialSigmaResult(slot_[q]);
        eNew_ = sigma_ - sigb_;
        ++j_;
        stepTaken();
      }
      return;
    case Phase::Solve:
      solve_.receive(batch);
      return;
    case Phase::Slope:
      finish(batch);
      return;
    case Phase::Start:
    case Phase::Done:
      return;
  }
}

// Computed from the end level each time rather than accumulated, so request() and receive() get
// identical values for the same j. Below a level with salinity 34.7 and 1.0 degrees, step 3 has
// 34.742 and 0.7.
float Extrapolation::stepSalinity(int j) const { return deep_ ? s_[end_] + j * 0.014f : s_[end_]; }
float Extrapolation::stepTemperature(int j) const { return deep_ ? t_[end_] - j * 0.1f : t_[end_] + j * 0.1f; }

// After a step: on while the stepped water has not reached the sample's
// density; then the water of exactly that density, or the bisection between
// the last two steps (step 0 being the end level itself).
void Extrapolation::stepTaken() {
  if (deep_ ? sigma_ < sigb_ : sigma_ > sigb_) return;
  if (sigma_ == sigb_) {
    sns_ = sNew_, tns_ = tNew_;
    phase_ = Phase::Slope;
  } else {
    // The lighter water goes first in both directions, giving a negative el and a positive eu.
    // Going down, the old step is the lighter one; going up, the new one is.
    solve_ = deep_ ? WaterBisection(sOld_, tOld_, eOld_, sNew_, tNew_, eNew_, p_[end_], pb_, sigb_)
                   : WaterBisection(sNew_, tNew_, eNew_, sOld_, tOld_, eOld_, p_[end_], pb_, sigb_);
    phase_ = Phase::Solve;
  }
}

// The label from the slope of gamma_n in density between the end level and
// its neighbour, and the error terms.
void Extrapolation::finish(const EosBatch& batch) {
  const float sigl = batch.potentialSigmaResult(slot_[0]);
  const float sigu = batch.potentialSigmaResult(slot_[1]);
  const float sigmaNs = batch.sigmaResult(slot_[2]);
  const float sigmaEnd = batch.sigmaResult(slot_[3]);
  float b;
  if (deep_) {
    // With labels 28.10 at the end level and 28.00 above it, and densities 0.05 apart, b is 2;
    // water 0.03 denser than the end level then gets 28.16.
    b = (gamma_[end_] - gamma_[next_]) / (sigu - sigl);
    gammab = gamma_[end_] + b * (sigmaNs - sigmaEnd);
  } else {
    b = (gamma_[next_] - gamma_[end_]) / (sigu - sigl);
    gammab = gamma_[end_] - b * (sigmaEnd - sigmaNs);
  }
  const float pns = p_[end_];
  const double thetaB = batch.thetaResult(slot_[4]);
  const double thetaNs = batch.thetaResult(slot_[5]);
  const double rhoNs = 1000.0 + sigmaNs;
  const double d = (static_cast<double>(pns) - pb_) * (thetaNs - thetaB);
  // 2.7e-8 / 6 is the factor 4.5e-9 of gammaErrors. g2 has three times this size but keeps the
  // sign of the product, which decides whether it becomes the low or the high error.
  g1Err = static_cast<float>(rhoNs * b * 2.7e-8 * std::fabs(d) / 6.0);
  const double g2 = rhoNs * b * 2.7e-8 * d / 2.0;
  if (g2 > 0) {
    g2LoErr = 0.0f;
    g2HiErr = static_cast<float>(g2);
  } else {
    g2LoErr = static_cast<float>(-g2);
    g2HiErr = 0.0f;
  }
  // The only place that reports success; every other way to Done leaves the initial 1.
  result = 0;
  phase_ = Phase::Done;
}

}  // namespace bromlet::nd_detail
