/*
 * Derives the equilibrium constants of seawater from temperature and salinity, finds the pH at
 * which the alkalinity balance vanishes, and splits total carbon into its species there. CComp1
 * obtains the constants once, then alternates between alkalinityExcess and IterateTowardsZero
 * until the search stops. The balance works in mol kg-1, so CComp1 scales micromoles down on the
 * way in and back up on the way out.
 */
#include "bromlet/carbonate.h"

#include <cmath>

#include "bromlet/rootsearch.h"

namespace bromlet {
namespace {

struct Constants {
  double k1, k2, kw, ks, kf, kb, k0, extra;
};

Constants equilibriumConstants(int set, float T, float S) {
  Constants k{};
  CO2EquConst(set, T, S, &k.k1, &k.k2, &k.kw, &k.ks, &k.kf, &k.kb, &k.k0, &k.extra);
  return k;
}

// Alkalinity balance at pH [mol kg-1]: total alkalinity minus its carbonate,
// borate and water parts; zero at the pH of the sample.
double alkalinityExcess(double pH, double ta, double tc, double bt, const Constants& k) {
  const double h = std::pow(10.0, -pH);
  const double carbonate =
      tc * (k.k1 / h) * (1.0 + 2.0 * k.k2 / h) / (1.0 + k.k1 / h + k.k1 * k.k2 / (h * h));
  // No subtracted term shrinks as pH rises, while h does, so the balance falls steadily and
  // crosses zero at most once. The borate term reaches half of bt where h equals kb.
  return ta - carbonate - bt / (1.0 + h / k.kb) - k.kw / h + h;
}

double tenToMinus(double pk) { return std::pow(10.0, -pk); }

}  // namespace

void CO2EquConst(int set, float T, float S, double* K1, double* K2, double* KW, double* KS, double* KF, double* KB,
                 double* K0, double* extra) {
  const double s = S;
  const double tk = double(T) + 273.15;
  const double lnT = std::log(tk);
  const double sqrtS = std::sqrt(s);
  const double s15 = s * sqrtS;
  const double s2 = s * s;
  const double ionic = 19.924 * s / (1000.0 - 1.005 * s);  // ionic strength
  const double sqrtI = std::sqrt(ionic);
  const double chlorinity = 0.5535412803409814 * s;
  const double sulfate = 0.001457392100934813 * chlorinity;  // total sulfate

  // The order matters in set 1: *KS is written before *KF, whose last term divides sulfate by it.
  // The other branch has no such dependence.
  if (set == 1) {
    *K1 = tenToMinus(3670.7 / tk - 62.008 + 9.7944 * lnT - 0.0118 * s + 0.000116 * s2);
    *K2 = tenToMinus(1394.7 / tk + 4.777 - 0.0184 * s + 0.000118 * s2);
    *KW = std::exp(148.9652 - 13847.26 / tk - 23.6521 * lnT + (118.67 / tk - 5.977 + 1.0495 * lnT) * sqrtS -
                   0.01615 * s);
    *KS = std::exp(141.328 - 4276.1 / tk - 23.093 * lnT + (324.57 - 13856.0 / tk - 47.986 * lnT) * sqrtI +
                   (35474.0 / tk - 771.54 + 114.723 * lnT) * ionic - 2698.0 * ionic * sqrtI / tk +
                   1776.0 * ionic * ionic / tk + std::log(1.0 - 0.001005 * s));
    *KF = std::exp(1590.2 / tk - 12.641 + 1.525 * sqrtI + std::log(1.0 - 0.001005 * s) +
                   std::log(1.0 + sulfate / *KS));
    *KB = std::exp((-8966.9 - 2890.53 * sqrtS - 77.942 * s + 1.728 * s15 - 0.0996 * s2) / tk + 148.0248 +
                   137.1942 * sqrtS + 1.62142 * s + (-24.4344 - 25.085 * sqrtS - 0.2474 * s) * lnT +
                   0.053105 * sqrtS * tk);
  } else {
    *K1 = tenToMinus(6320.18 / tk - 126.3405 + 19.568 * lnT + (19.894 - 840.39 / tk - 3.0189 * lnT) * sqrtS +
                     0.00679 * s);
    *K2 = tenToMinus(5143.69 / tk - 90.1833 + 14.613 * lnT + (17.176 - 690.59 / tk - 2.6719 * lnT) * sqrtS +
                     0.02169 * s);
    *KW = tenToMinus(3441.0 / tk + 2.241 - 0.09415 * sqrtS);
    // Linear in salinity, where set 1 takes the ionic strength above; at S = 35 both radicands are
    // about 0.72.
    const double sqrtJ = std::sqrt(0.020637142857142857 * s);
    *KS = tenToMinus(647.58 / tk - 6.3451 + 0.019085 * tk - 0.5208 * sqrtJ);
    *KF = std::exp(1590.2 / tk - 12.641 + 1.525 * sqrtJ);
    *KB = tenToMinus(1030.5 / tk + 5.5076 - 0.015469 * s + 0.00015339 * s2);
  }
  *K0 = std::exp(9345.17 / tk - 60.2409 + 23.3585 * std::log(tk / 100.0) +
                 s * (0.023517 - 0.00023656 * tk + 0.00000047036 * tk * tk));
  *extra = 5.457956677468874e-12 * tk;
}

void CComp1(int set, float T, float S, float TCO2, float TALK, float miss, float* pH, float* pCO2, float* CO2,
            float* HCO3, float* CO3) {
  *pH = *pCO2 = *CO2 = *HCO3 = *CO3 = miss;
  // A NaN fails the comparisons, so it counts as out of range and leaves all five outputs at miss.
  auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
  if (!within(T, -2.5f, 45.0f) || !within(S, 0.0f, 42.0f) || !within(TCO2, 0.0f, 4000.0f) ||
      !within(TALK, 0.0f, 4000.0f))
    return;

  const double bt = 0.000011731428571428571 * S;  // total borate
  const double tc = TCO2 * 0.000001;
  const double ta = TALK * 0.000001;
  const Constants k = equilibriumConstants(set, T, S);

  int state = 0;
  double x = 0.0, f = 0.0;
  IterateTowardsZero(&state, 6.0, 10.0, 1.0e-16, &x, &f, 100);
  // The search picks x; each pass only supplies the balance at that pH and hands it back with the
  // same state, x and f.
  while (state == kRootSearchContinue) {
    f = alkalinityExcess(x, ta, tc, bt, k);
    IterateTowardsZero(&state, 6.0, 10.0, 1.0e-16, &x, &f, 100);
  }
  if (state != kRootSearchConverged) return;

  const double h = std::pow(10.0, -x);
  // The three species are fractions of tc that add up to it: with h equal to k1 and k2 negligible,
  // CO2 and HCO3 get half each. Micromoles over k0 (per atm) give pCO2 in microatmospheres.
  const double co2 = tc / (1.0 + k.k1 / h + k.k1 * k.k2 / (h * h)) * 1000000.0;
  *pH = float(x);
  *CO2 = float(co2);
  *HCO3 = float(tc / (1.0 + h / k.k1 + k.k2 / h) * 1000000.0);
  *CO3 = float(tc / (1.0 + h / k.k2 + h * h / (k.k1 * k.k2)) * 1000000.0);
  *pCO2 = float(co2 / k.k0);
}

}  // namespace bromlet
