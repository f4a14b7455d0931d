#pragma once
// Equation-of-state evaluations of the neutral-density steps, queued and
// then computed together, several side by side. A long series of dependent
// operations (a potential temperature is three lapse rates in a row, the
// density has several divisions) leaves the processor idle when computed one
// value at a time; independent values computed side by side keep it busy.
// Every value is the one the scalar routine gives, to the bit.
#include <cstddef>
#include <vector>

namespace bromlet::nd_detail {

// A sample with the lapse rate at its own pressure, the first slope of every
// potential temperature taken from it.
struct Sample {
  float s, t, p;
  double atg;
};
Sample makeSample(float s, float t, float p);

class EosBatch {
 public:
  // Each request returns its slot among the requests of its kind (0, 1, 2,
  // ... in the order of the requests since clear()); the results are there
  // after run().

  // Potential density anomaly of (s, t, p) referred to pRef, given the lapse
  // rate atg at (s, t, p) or without it.
  int potentialSigma(float s, float t, float p, float pRef, double atg) {
    return potential_.add(s, t, p, pRef, atg);
  }
  int potentialSigma(float s, float t, float p, float pRef) { return -1 - potentialAtg_.add(s, t, p, pRef, 0.0); }
  // Potential temperature of (s, t, p) referred to pRef (NDtheta), given the
  // lapse rate atg at (s, t, p) or without it.
  int theta(float s, float t, float p, float pRef, double atg) { return theta_.add(s, t, p, pRef, atg); }
  int theta(float s, float t, float p, float pRef) { return -1 - thetaAtg_.add(s, t, p, pRef, 0.0); }
  // Density anomaly of (s, t, p).
  int sigma(float s, float t, float p) { return sigma_.add(s, t, p, 0.0f, 0.0); }
  // One step of a neutral-surface search on a cast: the water interpolated
  // between two levels at pressure p (salinity s, potential temperature
  // theta0 at 0 dbar) gets its in-situ temperature, and the difference of
  // its potential density and the sample's, both referred to their mean
  // pressure.
  int neutralStep(float s, float theta0, float p, const Sample& x) {
    const int slot = step_.add(s, theta0, p, (x.p + p) / 2.0f, 0.0);
    step_.xs[slot] = x.s, step_.xt[slot] = x.t, step_.xp[slot] = x.p, step_.xatg[slot] = x.atg;
    return slot;
  }

  // Computes every queued request.
  void run();
  // Forgets the requests (results included), keeping the memory.
  void clear();
  bool empty() const {
    return potential_.size + potentialAtg_.size + theta_.size + thetaAtg_.size + sigma_.size + step_.size == 0;
  }

  // Slots of requests without the lapse rate are negative.
  float potentialSigmaResult(int slot) const {
    return slot >= 0 ? potential_.out[slot] : potentialAtg_.out[-1 - slot];
  }
  double thetaResult(int slot) const {
    return slot >= 0 ? theta_.outDouble[slot] : thetaAtg_.outDouble[-1 - slot];
  }
  float sigmaResult(int slot) const { return sigma_.out[slot]; }
  // In-situ temperature and difference of a neutral step.
  float stepTemperature(int slot) const { return step_.tOut[slot]; }
  float stepDifference(int slot) const { return step_.out[slot]; }

 private:
  // Requests of one kind, structure of arrays: the columns of two blocks
  // of memory that grow together and are kept.
  struct Queue {
    Queue() = default;
    Queue(const Queue&) = delete;  // the columns point into the queue's own memory
    Queue& operator=(const Queue&) = delete;
    static constexpr int kFloatColumns = 9, kDoubleColumns = 3;
    std::vector<float> floats;
    std::vector<double> doubles;
    std::size_t size = 0, capacity = 0;
    float *s = nullptr, *t = nullptr, *p = nullptr, *pRef = nullptr, *xs = nullptr, *xt = nullptr,
          *xp = nullptr, *out = nullptr, *tOut = nullptr;
    double *atg = nullptr, *xatg = nullptr, *outDouble = nullptr;
    int add(float sv, float tv, float pv, float pRefV, double atgV) {
      if (size == capacity) grow();
      s[size] = sv, t[size] = tv, p[size] = pv, pRef[size] = pRefV, atg[size] = atgV;
      return static_cast<int>(size++);
    }
    void grow();
  };
  // potential_, theta_ and sigma_ use s, t, p, pRef, atg and out (the
  // theta queues: outDouble), the ...Atg_ queues compute atg; step_ holds
  // the interpolated water in s, t (potential temperature at 0 dbar), p, its
  // mean pressure with the sample in pRef, the sample in xs, xt, xp, xatg,
  // and gives tOut and out.
  Queue potential_, potentialAtg_, theta_, thetaAtg_, sigma_, step_;
};

}  // namespace bromlet::nd_detail
