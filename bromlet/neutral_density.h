#pragma once
// Neutral density gamma_n of Jackett & McDougall (1997), with its error bars,
// from the global reference data set of the algorithm (4-degree grid of
// labelled casts, EOS-80). Units: salinity practical (PSS-78), temperature
// degrees C (IPTS-68), pressure dbar, positions degrees (longitude east),
// gamma_n kg m-3 minus 1000. Inside the routines a neutral-surface result of
// -99.0 (salinity, temperature and pressure alike) means that the sample's
// surface does not cross a reference cast, -99.2 that it crosses it more
// than once.
#include <cstdint>
#include <memory>

namespace bromlet {

inline constexpr int kNdLonCount = 90;
inline constexpr int kNdLatCount = 45;
inline constexpr int kNdLevelCount = 33;
inline constexpr int kNdCastCount = kNdLonCount * kNdLatCount;  // 4050
// Basin codes of the casts: 0 for land, 1 to 6 for the ocean basins.
inline constexpr int kNdLastOceanCode = 6;
inline constexpr int kNdCastFloats = 4 * kNdLevelCount;         // s, t, gamma, a
inline constexpr int kNdMaxScvCrossings = 50;

// One loaded reference data set (llp.fdt and stga.fdt) and the four casts
// around the position being labelled.
struct NeutralDensityTables {
  int32_t loaded = 0;
  int32_t levelCount[kNdCastCount] = {};  // 0 = no cast (land)
  int32_t oceanCode[kNdCastCount] = {};   // basin code
  float lonGrid[kNdLonCount] = {};
  float latGrid[kNdLatCount] = {};
  float pressureGrid[kNdLevelCount] = {};
  std::unique_ptr<float[]> casts;  // per cast: salinity, temperature, gamma_n, a [33] each
  // The current cell, index [longitude][latitude]: west/east, south/north.
  int32_t cellLevelCount[2][2] = {};
  int32_t cellOceanCode[2][2] = {};
  const float* cellSalinity[2][2] = {};
  const float* cellTemperature[2][2] = {};
  const float* cellGamma[2][2] = {};
  const float* cellA[2][2] = {};
  float cellLon[2] = {};
  float cellLat[2] = {};
};

// Life cycle.
// Empties the record (releases a loaded data set).
void NDinitialize(NeutralDensityTables* nd);
// Loads "<directory>llp.fdt" and "<directory>stga.fdt" (directory ends with a
// separator). 0 on success or when already loaded; 1 when a file cannot be
// opened or read or does not hold a valid data set (the record stays empty).
int NDopen(NeutralDensityTables* nd, const char* directory);
// Releases the data set and empties the record.
void NDclose(NeutralDensityTables* nd);

// Labels the n samples of a cast at (lon, lat): gamma_n and its lower and
// upper error bars. Samples outside S 0..42, t -2.5..40, p 0..10000 and
// samples no reference cast can label get `missing` in all three. 0 when the
// samples were processed; 1 when the position cannot be labelled (latitude
// outside -80..64, no reference casts, tables not loaded): the outputs are
// then left unchanged.
int NDgamma_n(const float* s, const float* t, const float* p, int n, float lon, float lat,
              float* gamma, float* dgLo, float* dgHi, float missing, NeutralDensityTables* nd);
// Fills the current cell for a position (longitude 0..360, latitude
// -88..88); 1 when not loaded, outside the grid or none of the four casts exists.
int NDread(float lon, float lat, NeutralDensityTables* nd);

// Steps of the algorithm. s, t, p (gamma, a) are the n levels of one
// reference cast; s0, t0, p0 (sb, tb, pb) a sample.
// Where the neutral surface of the sample crosses the cast; 1 when the cast
// has more than 100 levels or the bisection fallback fails.
int NDdepth_ns(const float* s, const float* t, const float* p, int n, float s0, float t0, float p0,
               float* sns, float* tns, float* pns);
// Bisection for NDdepth_ns between levels k-1 and k; e the density
// differences of the levels; iter receives the number of halvings.
void NDe_solve(const float* s, const float* t, const float* p, const float* e, int n, int k,
               float s0, float t0, float p0, float* sns, float* tns, float* pns, int* iter);
// Label by extrapolation of a sample whose surface does not cross the cast;
// 1 (outputs untouched) when the sample lies neither below the cast's
// deepest level nor above its top one in density.
int NDgoor(const float* s, const float* t, const float* p, const float* gamma, int n, float sb,
           float tb, float pb, float* gammab, float* g1Err, float* g2LoErr, float* g2HiErr);
// Bisection of NDgoor between two extrapolated water properties; returns 0.
int NDgoor_solve(float sl, float tl, float el, float su, float tu, float eu, float p, float s0,
                 float t0, float p0, float sigb, float* sns, float* tns);
// Error bars of one cast's label; 1 when an error came out negative.
int NDgamma_errors(const float* s, const float* t, const float* p, const float* gamma,
                   const float* a, int n, float lon, float lat, float s0, float t0, float p0,
                   float sns, float tns, float pns, int kns, float gammaNs, float* pthError,
                   float* scvLoError, float* scvHiError);
// All crossings (up to 50) of the sample's specific-volume surface with the
// cast; the output arrays hold kNdMaxScvCrossings values. 1 when the cast has
// more than 2000 levels, the 50th crossing was stored or a bisection failed.
int NDdepth_scv(const float* s, const float* t, const float* p, int n, float s0, float t0,
                float p0, float* sscv, float* tscv, float* pscv, int* nscv);
// Bisection for NDdepth_scv between levels k-1 and k; returns the number of halvings.
int NDscv_solve(const float* s, const float* t, const float* p, const float* e, int n, int k,
                float s0, float t0, float p0, float* sscv, float* tscv, float* pscv);
// Quadratic interpolation of gamma_n between two levels at pressure p.
double NDgamma_qdr(float pl, float gl, float a, float pu, float gu, float p);
// Index k with x[k] <= z < x[k+1] in an increasing array; 0 for z = x[0],
// n - 2 for z = x[n-1], -1 outside.
int NDindx(const float* x, int n, float z);
// 1 when two casts lie in connected ocean basins at pressure p, else 0.
int NDocean_test(float lon1, float lat1, int code1, float lon2, float lat2, int code2, float p);
// Potential density anomalies of two samples referred to their mean pressure.
void NDsig_vals(float s1, float t1, float p1, float s2, float t2, float p2, float* sig1,
                float* sig2);
// Salinity and temperature of a cast interpolated to pressure p0.
void NDstp_interp(const float* s, const float* t, const float* p, int n, float* s0, float* t0,
                  float p0);

// Equation of state (EOS-80).
// Potential temperature of (s, t0, p0) referred to pressure pr (Fofonoff
// 1977 Runge-Kutta integration of the lapse rate).
double NDtheta(float s, float t0, float p0, float pr);
// Adiabatic lapse rate, degrees C per dbar (Bryden 1973).
double NDatg(float s, float t, float p);
// Specific volume anomaly (1e-8 m3 kg-1); sigma receives the density anomaly
// rho - 1000 (kg m-3).
double NDsvan(float s, float t, float p, float* sigma);
// Specific volume anomaly (1e-8 m3 kg-1) with derivatives: drv holds 24
// floats, element row * 8 + column (rows: value, d/dT, d2/dT2; columns:
// specific volume, specific volume at 0 dbar, density - 1000, secant bulk
// modulus at 0 dbar, its pressure coefficients A and B; column 6: drho/dp,
// secant bulk modulus, dv/dp; column 7: drho/dS, -, dv/dS).
double NDeos8d(float s, float t, float p, float* drv);
// Potential temperature (0 dbar), potential density anomaly, the expansion
// and contraction coefficients with respect to potential temperature, the
// compressibility and the speed of sound.
void NDeosall(float s, float t, float p, float* theta, float* sigmaTheta, float* alpha,
              float* beta, float* gdum, float* sdum);
// Derivatives of potential temperature (reference 0 dbar) with respect to
// in-situ temperature, salinity and pressure (Bryden 1973 polynomial).
void NDderthe(float s, float t, float p, float* dThdT, float* dThdS, float* dThdP);

}  // namespace bromlet
