#pragma once
// Seawater properties after the UNESCO 1983 algorithms (Fofonoff and Millard,
// UNESCO Tech. Pap. Mar. Sci. 44): equation of state EOS-80, adiabatic lapse
// rate (Bryden 1973), potential temperature (Fofonoff 1977), depth, specific
// heat (Millero et al. 1973), sound speed (Chen and Millero 1977), freezing
// point; with the pressure of a depth (Saunders 1981), gravity, the Coriolis
// parameter, and the solubilities of oxygen (Weiss 1970) and of the
// atmospheric tracers (Warner and Weiss 1985 for CFC-11 and CFC-12).
//
// Units: P pressure [dbar], T temperature [deg C, IPTS-68], S practical
// salinity [PSS-78], latitude [degrees north, negative south], depth [m].
// Arguments are float, results double; inputs outside the published ranges
// are evaluated as they are (square roots take |S|).

namespace bromlet {

// Adiabatic temperature gradient [deg C per 1000 dbar].
double adtg(float P, float T, float S);
// Potential temperature [deg C] of water at (P, T, S) brought to the
// reference pressure PR [dbar]; also the in-situ temperature at PR of water
// of potential temperature T referred to P.
double theta(float P, float T, float S, float PR);
// Specific volume [cm3 g-1] = 1000 / density [kg m-3] (EOS-80).
double EOS80(float P, float T, float S);
// Density minus 1000 [kg m-3].
double sigma(float P, float T, float S);
// Specific volume [cm3 g-1] of standard seawater (S 35, T 0 deg C) at P;
// EOS80 - v350p is the specific volume anomaly.
double v350p(float P);
// Depth [m] of pressure P at a latitude (no geopotential anomaly term).
double calDepth(float P, float latitude);
// Pressure [dbar] at depth z [m] and a latitude; not an exact inverse of
// calDepth (a different, quadratic relation).
double calPress(float z, float latitude);
// Specific heat [J kg-1 degC-1].
double cpsw(float P, float T, float S);
// Speed of sound [m s-1].
double SoundVel(float P, float T, float S);
// Freezing temperature [deg C] at pressure P and salinity S.
double tfreeze(float P, float S);
// Gravity at the sea surface [m s-2] at a latitude (either hemisphere alike).
double gravity(float latitude);
// Coriolis parameter [s-1] at a latitude.
double coriolis(float latitude);
// Oxygen saturation concentration [umol kg-1] (Weiss 1970 in ml l-1 times 43.53).
double o2sat(float T, float S);

// Atmospheric tracers of CFCSaturation, by index.
enum CFCTracer { kCFC11 = 0, kCFC12 = 1, kCFC10 = 2, kCFC113 = 3, kCH4 = 4 };
inline constexpr int kCFCTracerCount = 5;

// Constants of the solubility function F [mol kg-1 atm-1] of one tracer:
// ln F = a1 + a2 / x + a3 ln x + a4 x^2 + S (b1 + b2 x + b3 x^2), x = (T + 273.15) / 100.
struct CFCSolubilityConstants {
  double a1, a2, a3, a4, b1, b2, b3;
};
extern const CFCSolubilityConstants kCFCSolubility[kCFCTracerCount];

// Equilibrium concentration F(T, S) * a of tracer k (CFCTracer) for the
// atmospheric mixing ratio a: [pmol kg-1] for a in ppt (CH4: [nmol kg-1] for
// a in ppb). The missing marker XMISS for an index outside 0..4.
double CFCSaturation(float T, float S, float a, int k);

}  // namespace bromlet
