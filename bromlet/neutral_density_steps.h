#pragma once
// The steps of the neutral-density labelling, shared by the exported step
// routines (one sample, one cast) and the labelling of a whole cast, which
// runs many of them at once. The iterative steps (crossing searches,
// extrapolation) are written as state machines: each step says which
// equation-of-state values it needs next and takes them when they are
// computed, so that the steps of many samples and casts are computed in one
// batch (neutral_density_batch.h), or one after the other.
#include <algorithm>
#include <vector>

#include "bromlet/neutral_density_batch.h"

namespace bromlet::nd_detail {

constexpr float kNoCrossing = -99.0f;
constexpr float kManyCrossings = -99.2f;

// A reference cast with the values of its levels that do not depend on the
// sample: the lapse rate and the potential temperature at 0 dbar.
struct CastView {
  const float* s;
  const float* t;
  const float* p;
  int n;
  const double* atg;
  const float* theta0;
};

struct CastCache {
  std::vector<double> atg;
  std::vector<float> theta0;
  // batch is scratch space (cleared).
  CastView view(const float* s, const float* t, const float* p, int n, EosBatch& batch);
};

// The density difference that decides a neutral crossing: the cast's minus
// the sample's potential density, both referred to their mean pressure.
struct NeutralDifference {
  Sample x;
  float operator()(float s, float t, float p) const;
};

// The difference that decides a specific-volume crossing: the cast's in-situ
// density minus the sample's, the sample taken adiabatically to the level.
struct ScvDifference {
  Sample x;
  float operator()(float s, float t, float p) const;
};

// The differences of the sample with the levels of a cast (e holds c.n values).
void neutralLevelDifferences(const CastView& c, const Sample& x, EosBatch& batch, float* e);
void scvLevelDifferences(const CastView& c, const Sample& x, EosBatch& batch, float* e);

// The search for the crossing between levels k-1 and k of a cast where the
// difference e changes sign: secant steps from the linear estimate, with a
// bisection as fallback (or the bisection alone). Each step wants the
// difference at the water interpolated between the two levels at pressure():
// salinity() and potential temperature theta0() at 0 dbar, whose in-situ
// temperature comes with the difference.
class CrossingSearch {
 public:
  enum class Start { Secant, Bisection };
  CrossingSearch(const CastView& c, const float* e, int k, Start start);

  float pressure() const { return pc_; }
  float salinity() const { return sc_; }
  float theta0() const { return thetaC_; }
  // Takes the in-situ temperature and the difference at the water wanted;
  // true when the search has ended.
  bool advance(float t, float e);

  // After the end: the crossing (the -99 marker when the bisection failed);
  // abandoned when the fallback of a secant step that left the two levels
  // failed, which ends the search for crossings on the cast.
  float s = kNoCrossing, t = kNoCrossing, p = kNoCrossing;
  bool abandoned = false;
  int halvings = 0;

 private:
  void aim(float p);
  void startBisection(bool checked);
  bool advanceSecant(float t, float e);
  bool advanceBisection(float t, float e);
  bool finish(float s, float t, float p);

  float pa_, pb_, ea_, eb_;              // the two levels
  float sa_, sb_, thetaA_, thetaB_;
  float pc_ = 0, sc_ = 0, thetaC_ = 0;   // the water wanted
  bool bisecting_ = false, checked_ = false;
  int steps_ = 0;
  float pcPrev_ = 0, ecPrev_ = 0;        // secant
  float pl_ = 0, el_ = 0, pu_ = 0, eu_ = 0;  // bisection bracket
};

// Runs a search to its end, computing each difference at once. The in-situ
// temperature of interpolated water.
float interpolatedTemperature(float s, float theta0, float p);
template <typename Difference>
void runSearch(CrossingSearch& search, const Difference& diff) {
  while (true) {
    const float t = interpolatedTemperature(search.salinity(), search.theta0(), search.pressure());
    if (search.advance(t, diff(search.salinity(), t, search.pressure()))) return;
  }
}

// The crossings of the sample's neutral surface with a cast, given the
// density difference e at every level: one crossing's water, -99.0 for none,
// -99.2 for several; 1 when a search was abandoned (the outputs then hold
// its -99.0).
int crossNeutral(const CastView& c, const NeutralDifference& diff, const float* e, float* sns,
                 float* tns, float* pns);

// The crossings of a specific-volume surface (kNdMaxScvCrossings at most),
// given the differences e at the levels; as NDdepth_scv.
int depthScv(const CastView& c, const ScvDifference& diff, const float* e, float* sscv, float* tscv,
             float* pscv, int* nscv);

// The values of the equation of state the error bars of a label need.
struct ErrorInputs {
  double theta0;   // the sample's potential temperature at 0 dbar
  double thetaNs;  // that of the water at the crossing
  double rhoNs;    // in-situ density of the water at the crossing
  float sigl, sigh;  // potential densities of levels kns and kns+1 at their mean pressure
};

// Error bars of one cast's label, as NDgamma_errors; batch is scratch
// space for the specific-volume crossings.
int gammaErrors(const CastView& c, const float* gamma, const float* a, float lat, const Sample& x,
                float pns, int kns, float gammaNs, const ErrorInputs& in, EosBatch& batch,
                float* pthError, float* scvLoError, float* scvHiError);

// The bisection of NDgoor_solve as a state machine: the water between
// (sl, tl) and (su, tu) at pressure p, extrapolated from a cast's end level,
// whose potential density referred to the mean of p and the sample's
// pressure p0 equals the sample's, sigb. request() queues the values the
// next step needs and answers false once it has ended; receive() takes them
// after the batch has been computed.
class WaterBisection {
 public:
  WaterBisection() = default;
  WaterBisection(float sl, float tl, float el, float su, float tu, float eu, float p, float p0,
                 float sigb);
  bool request(EosBatch& batch);
  void receive(const EosBatch& batch);

  float sns = 0, tns = 0;  // after the end

 private:
  enum class Phase { Start, Halve, End, Done };
  Phase phase_ = Phase::Done;
  float sl_ = 0, tl_ = 0, el_ = 0, su_ = 0, tu_ = 0, eu_ = 0, p_ = 0, pm_ = 0, sigb_ = 0;
  float thetaL_ = 0, thetaU_ = 0, rl_ = 0, ru_ = 1, sm_ = 0, thetaM_ = 0;
  int iter_ = 0;
  float asked_[3] = {};  // fractions whose differences were asked for
  int slot_[3] = {};
};

// The label by extrapolation of a sample whose neutral surface does not
// cross a cast (NDgoor) as a state machine, used as WaterBisection.
class Extrapolation {
 public:
  Extrapolation(const float* s, const float* t, const float* p, const float* gamma, int n,
                float sb, float tb, float pb);
  bool request(EosBatch& batch);
  void receive(const EosBatch& batch);

  // After the end: 0 with the label and its error terms, 1 when the sample
  // lies neither below the cast's deepest level nor above its top one (or
  // the cast has fewer than two levels).
  int result = 1;
  float gammab = 0, g1Err = 0, g2LoErr = 0, g2HiErr = 0;

 private:
  enum class Phase { Start, Compare, Step, Solve, Slope, Done };
  static constexpr int kStepsAhead = 8;
  float stepSalinity(int j) const;
  float stepTemperature(int j) const;
  void stepTaken();
  void finish(const EosBatch& batch);

  const float* s_;
  const float* t_;
  const float* p_;
  const float* gamma_;
  int n_;
  float sb_, tb_, pb_;
  Phase phase_ = Phase::Start;
  bool deep_ = false;  // below the deepest level (else above the top one)
  int end_ = 0;        // the level extrapolated from
  int next_ = 0;       // its neighbour
  float pm_ = 0, sigma_ = 0, sigb_ = 0;
  int j_ = 0;
  int stepsAsked_ = 0;
  float sNew_ = 0, tNew_ = 0, eNew_ = 0, sOld_ = 0, tOld_ = 0, eOld_ = 0;
  WaterBisection solve_;
  float sns_ = 0, tns_ = 0;
  int slot_[std::max(6, kStepsAhead)] = {};
};

// Run a state machine to its end, one step after the other (batch is scratch space).
template <typename Task>
void runToEnd(Task& task, EosBatch& batch) {
  while (true) {
    batch.clear();
    if (!task.request(batch)) return;
    batch.run();
    task.receive(batch);
  }
}

}  // namespace bromlet::nd_detail
