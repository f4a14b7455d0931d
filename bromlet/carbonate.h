#pragma once
// The carbonate system of seawater: equilibrium constants and the speciation
// of dissolved inorganic carbon from total carbon and total alkalinity.
// T temperature [deg C], S practical salinity; constants on the mol kg-1 scale.

namespace bromlet {

// Equilibrium constants for constant set `set`. Set 1: K1, K2 of Mehrbach et
// al. refitted by Dickson and Millero (1987), KW (Millero 1995), KS and KB
// (Dickson 1990), KF (Dickson and Riley 1979, total scale); any other set
// (the main program passes 0): an older set of formulas for K1, K2, KW, KS,
// KF and KB. K0 (CO2 solubility, Weiss 1974) [mol kg-1 atm-1] for both.
// *extra = 5.457956677468874e-12 * (T + 273.15), kept for compatibility and
// read by no caller.
void CO2EquConst(int set, float T, float S, double* K1, double* K2, double* KW, double* KS, double* KF, double* KB,
                 double* K0, double* extra);

// Speciation from TCO2 [umol kg-1] and TALK [uequ kg-1] with constant set
// `set`: pH (on the scale of the constant set), pCO2 [uatm], CO2, HCO3- and CO3--
// [umol kg-1]. All five are `miss` (the missing marker, usually xmiss) unless
// T lies in [-2.5, 45], S in [0, 42] and TCO2, TALK in [0, 4000] and the pH
// search (pH 6 .. 10, at most 100 evaluations) converges. Uses the library's
// one root search (IterateTowardsZero): not for two threads at once.
void CComp1(int set, float T, float S, float TCO2, float TALK, float miss, float* pH, float* pCO2, float* CO2,
            float* HCO3, float* CO3);

}  // namespace bromlet
